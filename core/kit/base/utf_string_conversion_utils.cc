/*
 * Converts single code points from and to UTF-8, UTF-16 and wide strings. The readers need
 * *char_index below src_len on entry and leave it on the last unit they consumed, so a calling
 * loop still steps forward by one. Malformed input gives the replacement character and false. The
 * writers append to the output and return the number of units added.
 */
#include "base/utf_string_conversion_utils.h"

namespace base {

namespace {

bool IsTrail(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  size_t i = *char_index;
  unsigned char lead = s[i];
  if (lead < 0x80) {
    *code_point = lead;
    return true;
  }
  size_t length;
  uint32_t value;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below 0x80.
  // Like a stray trail byte, they fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0)
      second_min = 0xA0;  // Overlong otherwise.
    if (lead == 0xED)
      second_max = 0x9F;  // Surrogates otherwise.
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0)
      second_min = 0x90;  // Overlong otherwise.
    if (lead == 0xF4)
      second_max = 0x8F;  // Above U+10FFFF otherwise.
  } else {
    *code_point = kUnicodeReplacementCharacter;
    return false;
  }
  for (size_t k = 1; k < length; ++k) {
    // On a cut-off or bad sequence the index stays on the last accepted byte, so the offending
    // byte is read afresh as a lead: E2 82 41 gives one replacement character and then 'A'.
    if (i + k >= src_len) {
      *char_index = i + k - 1;
      *code_point = kUnicodeReplacementCharacter;
      return false;
    }
    unsigned char c = s[i + k];
    bool ok = k == 1 ? (c >= second_min && c <= second_max) : IsTrail(c);
    if (!ok) {
      *char_index = i + k - 1;
      *code_point = kUnicodeReplacementCharacter;
      return false;
    }
    // Each trail byte adds six bits: for E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (c & 0x3F);
  }
  *char_index = i + length - 1;
  *code_point = value;
  return true;
}

bool ReadUnicodeCharacter(const char16* src,
                          size_t src_len,
                          size_t* char_index,
                          uint32_t* code_point) {
  uint32_t unit = src[*char_index];
  if (unit < 0xD800 || unit > 0xDFFF) {
    *code_point = unit;
    return true;
  }
  // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 + 0xF400 +
  // 0x200 = 0x1F600. A lone surrogate consumes just itself, so the next unit is still read on its
  // own.
  if (unit <= 0xDBFF && *char_index + 1 < src_len) {
    uint32_t trail = src[*char_index + 1];
    if (trail >= 0xDC00 && trail <= 0xDFFF) {
      *code_point = 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00);
      ++*char_index;
      return true;
    }
  }
  *code_point = kUnicodeReplacementCharacter;
  return false;
}

bool ReadUnicodeCharacter(const wchar_t* src,
                          size_t /*src_len*/,
                          size_t* char_index,
                          uint32_t* code_point) {
  uint32_t value = static_cast<uint32_t>(src[*char_index]);
  if (!IsValidCodepoint(value)) {
    *code_point = kUnicodeReplacementCharacter;
    return false;
  }
  *code_point = value;
  return true;
}

// Picks the shortest form by range. The value must not exceed 0x10FFFF, since whatever is left
// after the smaller ranges is written as four bytes.
size_t WriteUnicodeCharacter(uint32_t cp, std::string* output) {
  if (cp < 0x80) {
    output->push_back(static_cast<char>(cp));
    return 1;
  }
  if (cp < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    output->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return 2;
  }
  if (cp < 0x10000) {
    output->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    output->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return 3;
  }
  output->push_back(static_cast<char>(0xF0 | (cp >> 18)));
  output->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  output->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  return 4;
}

size_t WriteUnicodeCharacter(uint32_t cp, string16* output) {
  if (cp < 0x10000) {
    output->push_back(static_cast<char16>(cp));
    return 1;
  }
  // The offset leaves 20 bits to split between the two surrogates: 0x1F600 becomes 0xF600, which
  // gives D83D and DE00.
  cp -= 0x10000;
  output->push_back(static_cast<char16>(0xD800 + (cp >> 10)));
  output->push_back(static_cast<char16>(0xDC00 + (cp & 0x3FF)));
  return 2;
}

// One unit holds the whole code point, matching the wide reader, which never combines units.
size_t WriteUnicodeCharacter(uint32_t cp, std::wstring* output) {
  output->push_back(static_cast<wchar_t>(cp));
  return 1;
}

}  // namespace base
