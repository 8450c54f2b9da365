/*
 * Implements the string helpers once per algorithm as templates over the character type, with thin
 * narrow and UTF-16 overloads on top. Letter case is handled for ASCII only, one code unit at a
 * time, so folding does not change a string's length. Trimming works on views and makes a copy
 * only in the overloads with an output string. Prefix and suffix tests build on the shared
 * case-insensitive comparison, and removing characters is replacing them with nothing.
 */
#include "base/string_util.h"

#include <algorithm>

#include "base/logging.h"
#include "base/utf_string_conversion_utils.h"

namespace base {

// The closing 0 ends the table when it is turned into a view by its length; it is not in the set,
// so a NUL character is not trimmed. This holds for the tables below too.
const char kWhitespaceASCII[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0};
const char16 kWhitespaceASCIIAs16[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0};
// Each entry is a single UTF-16 unit below the surrogate range, so trimming with this table cannot
// cut a surrogate pair in half.
const char16 kWhitespaceUTF16[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0};

// The string is created on first use and never deleted, so the reference stays valid even while
// other static objects are being destroyed.
const std::string& EmptyString() {
  static const std::string* const empty = new std::string;
  return *empty;
}

const string16& EmptyString16() {
  static const string16* const empty = new string16;
  return *empty;
}

namespace {

template <typename Str>
Str ToLowerT(std::basic_string_view<typename Str::value_type> in) {
  Str out(in);
  for (auto& c : out)
    c = ToLowerASCII(c);
  return out;
}

template <typename Str>
Str ToUpperT(std::basic_string_view<typename Str::value_type> in) {
  Str out(in);
  for (auto& c : out)
    c = ToUpperASCII(c);
  return out;
}

// Letters are folded to lower case, which also settles their order against the characters between
// 'Z' and 'a': '_' (0x5F) sorts before 'B', compared as 'b' (0x62).
template <typename Char>
int CompareCaseInsensitiveT(std::basic_string_view<Char> a,
                            std::basic_string_view<Char> b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = ToLowerASCII(a[i]);
    auto y = ToLowerASCII(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  // With equal common parts the shorter text comes first: "ab" against "ABC" gives -1.
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

template <typename Char>
bool StartsWithT(std::basic_string_view<Char> str,
                 std::basic_string_view<Char> search,
                 CompareCase cs) {
  // An empty `search` passes this test and matches any text.
  if (search.size() > str.size())
    return false;
  auto prefix = str.substr(0, search.size());
  if (cs == CompareCase::SENSITIVE)
    return prefix == search;
  return CompareCaseInsensitiveT(prefix, search) == 0;
}

template <typename Char>
bool EndsWithT(std::basic_string_view<Char> str,
               std::basic_string_view<Char> search,
               CompareCase cs) {
  // This must come before the subtraction below, which would wrap around for a `search` longer
  // than `str`.
  if (search.size() > str.size())
    return false;
  auto suffix = str.substr(str.size() - search.size());
  if (cs == CompareCase::SENSITIVE)
    return suffix == search;
  return CompareCaseInsensitiveT(suffix, search) == 0;
}

// Returns a view into `input`, so nothing is copied here. `trimmed` may be null; otherwise every
// path sets it, which lets callers pass an uninitialized variable.
template <typename Char>
std::basic_string_view<Char> TrimT(std::basic_string_view<Char> input,
                                   std::basic_string_view<Char> trim_chars,
                                   int positions,
                                   TrimPositions* trimmed) {
  size_t begin =
      (positions & TRIM_LEADING) ? input.find_first_not_of(trim_chars) : 0;
  // Reached only when leading characters are to be trimmed. If both ends were asked for, a
  // non-empty input made up of trimmable characters reports TRIM_ALL.
  if (begin == std::basic_string_view<Char>::npos) {
    // Everything is trimmable.
    if (trimmed) {
      *trimmed =
          input.empty() ? TRIM_NONE : static_cast<TrimPositions>(positions);
    }
    return std::basic_string_view<Char>();
  }
  // When the end is not to be trimmed, empty input makes size() - 1 wrap around to npos, and the
  // branch below catches it.
  size_t last = (positions & TRIM_TRAILING) ? input.find_last_not_of(trim_chars)
                                            : input.size() - 1;
  if (last == std::basic_string_view<Char>::npos) {
    // Empty input, or only trimmable characters removed from the end.
    if (trimmed)
      *trimmed = input.empty() ? TRIM_NONE : TRIM_TRAILING;
    return std::basic_string_view<Char>();
  }
  if (trimmed) {
    // Reports what was really removed, not what was asked for: "ab " with TRIM_ALL gives
    // TRIM_TRAILING.
    int t = TRIM_NONE;
    if (begin != 0)
      t |= TRIM_LEADING;
    if (last + 1 != input.size())
      t |= TRIM_TRAILING;
    *trimmed = static_cast<TrimPositions>(t);
  }
  // For " ab " `begin` is 1 and `last` is 2, so the length is 2.
  return input.substr(begin, last + 1 - begin);
}

// Edits `str` in place, so `find` and `replace` must not point into it: a replacement can move or
// overwrite its characters. A `start_offset` past the end finds nothing and leaves the string
// unchanged.
template <typename Str>
void ReplaceT(Str* str,
              size_t start_offset,
              std::basic_string_view<typename Str::value_type> find,
              std::basic_string_view<typename Str::value_type> replace,
              bool all) {
  DCHECK(!find.empty());
  // An empty `find` would match at every position and the loop would not end, so the call does
  // nothing where DCHECK is compiled out.
  if (find.empty())
    return;
  size_t pos = start_offset;
  while ((pos = str->find(find.data(), pos, find.size())) != Str::npos) {
    str->replace(pos, find.size(), replace.data(), replace.size());
    // Skipping the inserted text keeps it from being searched again. Replacing "a" by "aa" in
    // "aaa" thus ends with six letters instead of growing forever.
    pos += replace.size();
    if (!all)
      break;
  }
}

template <typename Str, typename Part>
Str JoinT(const std::vector<Part>& parts,
          std::basic_string_view<typename Str::value_type> sep) {
  Str out;
  // Besides being a shortcut, this keeps parts.size() - 1 below from wrapping around.
  if (parts.empty())
    return out;
  // The exact final size is reserved up front: "a", "b" and "c" joined by ", " need 2 * 2 + 3 = 7
  // characters.
  size_t total = sep.size() * (parts.size() - 1);
  for (const auto& p : parts)
    total += p.size();
  out.reserve(total);
  bool first = true;
  for (const auto& p : parts) {
    // Empty parts still get their separators, so "a", "" and "b" joined by "," give "a,,b".
    if (!first)
      out.append(sep);
    out.append(p);
    first = false;
  }
  return out;
}

// The pointer is valid only until the string is next resized or destroyed. The string keeps the
// full length even if less is written, so a caller with shorter text has to cut it afterwards.
template <typename Str>
typename Str::value_type* WriteIntoT(Str* str, size_t length_with_null) {
  // A length of 0 would wrap around in the subtraction below, and 1 would leave no room for text.
  DCHECK_GT(length_with_null, 1u);
  str->resize(length_with_null - 1);
  return str->data();
}

}  // namespace

std::string ToLowerASCII(StringPiece str) {
  return ToLowerT<std::string>(str);
}
string16 ToLowerASCII(StringPiece16 str) {
  return ToLowerT<string16>(str);
}
std::string ToUpperASCII(StringPiece str) {
  return ToUpperT<std::string>(str);
}
string16 ToUpperASCII(StringPiece16 str) {
  return ToUpperT<string16>(str);
}

int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  return CompareCaseInsensitiveT(a, b);
}
int CompareCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b) {
  return CompareCaseInsensitiveT(a, b);
}
// Comparing sizes first settles texts of different length without reading a character.
bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  return a.size() == b.size() && CompareCaseInsensitiveT(a, b) == 0;
}
bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b) {
  return a.size() == b.size() && CompareCaseInsensitiveT(a, b) == 0;
}

