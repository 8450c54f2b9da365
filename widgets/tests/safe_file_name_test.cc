/*
 * Checks MakeSafeFileName through input and expected-output pairs: what is left of a path, which
 * characters turn into "_", and where a long name ends. The tables run with EXPECT under
 * SCOPED_TRACE, so one failing row is named and the rest still run.
 */
#include "widgets/safe_file_name.h"

#include <string>

#include "gtest/gtest.h"

namespace conf {
namespace {

// Only the part after the last slash or backslash counts, so "dir/" leaves nothing and gives "_",
// as do "." and ".."; "..." is an ordinary name and stays.
TEST(ConfSafeFileNameTest, OtherPeoplesTextsBecomeOneComponent) {
  struct Case {
    std::string text;
    std::string expected;
  } kCases[] = {
      {"Alice", "Alice"},
      {"../../x", "x"},
      {"a/b", "b"},
      {"..", "_"},
      {".", "_"},
      {"", "_"},
      {"dir/", "_"},
      {"C:\\Files\\a.txt", "a.txt"},
      {"x:y*z?\"<>|", "x_y_z_____"},
      {std::string("tab\there\x01\x7f", 10), "tab_here__"},
      {"Zoë's room.mp4", "Zoë's room.mp4"},
      {"...", "..."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MakeSafeFileName(c.text), c.expected);
  }
}

// A name must show what it is: characters that reorder, hide or break the
// text go like the other unsafe ones, one "_" each.
TEST(ConfSafeFileNameTest, FormatCharactersAreReplaced) {
  struct Case {
    // Labels the row in a failure, since the characters under test may not show in the text
    // itself.
    const char* name;
    // Replacement goes by character, not byte: U+202E takes three bytes in UTF-8 yet yields a
    // single "_".
    std::string text;
    std::string expected;
  } kCases[] = {
      {"right-to-left override", "photo\u202Egpj.exe", "photo_gpj.exe"},
      {"embeddings and pop", "\u202Aa\u202Bb\u202Cc\u202Dd", "_a_b_c_d"},
      {"isolates", "\u2066a\u2067b\u2068c\u2069", "_a_b_c_"},
      {"marks", "a\u200Eb\u200Fc\u061Cd", "a_b_c_d"},
      {"zero width", "a\u200Bb\u200Dc\uFEFFd\u00ADe", "a_b_c_d_e"},
      {"tag character", "a\U000E0041b", "a_b"},
      {"C1 control", "a\u0085b\u009Bc", "a_b_c"},
      {"line and paragraph separators", "a\u2028b\u2029c", "a_b_c"},
      {"letters of other scripts stay", "\u05E9\u05DC\u05D5\u05DD.txt",
       "\u05E9\u05DC\u05D5\u05DD.txt"},
      {"a byte that is no character stays",
       "a\xFF"
       "b",
       "a\xFF"
       "b"},
      {"a cut sequence stays", "a\xE2\x80", "a\xE2\x80"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeSafeFileName(c.text), c.expected);
  }
}

TEST(ConfSafeFileNameTest, LongNamesAreCutAtACharacterBoundary) {
  EXPECT_EQ(MakeSafeFileName(std::string(300, 'a')), std::string(200, 'a'));
  // "é" is two bytes; the 200th byte would fall inside the 100th.
  std::string accents = "x";
  for (int i = 0; i < 150; ++i)
    accents += "é";
  const std::string cut = MakeSafeFileName(accents);
  // The limit of 200 counts bytes: "x" plus 99 whole "é" makes 1 + 2 * 99 = 199, and one more
  // would need 201.
  EXPECT_EQ(cut.size(), 199u);
  EXPECT_EQ(cut, accents.substr(0, 199));
}

}  // namespace
}  // namespace conf
