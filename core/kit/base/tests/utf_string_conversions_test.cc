/*
 * Checks conversions among UTF-8, UTF-16 and wide strings. The forms with an out parameter return
 * whether the input was valid and still write a complete result, with U+FFFD in place of what
 * can't be decoded. The forms that return a string give the same text without that verdict.
 */
#include "base/utf_string_conversions.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(UTFStringConversionsTest, RoundTripsValidText) {
  // The explicit length 10 on the last sample keeps its embedded NUL, where a bare literal would
  // end.
  const std::string kSamples[] = {
      "",
      "plain ascii",
      "\xC3\xA4\xC3\xB6\xC3\xBC",  // äöü
      "\xE4\xB8\xAD\xE6\x96\x87",  // 中文
      "\xF0\x9F\x98\x80 smile",    // U+1F600 needs a surrogate pair
      std::string("nul\0inside", 10),
  };
  for (const std::string& utf8 : kSamples) {
    string16 utf16;
    EXPECT_TRUE(UTF8ToUTF16(utf8.data(), utf8.size(), &utf16));
    EXPECT_EQ(utf8, UTF16ToUTF8(utf16));
    std::wstring wide;
    EXPECT_TRUE(UTF8ToWide(utf8.data(), utf8.size(), &wide));
    EXPECT_EQ(utf8, WideToUTF8(wide));
    EXPECT_EQ(utf16, WideToUTF16(wide));
    EXPECT_EQ(wide, UTF16ToWide(utf16));
  }
  // 0x1F600 - 0x10000 = 0xF600. Its upper bits, 0x3D, are added to 0xD800 and its lower ten,
  // 0x200, to 0xDC00.
  EXPECT_EQ((string16{0xD83D, 0xDE00}), UTF8ToUTF16("\xF0\x9F\x98\x80"));
}

TEST(UTFStringConversionsTest, InvalidUTF8BecomesReplacementCharacters) {
  // The number of replacements matters: a cut-off but so far valid sequence such as E2 82 gives
  // one, while bytes that can't form a sequence, such as ED A0 80, give one each.
  struct Case {
    std::string input;
    string16 expected;
  } cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                      // truncated at the end
      {"\xE2\x82z", u"\uFFFDz"},                // truncated inside
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong lead
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // > U+10FFFF
      {"\x80\x80", u"\uFFFD\uFFFD"},                      // lone continuations
  };
  for (const Case& c : cases) {
    string16 out;
    EXPECT_FALSE(UTF8ToUTF16(c.input.data(), c.input.size(), &out));
    EXPECT_EQ(c.expected, out);
    EXPECT_EQ(c.expected, UTF8ToUTF16(c.input));
  }
}

TEST(UTFStringConversionsTest, UnpairedSurrogatesBecomeReplacementCharacters) {
  string16 lone_lead = {u'a', 0xD800, u'b'};
  string16 lone_trail = {0xDC00};
  string16 reversed = {0xDC00, 0xD800};
  std::string out;
  EXPECT_FALSE(UTF16ToUTF8(lone_lead.data(), lone_lead.size(), &out));
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      out);
  EXPECT_FALSE(UTF16ToUTF8(lone_trail.data(), lone_trail.size(), &out));
  EXPECT_EQ("\xEF\xBF\xBD", out);
  // A trail before a lead is no pair, so each becomes its own U+FFFD.
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", UTF16ToUTF8(reversed));
  // One past the last code point, U+10FFFF. It needs a 32-bit wchar_t, as on Linux.
  std::wstring bad_wide = {static_cast<wchar_t>(0x110000)};
  EXPECT_FALSE(WideToUTF8(bad_wide.data(), bad_wide.size(), &out));
  EXPECT_EQ("\xEF\xBF\xBD", out);
}

TEST(UTFStringConversionsTest, ASCII) {
  EXPECT_EQ(u"hello", ASCIIToUTF16("hello"));
  EXPECT_EQ("hello", UTF16ToASCII(u"hello"));
}

}  // namespace
}  // namespace base