// Only `str` is folded, so an upper-case letter in `lowercase_ascii` can never match.
bool LowerCaseEqualsASCII(StringPiece str, StringPiece lowercase_ascii) {
  if (str.size() != lowercase_ascii.size())
    return false;
  for (size_t i = 0; i < str.size(); ++i) {
    if (ToLowerASCII(str[i]) != lowercase_ascii[i])
      return false;
  }
  return true;
}

bool LowerCaseEqualsASCII(StringPiece16 str, StringPiece lowercase_ascii) {
  if (str.size() != lowercase_ascii.size())
    return false;
  for (size_t i = 0; i < str.size(); ++i) {
    // Going through unsigned char prevents sign extension: where char is signed, the byte 0xE9
    // would otherwise become 0xFFE9 instead of 0x00E9.
    if (ToLowerASCII(str[i]) !=
        static_cast<char16>(static_cast<unsigned char>(lowercase_ascii[i])))
      return false;
  }
  return true;
}

bool StartsWith(StringPiece str, StringPiece search_for, CompareCase cs) {
  return StartsWithT(str, search_for, cs);
}
bool StartsWith(StringPiece16 str, StringPiece16 search_for, CompareCase cs) {
  return StartsWithT(str, search_for, cs);
}
bool EndsWith(StringPiece str, StringPiece search_for, CompareCase cs) {
  return EndsWithT(str, search_for, cs);
}
bool EndsWith(StringPiece16 str, StringPiece16 search_for, CompareCase cs) {
  return EndsWithT(str, search_for, cs);
}

