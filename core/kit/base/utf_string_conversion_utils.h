// Reading and writing single code points in UTF-8, UTF-16 and UTF-32 text.
// The conversions and the UTF-8 validity check are built on these.
#ifndef BASE_UTF_STRING_CONVERSION_UTILS_H_
#define BASE_UTF_STRING_CONVERSION_UTILS_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/string16.h"

namespace base {

constexpr uint32_t kUnicodeReplacementCharacter = 0xFFFD;

// A Unicode scalar value: at most U+10FFFF and not a surrogate.
inline bool IsValidCodepoint(uint32_t code_point) {
  return code_point < 0xD800u ||
         (code_point >= 0xE000u && code_point <= 0x10FFFFu);
}

// A scalar value that is also not a noncharacter (U+FDD0..U+FDEF and the
// last two code points of every plane).
inline bool IsValidCharacter(uint32_t code_point) {
  return code_point < 0xD800u ||
         (code_point >= 0xE000u && code_point < 0xFDD0u) ||
         (code_point > 0xFDEFu && code_point <= 0x10FFFFu &&
          (code_point & 0xFFFEu) != 0xFFFEu);
}

// Decodes the code point starting at src[*char_index]. On return *char_index
// is the index of the last unit consumed, so the caller's loop advances by
// one. Returns false for an ill-formed sequence; *code_point is then U+FFFD
// and the maximal ill-formed prefix has been consumed.
bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point);
bool ReadUnicodeCharacter(const char16* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point);
bool ReadUnicodeCharacter(const wchar_t* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point);

// Appends the encoding of a valid code point; returns the units written.
size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output);
size_t WriteUnicodeCharacter(uint32_t code_point, string16* output);
size_t WriteUnicodeCharacter(uint32_t code_point, std::wstring* output);

}  // namespace base

#endif  // BASE_UTF_STRING_CONVERSION_UTILS_H_
