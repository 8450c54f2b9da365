// Numbers to text and back, locale-independent.
//
// The StringTo* functions answer true only for a whole string that is a
// number in range. Otherwise they still store their best effort: the value
// of the leading number for trailing junk or leading white space, the
// nearest limit on overflow, 0 when there is no number at all.
#ifndef BASE_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRING_NUMBER_CONVERSIONS_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/string16.h"
#include "base/string_piece.h"

namespace base {

std::string NumberToString(int value);
std::string NumberToString(unsigned int value);
std::string NumberToString(long value);
std::string NumberToString(unsigned long value);
std::string NumberToString(long long value);
std::string NumberToString(unsigned long long value);
// The shortest text that reads back as the same double.
std::string NumberToString(double value);
string16 NumberToString16(int value);
string16 NumberToString16(int64_t value);
string16 NumberToString16(double value);

inline std::string IntToString(int value) {
  return NumberToString(value);
}
inline std::string UintToString(unsigned value) {
  return NumberToString(value);
}
inline std::string Int64ToString(int64_t value) {
  return NumberToString(static_cast<long long>(value));
}
inline std::string Uint64ToString(uint64_t value) {
  return NumberToString(static_cast<unsigned long long>(value));
}
inline std::string SizeTToString(size_t value) {
  return NumberToString(static_cast<unsigned long long>(value));
}
inline std::string DoubleToString(double value) {
  return NumberToString(value);
}
inline string16 IntToString16(int value) {
  return NumberToString16(value);
}

bool StringToInt(StringPiece input, int* output);
bool StringToInt(StringPiece16 input, int* output);
bool StringToUint(StringPiece input, unsigned* output);
bool StringToUint(StringPiece16 input, unsigned* output);
bool StringToInt64(StringPiece input, int64_t* output);
bool StringToInt64(StringPiece16 input, int64_t* output);
bool StringToUint64(StringPiece input, uint64_t* output);
bool StringToUint64(StringPiece16 input, uint64_t* output);
bool StringToSizeT(StringPiece input, size_t* output);
// Finite values only; no leading white space.
bool StringToDouble(const std::string& input, double* output);

// Upper-case hex of the bytes.
std::string HexEncode(const void* bytes, size_t size);
// Hex numbers with an optional "0x" prefix.
bool HexStringToInt(StringPiece input, int* output);
bool HexStringToUInt(StringPiece input, uint32_t* output);
bool HexStringToInt64(StringPiece input, int64_t* output);
bool HexStringToUInt64(StringPiece input, uint64_t* output);
// An even number of hex digits and nothing else; `output` is replaced.
bool HexStringToBytes(StringPiece input, std::vector<uint8_t>* output);

}  // namespace base

#endif  // BASE_STRING_NUMBER_CONVERSIONS_H_
