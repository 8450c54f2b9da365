/*
 * Converts numbers to text and back, independent of locale. Integer parsing, decimal or hex, goes
 * through ParseInteger(), which writes a best-effort value even when it returns false, so a caller
 * must check the result and not just the output. Formatting numbers goes through std::to_chars,
 * and the string16 versions widen that ASCII text. Doubles are read with std::from_chars, while
 * HexStringToBytes() decodes digit pairs itself.
 */
#include "base/string_number_conversions.h"

#include <math.h>

#include <charconv>
#include <limits>
#include <type_traits>

#include "base/string_util.h"

namespace base {

namespace {

template <typename T>
std::string IntegerToString(T value) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room.
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, result.ptr);
}

// Copies char by char, which is right only for ASCII.
string16 Widen(const std::string& s) {
  return string16(s.begin(), s.end());
}

int DigitValue(char32_t c, int base) {
  int value;
  if (c >= '0' && c <= '9')
    value = static_cast<int>(c - '0');
  else if (c >= 'a' && c <= 'z')
    value = static_cast<int>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'Z')
    value = static_cast<int>(c - 'A' + 10);
  else
    return -1;
  // Letters count up to 35 before this test, so 'g' (16) is rejected in base 16 and 'a' (10) in
  // base 10.
  return value < base ? value : -1;
}

// Parses an integer of type T in `base` (10 or 16) from a narrow or UTF-16
// view, with the best-effort output described in the header.
template <typename T, typename Char>
bool ParseInteger(std::basic_string_view<Char> input, int base, T* output) {
  bool valid = true;
  size_t i = 0;
  const size_t n = input.size();
  // Leading whitespace is skipped but spoils the result: " 42" stores 42 and returns false.
  while (i < n && IsAsciiWhitespace(input[i])) {
    valid = false;
    ++i;
  }
  bool negative = false;
  if (i < n && input[i] == '-') {
    if (!std::is_signed_v<T>) {
      *output = 0;
      return false;
    }
    negative = true;
    ++i;
  } else if (i < n && input[i] == '+') {
    ++i;
  }
  // The prefix comes after the sign, so "-0x1F" gives -31 in base 16.
  if (base == 16 && i + 1 < n && input[i] == '0' &&
      (input[i + 1] == 'x' || input[i + 1] == 'X')) {
    i += 2;
  }
  T value = 0;
  // Reached with "", a lone sign, or "0x" in base 16.
  if (i == n) {
    *output = 0;
    return false;
  }
  for (; i < n; ++i) {
    int digit = DigitValue(input[i], base);
    if (digit < 0) {
      // Trailing junk; no digits at all counts the same.
      *output = value;
      return false;
    }
    // Negative numbers are built downwards, because the minimum has no positive counterpart. For
    // int with value -214748364, digit 8 gives (kMin + 8) / 10 = -214748364 and passes, reaching
    // -2147483648; digit 9 gives -214748363, so the result is clamped.
    if (negative) {
      constexpr T kMin = std::numeric_limits<T>::min();
      // Integer division rounds toward zero, which is exact for this test.
      if (value < (kMin + digit) / base) {
        *output = kMin;
        return false;
      }
      value = static_cast<T>(value * base - digit);
    } else {
      constexpr T kMax = std::numeric_limits<T>::max();
      // Tested before multiplying, so the new value cannot overflow: for int with value 214748364,
      // digit 7 allows 214748364 and passes, while digit 8 allows 214748363 and clamps to
      // 2147483647.
      if (value > (kMax - digit) / base) {
        *output = kMax;
        return false;
      }
      value = static_cast<T>(value * base + digit);
    }
  }
  *output = value;
  return valid;
}

}  // namespace

std::string NumberToString(int value) {
  return IntegerToString(value);
}
std::string NumberToString(unsigned int value) {
  return IntegerToString(value);
}
std::string NumberToString(long value) {
  return IntegerToString(value);
}
std::string NumberToString(unsigned long value) {
  return IntegerToString(value);
}
std::string NumberToString(long long value) {
  return IntegerToString(value);
}
std::string NumberToString(unsigned long long value) {
  return IntegerToString(value);
}

