#include "meeting/conference/ui/brivantel_wrapper/conf_safe_file_name.h"

#include <string>

#include "gtest/gtest.h"

namespace conf {
namespace {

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

TEST(ConfSafeFileNameTest, LongNamesAreCutAtACharacterBoundary) {
  EXPECT_EQ(MakeSafeFileName(std::string(300, 'a')), std::string(200, 'a'));
  // "é" is two bytes; the 200th byte would fall inside the 100th.
  std::string accents = "x";
  for (int i = 0; i < 150; ++i)
    accents += "é";
  const std::string cut = MakeSafeFileName(accents);
  EXPECT_EQ(cut.size(), 199u);
  EXPECT_EQ(cut, accents.substr(0, 199));
}

}  // namespace
}  // namespace conf
