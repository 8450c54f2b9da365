/*
 * Exercises the string helpers, the splitters and the printf-style formatters, with expected
 * values written out in full. Where a helper returns a flag or trim positions, the output string
 * is usually compared too, since a call that changes nothing still has to fill it. Local strings
 * are reused from one step to the next, so statement order matters where a string is edited in
 * place.
 */
#include "base/string_util.h"

#include <string>
#include <vector>

#include "base/string_split.h"
#include "base/stringprintf.h"
#include "base/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// An all-blank input reports exactly the ends that were asked for: three spaces with TRIM_LEADING
// give an empty string and TRIM_LEADING, though nothing is left to tell the ends apart. An empty
// input reports TRIM_NONE.
TEST(StringUtilTest, TrimWhitespaceASCIIReportsWhichEnds) {
  struct Case {
    const char* input;
    TrimPositions positions;
    const char* output;
    TrimPositions trimmed;
  } cases[] = {
      {" \t foo \n", TRIM_ALL, "foo", TRIM_ALL},
      {" foo ", TRIM_LEADING, "foo ", TRIM_LEADING},
      {" foo ", TRIM_TRAILING, " foo", TRIM_TRAILING},
      {"foo", TRIM_ALL, "foo", TRIM_NONE},
      {"   ", TRIM_ALL, "", TRIM_ALL},
      {"   ", TRIM_TRAILING, "", TRIM_TRAILING},
      {"   ", TRIM_LEADING, "", TRIM_LEADING},
      {"", TRIM_ALL, "", TRIM_NONE},
      {" a b ", TRIM_NONE, " a b ", TRIM_NONE},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(c.trimmed, TrimWhitespaceASCII(c.input, c.positions, &out))
        << '"' << c.input << '"';
    EXPECT_EQ(c.output, out) << '"' << c.input << '"';
    EXPECT_EQ(c.output, TrimWhitespaceASCII(c.input, c.positions));
  }
}

TEST(StringUtilTest, TrimWhitespaceUTF16IncludesUnicodeSpaces) {
  string16 out;
  // U+3000 and U+00A0 lead and U+2029 trails; none of them is ASCII, so an ASCII-only trim would
  // remove nothing here.
  string16 input = u"\u3000\u00A0 x y\u2029";
  EXPECT_EQ(TRIM_ALL, TrimWhitespace(input, TRIM_ALL, &out));
  EXPECT_EQ(u"x y", out);
}

TEST(StringUtilTest, TrimString) {
  std::string out;
  EXPECT_TRUE(TrimString("xxabcxy", "xy", &out));
  EXPECT_EQ("abc", out);
  EXPECT_FALSE(TrimString("abc", "xy", &out));
  EXPECT_EQ("abc", out);
  EXPECT_EQ("abcx", TrimString("xabcx", "x", TRIM_LEADING));
}

TEST(StringUtilTest, StartsEndsWith) {
  EXPECT_TRUE(StartsWith("javascript:x", "javascript", CompareCase::SENSITIVE));
  EXPECT_FALSE(
      StartsWith("JavaScript:x", "javascript", CompareCase::SENSITIVE));
  EXPECT_TRUE(
      StartsWith("JavaScript:x", "javascript", CompareCase::INSENSITIVE_ASCII));
  EXPECT_FALSE(StartsWith("ja", "javascript", CompareCase::INSENSITIVE_ASCII));
  EXPECT_TRUE(StartsWith("abc", "", CompareCase::SENSITIVE));
  EXPECT_TRUE(EndsWith("foo.TXT", ".txt", CompareCase::INSENSITIVE_ASCII));
  EXPECT_FALSE(EndsWith("foo.TXT", ".txt", CompareCase::SENSITIVE));
  EXPECT_FALSE(EndsWith("t", ".txt", CompareCase::SENSITIVE));
  EXPECT_TRUE(EndsWith(u"abc", u"bc", CompareCase::SENSITIVE));
}

