// Everyday string helpers: trimming, case folding for ASCII, prefix and
// suffix tests, replacing, joining and validity checks.
#ifndef BASE_STRING_UTIL_H_
#define BASE_STRING_UTIL_H_

#include <stddef.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/string16.h"
#include "base/string_piece.h"

namespace base {

// The ASCII white space characters: tab, line feed, vertical tab, form
// feed, carriage return and blank.
extern const char kWhitespaceASCII[];
extern const char16 kWhitespaceASCIIAs16[];
// Unicode white space (ASCII white space plus the Unicode space separators).
extern const char16 kWhitespaceUTF16[];

const std::string& EmptyString();
const string16& EmptyString16();

inline bool IsAsciiWhitespace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
inline bool IsAsciiAlpha(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsAsciiDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
inline bool IsHexDigit(char32_t c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The value of a hex digit (which must be one).
inline int HexDigitToInt(char32_t c) {
  if (c >= '0' && c <= '9')
    return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F')
    return static_cast<int>(c - 'A' + 10);
  return static_cast<int>(c - 'a' + 10);
}
inline char ToLowerASCII(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
inline char16 ToLowerASCII(char16 c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char16>(c + ('a' - 'A')) : c;
}
inline char ToUpperASCII(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}
inline char16 ToUpperASCII(char16 c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char16>(c - ('a' - 'A')) : c;
}

std::string ToLowerASCII(StringPiece str);
string16 ToLowerASCII(StringPiece16 str);
std::string ToUpperASCII(StringPiece str);
string16 ToUpperASCII(StringPiece16 str);

// <0, 0 or >0 like strcmp, ignoring the case of ASCII letters.
int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b);
int CompareCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b);
bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b);
bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b);
// `lowercase_ascii` must be lower case already.
bool LowerCaseEqualsASCII(StringPiece str, StringPiece lowercase_ascii);
bool LowerCaseEqualsASCII(StringPiece16 str, StringPiece lowercase_ascii);

enum class CompareCase {
  SENSITIVE,
  INSENSITIVE_ASCII,
};

bool StartsWith(StringPiece str,
                StringPiece search_for,
                CompareCase case_sensitivity);
bool StartsWith(StringPiece16 str,
                StringPiece16 search_for,
                CompareCase case_sensitivity);
bool EndsWith(StringPiece str,
              StringPiece search_for,
              CompareCase case_sensitivity);
bool EndsWith(StringPiece16 str,
              StringPiece16 search_for,
              CompareCase case_sensitivity);

enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

// Removes the characters in `trim_chars` from the ends of `input`. The
// answer is true when something was removed.
bool TrimString(StringPiece input, StringPiece trim_chars, std::string* output);
bool TrimString(StringPiece16 input,
                StringPiece16 trim_chars,
                string16* output);
StringPiece TrimString(StringPiece input,
                       StringPiece trim_chars,
                       TrimPositions positions);
StringPiece16 TrimString(StringPiece16 input,
                         StringPiece16 trim_chars,
                         TrimPositions positions);

// Trims white space; the answer says which ends had any.
TrimPositions TrimWhitespace(StringPiece16 input,
                             TrimPositions positions,
                             string16* output);
StringPiece16 TrimWhitespace(StringPiece16 input, TrimPositions positions);
TrimPositions TrimWhitespaceASCII(StringPiece input,
                                  TrimPositions positions,
                                  std::string* output);
StringPiece TrimWhitespaceASCII(StringPiece input, TrimPositions positions);

// Replaces runs of white space by one blank and trims both ends; with
// `trim_sequences_with_line_breaks` a run holding a CR or LF is removed.
std::string CollapseWhitespaceASCII(StringPiece text,
                                    bool trim_sequences_with_line_breaks);

bool ContainsOnlyChars(StringPiece input, StringPiece characters);
bool IsStringASCII(StringPiece str);
bool IsStringASCII(StringPiece16 str);
// Well-formed UTF-8 without noncharacters.
bool IsStringUTF8(StringPiece str);

// Replaces every `find_this` at or after `start_offset`.
void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  StringPiece find_this,
                                  StringPiece replace_with);
void ReplaceSubstringsAfterOffset(string16* str,
                                  size_t start_offset,
                                  StringPiece16 find_this,
                                  StringPiece16 replace_with);
void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      StringPiece find_this,
                                      StringPiece replace_with);
void ReplaceFirstSubstringAfterOffset(string16* str,
                                      size_t start_offset,
                                      StringPiece16 find_this,
                                      StringPiece16 replace_with);
// Replaces every character of `replace_chars`; true when any was found.
bool ReplaceChars(StringPiece input,
                  StringPiece replace_chars,
                  StringPiece replace_with,
                  std::string* output);
bool RemoveChars(StringPiece input,
                 StringPiece remove_chars,
                 std::string* output);

std::string JoinString(const std::vector<std::string>& parts,
                       StringPiece separator);
std::string JoinString(const std::vector<StringPiece>& parts,
                       StringPiece separator);
std::string JoinString(std::initializer_list<StringPiece> parts,
                       StringPiece separator);
string16 JoinString(const std::vector<string16>& parts,
                    StringPiece16 separator);
string16 JoinString(const std::vector<StringPiece16>& parts,
                    StringPiece16 separator);

// Sizes `str` to `length_with_null - 1` characters and hands out its buffer
// for a C function to fill (the terminating NUL fits in the string's own
// storage).
char* WriteInto(std::string* str, size_t length_with_null);
char16* WriteInto(string16* str, size_t length_with_null);

}  // namespace base

#endif  // BASE_STRING_UTIL_H_