std::string NumberToString(double value) {
  char buf[64];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double: 0.1 gives "0.1" and 100000 gives "1e+05".
  auto result = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, result.ptr);
}

string16 NumberToString16(int value) {
  return Widen(NumberToString(value));
}
string16 NumberToString16(int64_t value) {
  return Widen(NumberToString(static_cast<long long>(value)));
}
string16 NumberToString16(double value) {
  return Widen(NumberToString(value));
}

bool StringToInt(StringPiece input, int* output) {
  return ParseInteger(input, 10, output);
}
bool StringToInt(StringPiece16 input, int* output) {
  return ParseInteger(input, 10, output);
}
bool StringToUint(StringPiece input, unsigned* output) {
  return ParseInteger(input, 10, output);
}
bool StringToUint(StringPiece16 input, unsigned* output) {
  return ParseInteger(input, 10, output);
}
bool StringToInt64(StringPiece input, int64_t* output) {
  return ParseInteger(input, 10, output);
}
bool StringToInt64(StringPiece16 input, int64_t* output) {
  return ParseInteger(input, 10, output);
}
bool StringToUint64(StringPiece input, uint64_t* output) {
  return ParseInteger(input, 10, output);
}
bool StringToUint64(StringPiece16 input, uint64_t* output) {
  return ParseInteger(input, 10, output);
}
bool StringToSizeT(StringPiece input, size_t* output) {
  return ParseInteger(input, 10, output);
}

bool StringToDouble(const std::string& input, double* output) {
  *output = 0;
  if (input.empty() || IsAsciiWhitespace(input[0]))
    return false;
  const char* begin = input.data();
  const char* end = begin + input.size();
  // from_chars accepts no leading plus, so one is skipped; "+-5" keeps it and fails.
  if (*begin == '+' && begin + 1 < end && begin[1] != '-')
    ++begin;
  double value = 0;
  auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range)
    return false;
  if (result.ec != std::errc())
    return false;
  if (!isfinite(value))
    return false;  // "inf" and "nan" are not numbers here.
  *output = value;
  // Trailing text fails but the value stays: "1.5x" stores 1.5 and returns false.
  return result.ptr == end;
}

std::string HexEncode(const void* bytes, size_t size) {
  static const char kHexChars[] = "0123456789ABCDEF";
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  std::string out(size * 2, '\0');
  for (size_t i = 0; i < size; ++i) {
    out[i * 2] = kHexChars[p[i] >> 4];
    out[i * 2 + 1] = kHexChars[p[i] & 0xF];
  }
  return out;
}

// Values above 0x7FFFFFFF do not wrap to negative: "FFFFFFFF" stores 2147483647 and returns false.
bool HexStringToInt(StringPiece input, int* output) {
  return ParseInteger(input, 16, output);
}
bool HexStringToUInt(StringPiece input, uint32_t* output) {
  return ParseInteger(input, 16, output);
}
bool HexStringToInt64(StringPiece input, int64_t* output) {
  return ParseInteger(input, 16, output);
}
bool HexStringToUInt64(StringPiece input, uint64_t* output) {
  return ParseInteger(input, 16, output);
}

bool HexStringToBytes(StringPiece input, std::vector<uint8_t>* output) {
  output->clear();
  if (input.size() % 2 != 0)
    return false;
  output->reserve(input.size() / 2);
  for (size_t i = 0; i < input.size(); i += 2) {
    int hi = DigitValue(static_cast<unsigned char>(input[i]), 16);
    int lo = DigitValue(static_cast<unsigned char>(input[i + 1]), 16);
    // Bytes decoded before the bad pair stay in output: "12G4" returns false with 0x12 stored. A
    // "0x" prefix is not accepted either.
    if (hi < 0 || lo < 0)
      return false;
    output->push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

}  // namespace base