TEST(StringUtilTest, CaseHelpers) {
  EXPECT_EQ("hello world 1!", ToLowerASCII("HeLLo WoRLD 1!"));
  EXPECT_EQ("HELLO", ToUpperASCII("hello"));
  // Only ASCII letters change.
  EXPECT_EQ("\xC3\x84", ToLowerASCII("\xC3\x84"));
  // U+00C4 has a lower-case form, U+00E4, but lies outside ASCII and so stays as it is.
  EXPECT_EQ(u"abc\u00C4", ToLowerASCII(u"ABC\u00C4"));
  EXPECT_TRUE(EqualsCaseInsensitiveASCII("aBc", "AbC"));
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("aBc", "AbCd"));
  EXPECT_LT(CompareCaseInsensitiveASCII("abc", "ABD"), 0);
  EXPECT_GT(CompareCaseInsensitiveASCII("abcd", "ABC"), 0);
  EXPECT_TRUE(LowerCaseEqualsASCII("FoO", "foo"));
}

TEST(StringUtilTest, ReplaceSubstrings) {
  std::string s = "aaa-aaa";
  ReplaceSubstringsAfterOffset(&s, 0, "a", "bb");
  EXPECT_EQ("bbbbbb-bbbbbb", s);
  s = "abcabc";
  // The search starts at index 1, inside the first "abc", so the first match is at index 3 and the
  // leading copy stays.
  ReplaceSubstringsAfterOffset(&s, 1, "abc", "x");
  EXPECT_EQ("abcx", s);
  s = "aaa";
  // The replacement itself is not searched again.
  ReplaceSubstringsAfterOffset(&s, 0, "a", "aa");
  EXPECT_EQ("aaaaaa", s);
  s = "a.b.c";
  ReplaceFirstSubstringAfterOffset(&s, 0, ".", "::");
  EXPECT_EQ("a::b.c", s);
  std::string out;
  // The second argument is a set of characters, not a substring: the slash and the backslash are
  // each replaced by "_".
  EXPECT_TRUE(ReplaceChars("a/b\\c", "/\\", "_", &out));
  EXPECT_EQ("a_b_c", out);
  EXPECT_TRUE(RemoveChars("a-b-c", "-", &out));
  EXPECT_EQ("abc", out);
}

TEST(StringUtilTest, JoinString) {
  EXPECT_EQ("", JoinString(std::vector<std::string>(), ","));
  EXPECT_EQ("a", JoinString(std::vector<std::string>{"a"}, ", "));
  // The empty last element still gets a separator before it, hence the trailing ", ".
  EXPECT_EQ("a, b, ", JoinString(std::vector<std::string>{"a", "b", ""}, ", "));
  EXPECT_EQ(u"x-y", JoinString(std::vector<string16>{u"x", u"y"}, u"-"));
  EXPECT_EQ("1+2", JoinString({"1", "2"}, "+"));
}

TEST(StringUtilTest, IsStringUTF8) {
  struct Case {
    const char* input;
    // The length is explicit because "a\0b" has a NUL inside; a length taken with strlen would be
    // 1 and cut the case short.
    size_t length;
    bool valid;
  } cases[] = {
      {"abc", 3, true},
      {"\xC3\xA4", 2, true},           // U+00E4
      {"\xE2\x82\xAC", 3, true},       // U+20AC
      {"\xF0\x9F\x98\x80", 4, true},   // U+1F600
      {"a\0b", 3, true},               // NUL is a character
      {"\xC3", 1, false},              // truncated
      {"\xC0\xAF", 2, false},          // overlong '/'
      {"\xE0\x80\xAF", 3, false},      // overlong
      {"\xED\xA0\x80", 3, false},      // surrogate U+D800
      {"\xF4\x90\x80\x80", 4, false},  // above U+10FFFF
      {"\xFF", 1, false},
      {"\xEF\xBF\xBE", 3, false},  // noncharacter U+FFFE
      {"\xEF\xB7\x90", 3, false},  // noncharacter U+FDD0
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.valid, IsStringUTF8(StringPiece(c.input, c.length))) << c.input;
  EXPECT_TRUE(IsStringASCII("abc\x7F"));
  EXPECT_FALSE(IsStringASCII("ab\x80"));
}

