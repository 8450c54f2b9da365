#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"

#include "gtest/gtest.h"

namespace conf {
namespace {

TEST(ConfTimerTest, TicksCountSecondsMinutesAndUnpaddedHours) {
  struct Case {
    int ticks;  // further ticks before the text
    const char* text;
  } kCases[] = {
      {1, "00:01"},   {58, "00:59"},  {1, "01:00"},        {3539, "59:59"},
      {1, "1:00:00"}, {1, "1:00:01"}, {32399, "10:00:00"},
  };
  ConfTimer timer(nullptr);
  EXPECT_FALSE(timer.isActive());
  QString text;
  for (const Case& c : kCases) {
    for (int i = 0; i < c.ticks; ++i)
      text = timer.Tick();
    EXPECT_EQ(text.toStdString(), c.text);
  }
}

}  // namespace
}  // namespace conf