// The trimmed copy is complete before it is assigned, so `input` may be a view of `*output`.
bool TrimString(StringPiece input,
                StringPiece trim_chars,
                std::string* output) {
  TrimPositions trimmed;
  *output = std::string(TrimT(input, trim_chars, TRIM_ALL, &trimmed));
  return trimmed != TRIM_NONE;
}

bool TrimString(StringPiece16 input,
                StringPiece16 trim_chars,
                string16* output) {
  TrimPositions trimmed;
  *output = string16(TrimT(input, trim_chars, TRIM_ALL, &trimmed));
  return trimmed != TRIM_NONE;
}

// The result points into `input` and must not outlive its characters.
StringPiece TrimString(StringPiece input,
                       StringPiece trim_chars,
                       TrimPositions positions) {
  return TrimT(input, trim_chars, positions, nullptr);
}

StringPiece16 TrimString(StringPiece16 input,
                         StringPiece16 trim_chars,
                         TrimPositions positions) {
  return TrimT(input, trim_chars, positions, nullptr);
}

TrimPositions TrimWhitespace(StringPiece16 input,
                             TrimPositions positions,
                             string16* output) {
  TrimPositions trimmed;
  *output = string16(
      TrimT(input, StringPiece16(kWhitespaceUTF16), positions, &trimmed));
  return trimmed;
}

StringPiece16 TrimWhitespace(StringPiece16 input, TrimPositions positions) {
  return TrimT(input, StringPiece16(kWhitespaceUTF16), positions, nullptr);
}

// The table holds only bytes up to 0x20, so the multi-byte characters of UTF-8 text are left
// whole.
TrimPositions TrimWhitespaceASCII(StringPiece input,
                                  TrimPositions positions,
                                  std::string* output) {
  TrimPositions trimmed;
  *output = std::string(
      TrimT(input, StringPiece(kWhitespaceASCII), positions, &trimmed));
  return trimmed;
}

StringPiece TrimWhitespaceASCII(StringPiece input, TrimPositions positions) {
  return TrimT(input, StringPiece(kWhitespaceASCII), positions, nullptr);
}

std::string CollapseWhitespaceASCII(StringPiece text,
                                    bool trim_sequences_with_line_breaks) {
  std::string result;
  result.reserve(text.size());
  // Start as if a run of white space preceded the text, so that leading
  // white space is dropped.
  bool in_whitespace = true;
  // True while the current run has no blank at the end of `result`. Starting with true means a
  // leading run containing a line break does not call pop_back on an empty string.
  bool already_trimmed = true;
  for (char c : text) {
    if (IsAsciiWhitespace(static_cast<unsigned char>(c))) {
      if (!in_whitespace) {
        in_whitespace = true;
        result.push_back(' ');
      }
      // The run's blank is the last character of `result` here and is taken back, once per run. "a
      // \n b" gives "ab" with the option and "a b" without it.
      if (trim_sequences_with_line_breaks && !already_trimmed &&
          (c == '\n' || c == '\r')) {
        already_trimmed = true;
        result.pop_back();
      }
    } else {
      in_whitespace = false;
      already_trimmed = false;
      result.push_back(c);
    }
  }
  // Drops the blank of a trailing run, unless a line break has already removed it.
  if (in_whitespace && !already_trimmed)
    result.pop_back();
  return result;
}