TEST(StringUtilTest, CollapseWhitespaceASCII) {
  EXPECT_EQ("a b c", CollapseWhitespaceASCII("  a \t b\n\nc  ", false));
  // With true, a run of white space containing a line break vanishes, so "a\n b" becomes "ab"; the
  // two plain spaces before c still shrink to one.
  EXPECT_EQ("ab c", CollapseWhitespaceASCII("a\n b  c", true));
  EXPECT_EQ("", CollapseWhitespaceASCII("   ", false));
}

TEST(StringUtilTest, WriteInto) {
  std::string s;
  // The 6 counts the terminating NUL that snprintf writes, so the string ends up with size 5.
  char* buffer = WriteInto(&s, 6);
  snprintf(buffer, 6, "%s", "hello");
  EXPECT_EQ("hello", s);
  EXPECT_EQ(5u, s.size());
}

TEST(StringSplitTest, SplitString) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"a", "", "b"}),
            SplitString("a,,b", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  EXPECT_EQ((V{"a", "b"}),
            SplitString("a,,b", ",", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY));
  // Each character of ",;" separates on its own, and trimming is applied to the pieces, not just
  // to the whole input.
  EXPECT_EQ((V{"a", "b", "c"}),
            SplitString(" a ; b,c ", ",;", TRIM_WHITESPACE, SPLIT_WANT_ALL));
  EXPECT_EQ((V{"", ""}),
            SplitString(",", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  // Empty input yields no pieces, even with SPLIT_WANT_ALL, whereas a lone separator yields two
  // empty ones.
  EXPECT_EQ(V{}, SplitString("", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  EXPECT_EQ((V{" "}), SplitString(" ", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  // Trimming comes before the emptiness test; otherwise " " would count as non-empty and be kept.
  EXPECT_EQ(V{}, SplitString(" ", ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY));
  EXPECT_EQ((std::vector<string16>{u"x", u"y"}),
            SplitString(u"x|y", u"|", KEEP_WHITESPACE, SPLIT_WANT_ALL));
  std::vector<StringPiece> pieces =
      SplitStringPiece("k=v", "=", KEEP_WHITESPACE, SPLIT_WANT_ALL);
  ASSERT_EQ(2u, pieces.size());
  EXPECT_EQ("v", pieces[1]);
}

TEST(StringSplitTest, SplitStringUsingSubstrAndPairs) {
  using V = std::vector<std::string>;
  // The four colons are two separators in a row, which leaves one empty piece between b and c.
  EXPECT_EQ((V{"a", "b", "", "c"}),
            SplitStringUsingSubstr("a::b::::c", "::", KEEP_WHITESPACE,
                                   SPLIT_WANT_ALL));
  StringPairs pairs;
  EXPECT_TRUE(SplitStringIntoKeyValuePairs("a:1, b:2", ':', ',', &pairs));
  ASSERT_EQ(2u, pairs.size());
  EXPECT_EQ("b", pairs[1].first);
  EXPECT_EQ("2", pairs[1].second);
  // The "b" without a ':' makes the call return false, yet two pairs remain; results of the
  // earlier call do not pile up.
  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a:1,b", ':', ',', &pairs));
  EXPECT_EQ(2u, pairs.size());
}

TEST(StringPrintfTest, FormatsAndAppends) {
  EXPECT_EQ("7 abc 0x1f", StringPrintf("%d %s 0x%x", 7, "abc", 31));
  std::string s = "x=";
  // Width 5 counts the point: 3.14159 rounds to 3.1 and two zeros fill the rest.
  StringAppendF(&s, "%05.1f", 3.14159);
  EXPECT_EQ("x=003.1", s);
  SStringPrintf(&s, "%s", "new");
  EXPECT_EQ("new", s);
  // Longer than the stack buffer.
  std::string big(5000, 'q');
  EXPECT_EQ(big + "!", StringPrintf("%s!", big.c_str()));
}

}  // namespace
}  // namespace base
