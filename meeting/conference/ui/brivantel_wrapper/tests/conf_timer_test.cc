/*
 * Drives the two conference clocks by direct calls without starting them: Tick() adds a second and
 * returns the new time, while GetTimeText() returns the remaining time before it takes a second
 * off.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"

#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_count_down_timer.h"

namespace conf {
namespace {

TEST(ConfTimerTest, TicksCountSecondsMinutesAndUnpaddedHours) {
  struct Case {
    // The ticks add up over the rows on one timer: 1 + 58 + 1 + 3539 makes 3599, the last text
    // without hours.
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

TEST(ConfCountDownTimerTest, GivesTheRemainingTimeThenCountsDown) {
  struct Case {
    int seconds;
    std::vector<const char*> texts;  // of the first calls, in order
    // One less per call, past zero too: from 1, two calls give 00:01 and 00:00 and leave -1.
    int remaining;                   // the counter after them
  } kCases[] = {
      {3661, {"1:01:01", "1:01:00", "1:00:59"}, 3658},
      {3599, {"59:59"}, 3598},
      {3600, {"1:00:00", "59:59"}, 3598},
      {61, {"01:01", "01:00", "00:59"}, 58},
      {1, {"00:01", "00:00"}, -1},
      {0, {"00:00"}, -1},
  };
  for (const Case& c : kCases) {
    ConfCountDownTimer timer(c.seconds, nullptr);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.remaining(), c.seconds);
    for (const char* text : c.texts)
      EXPECT_EQ(timer.GetTimeText().toStdString(), text) << c.seconds;
    EXPECT_EQ(timer.remaining(), c.remaining) << c.seconds;
  }
}

}  // namespace
}  // namespace conf