// Empty input gives true, since it has no character outside the set.
bool ContainsOnlyChars(StringPiece input, StringPiece characters) {
  return input.find_first_not_of(characters) == StringPiece::npos;
}

bool IsStringASCII(StringPiece str) {
  for (char c : str) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

bool IsStringASCII(StringPiece16 str) {
  for (char16 c : str) {
    if (c >= 0x80)
      return false;
  }
  return true;
}

bool IsStringUTF8(StringPiece str) {
  for (size_t i = 0; i < str.size(); ++i) {
    uint32_t code_point;
    // `i` goes in by address so that the reader can move it within a multi-byte character; the
    // loop's ++i then steps to the next one.
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point) ||
        !IsValidCharacter(code_point))
      return false;
  }
  return true;
}

void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  StringPiece find_this,
                                  StringPiece replace_with) {
  ReplaceT(str, start_offset, find_this, replace_with, true);
}

void ReplaceSubstringsAfterOffset(string16* str,
                                  size_t start_offset,
                                  StringPiece16 find_this,
                                  StringPiece16 replace_with) {
  ReplaceT(str, start_offset, find_this, replace_with, true);
}

void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      StringPiece find_this,
                                      StringPiece replace_with) {
  ReplaceT(str, start_offset, find_this, replace_with, false);
}

void ReplaceFirstSubstringAfterOffset(string16* str,
                                      size_t start_offset,
                                      StringPiece16 find_this,
                                      StringPiece16 replace_with) {
  ReplaceT(str, start_offset, find_this, replace_with, false);
}

// Unlike ReplaceT, this matches single characters, and each one found is replaced by the whole of
// `replace_with`: "a/b" with "/" and "--" gives "a--b". `output` is written even when nothing
// matched.
bool ReplaceChars(StringPiece input,
                  StringPiece replace_chars,
                  StringPiece replace_with,
                  std::string* output) {
  // Building the result separately lets `input` be a view of `*output`, which changes only after
  // the loop.
  std::string result;
  result.reserve(input.size());
  bool replaced = false;
  for (char c : input) {
    if (replace_chars.find(c) != StringPiece::npos) {
      result.append(replace_with);
      replaced = true;
    } else {
      result.push_back(c);
    }
  }
  *output = std::move(result);
  return replaced;
}

bool RemoveChars(StringPiece input,
                 StringPiece remove_chars,
                 std::string* output) {
  return ReplaceChars(input, remove_chars, StringPiece(), output);
}

std::string JoinString(const std::vector<std::string>& parts,
                       StringPiece separator) {
  return JoinT<std::string>(parts, separator);
}

std::string JoinString(const std::vector<StringPiece>& parts,
                       StringPiece separator) {
  return JoinT<std::string>(parts, separator);
}

// The vector copies only the views, not the characters they point to.
std::string JoinString(std::initializer_list<StringPiece> parts,
                       StringPiece separator) {
  return JoinT<std::string>(std::vector<StringPiece>(parts), separator);
}

string16 JoinString(const std::vector<string16>& parts,
                    StringPiece16 separator) {
  return JoinT<string16>(parts, separator);
}

string16 JoinString(const std::vector<StringPiece16>& parts,
                    StringPiece16 separator) {
  return JoinT<string16>(parts, separator);
}

char* WriteInto(std::string* str, size_t length_with_null) {
  return WriteIntoT(str, length_with_null);
}

char16* WriteInto(string16* str, size_t length_with_null) {
  return WriteIntoT(str, length_with_null);
}

}  // namespace base
