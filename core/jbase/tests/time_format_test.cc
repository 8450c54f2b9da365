/*
 * Compares formatted times with fixed texts in UTC and in a zone set for the test, and checks the
 * shape alone where the current time is used. A last test holds the millisecond clock against
 * TimeTicks.
 */
#include "core/jbase/time_format.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "base/time.h"
#include "core/jbase/monotonic_clock.h"

namespace base {
namespace {

// Month and day count from one. Fields that do not form a valid time fail the calling test without
// stopping it.
Time UTCTime(int year,
             int month,
             int day,
             int hour,
             int minute,
             int second,
             int millisecond) {
  Time::Exploded e;
  e.year = year;
  e.month = month;
  e.day_of_month = day;
  e.hour = hour;
  e.minute = minute;
  e.second = second;
  e.millisecond = millisecond;
  Time time;
  EXPECT_TRUE(Time::FromUTCExploded(e, &time));
  return time;
}

TEST(TimeFormatTest, UTCTexts) {
  const Time time = UTCTime(2024, 3, 5, 7, 8, 9, 42);
  EXPECT_EQ("2024-03-05 07:08:09 UTC", FormatUTCTime(time));
  EXPECT_EQ("2024-03-05 07:08:09.042 UTC", FormatUTCTimeMillis(time));
  EXPECT_EQ("07:08:09 UTC", FormatUTCTimeOfDay(time));

  const Time late = UTCTime(1999, 12, 31, 23, 59, 59, 999);
  EXPECT_EQ("1999-12-31 23:59:59.999 UTC", FormatUTCTimeMillis(late));
}

TEST(TimeFormatTest, LocalTextsFollowTimeZone) {
  const char* old_tz = std::getenv("TZ");
  // The text is copied because changing TZ may invalidate what getenv returned. Later old_tz is
  // only tested for null, which tells an unset variable from an empty one.
  const std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "UTC-3", 1);  // three hours east of UTC, no summer time
  // Makes the C library take up the new TZ before any local time is computed.
  tzset();
  const Time time = UTCTime(2024, 3, 5, 22, 8, 9, 7);
  // 22:08:09 plus three hours is 01:08:09 on the next day, so the date has to follow the zone as
  // well as the hour.
  EXPECT_EQ("2024-03-06 01:08:09", FormatLocalTime(time));
  EXPECT_EQ("2024-03-06 01:08:09.007", FormatLocalTimeMillis(time));
  EXPECT_EQ("01:08:09", FormatLocalTimeOfDay(time));
  if (old_tz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // The zone belongs to the whole process, so later tests need the old one back in force.
  tzset();
}

// 'd' stands for a digit, anything else for itself.
bool HasShape(const std::string& text, const std::string& shape) {
  // Equal lengths keep text[i] in range in the loop below.
  if (text.size() != shape.size())
    return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    // The cast matters because isdigit is undefined for negative char values.
    const bool ok = shape[i] == 'd'
                        ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                        : text[i] == shape[i];
    if (!ok)
      return false;
  }
  return true;
}

TEST(TimeFormatTest, NowHasTheShape) {
  const Time now = Time::Now();
  EXPECT_TRUE(HasShape(FormatLocalTimeMillis(now), "dddd-dd-dd dd:dd:dd.ddd"));
  EXPECT_TRUE(HasShape(FormatLocalTime(now), "dddd-dd-dd dd:dd:dd"));
  EXPECT_TRUE(HasShape(FormatUTCTimeOfDay(now), "dd:dd:dd UTC"));
}

TEST(MonotonicClockTest, MatchesTimeTicksInMilliseconds) {
  // The clock is read before and after the call with the same truncating division, so the value
  // must lie between the two whether or not a millisecond passes meanwhile.
  const int64_t before =
      (TimeTicks::Now() - TimeTicks()).InMicroseconds() / 1000;
  const int64_t now = NowMilliseconds();
  const int64_t after =
      (TimeTicks::Now() - TimeTicks()).InMicroseconds() / 1000;
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  EXPECT_GT(now, 0);
}

}  // namespace
}  // namespace base
