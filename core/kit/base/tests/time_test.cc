/*
 * Checks durations, tick counts and absolute times against fixed numbers, then checks the clocks
 * that supply them. The epoch test pins the stored value, microseconds since 1601, and the
 * conversion tests build on it by going out to another form and back. Most cases are literals or
 * tables and need no clock; those that read the system clock allow some slack. The local-time test
 * changes the process-wide time zone and must undo that before it ends, since later tests in the
 * same process would see it.
 */
#include "base/time.h"

#include <cstdlib>
#include <limits>

#include "base/default_clock.h"
#include "base/default_tick_clock.h"
#include "base/simple_test_clock.h"
#include "base/simple_test_tick_clock.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Rounding depends on the getter. The plain ones truncate toward zero and the rounded-up one goes
// toward positive infinity, so 3200 us reads as 3 ms or 4 ms. For -1500 us both give -1, because
// -1 is the truncation as well as the ceiling of -1.5.
TEST(TimeDeltaTest, Conversions) {
  struct Case {
    TimeDelta delta;
    int64_t us;
    int64_t ms;
    int64_t ms_rounded_up;
    int64_t seconds;
  } cases[] = {
      {TimeDelta::FromMicroseconds(0), 0, 0, 0, 0},
      {TimeDelta::FromMicroseconds(1), 1, 0, 1, 0},
      {TimeDelta::FromMicroseconds(999), 999, 0, 1, 0},
      {TimeDelta::FromMilliseconds(1), 1000, 1, 1, 0},
      {TimeDelta::FromMicroseconds(1001), 1001, 1, 2, 0},
      {TimeDelta::FromMicroseconds(3200), 3200, 3, 4, 0},
      {TimeDelta::FromSeconds(2), 2000000, 2000, 2000, 2},
      {TimeDelta::FromMinutes(1), 60000000, 60000, 60000, 60},
      {TimeDelta::FromHours(1), 3600000000, 3600000, 3600000, 3600},
      {TimeDelta::FromDays(1), 86400000000, 86400000, 86400000, 86400},
      {TimeDelta::FromMicroseconds(-1500), -1500, -1, -1, 0},
      {TimeDelta::FromSecondsD(1.5), 1500000, 1500, 1500, 1},
      {TimeDelta::FromMillisecondsD(0.2), 200, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message; no two rows share a microsecond value.
    SCOPED_TRACE(c.us);
    EXPECT_EQ(c.us, c.delta.InMicroseconds());
    EXPECT_EQ(c.ms, c.delta.InMilliseconds());
    EXPECT_EQ(c.ms_rounded_up, c.delta.InMillisecondsRoundedUp());
    EXPECT_EQ(c.seconds, c.delta.InSeconds());
    EXPECT_DOUBLE_EQ(c.us / 1e6, c.delta.InSecondsF());
  }
  EXPECT_EQ(36, TimeDelta::FromHours(36).InHours());
  // 36 hours is a day and a half, and the half is dropped.
  EXPECT_EQ(1, TimeDelta::FromHours(36).InDays());
  EXPECT_EQ(1500000000, TimeDelta::FromSecondsD(1.5).InNanoseconds());
}

// The two extreme values behave as infinities: adding or subtracting a finite amount leaves them
// unchanged. Finite sums and products that leave the 64-bit range land on them instead of wrapping
// round.
TEST(TimeDeltaTest, SaturatesAndKeepsInfinity) {
  const TimeDelta max = TimeDelta::Max();
  EXPECT_TRUE((max + TimeDelta::FromSeconds(1)).is_max());
  EXPECT_TRUE((max - TimeDelta::FromSeconds(1)).is_max());
  // The exact sum would be four past the largest int64_t, so it clamps to the maximum.
  EXPECT_TRUE(
      (TimeDelta::FromMicroseconds(std::numeric_limits<int64_t>::max() - 1) +
       TimeDelta::FromMicroseconds(5))
          .is_max());
  EXPECT_TRUE((TimeDelta::Min() - TimeDelta::FromSeconds(1)).is_min());
  EXPECT_TRUE(
      (TimeDelta::FromDays(1) * std::numeric_limits<int64_t>::max()).is_max());
  EXPECT_TRUE(
      TimeDelta::FromSeconds(std::numeric_limits<int64_t>::max()).is_max());
  EXPECT_TRUE((-TimeDelta::Min()).is_max());
  // Infinity is not divided by 1000. The integer getters pass the largest int64_t through, and the
  // floating-point one returns a real infinity, so a caller can still recognise it in any of these
  // units.
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), max.InMilliseconds());
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), max.InMillisecondsRoundedUp());
  EXPECT_EQ(std::numeric_limits<double>::infinity(), max.InSecondsF());
  // Converting a double that doesn't fit into int64_t is undefined in C++, so the range check has
  // to come before the cast.
  EXPECT_TRUE(TimeDelta::FromSecondsD(1e300).is_max());
  EXPECT_TRUE((TimeTicks() + max).is_max());
}

TEST(TimeDeltaTest, Arithmetic) {
  const TimeDelta a = TimeDelta::FromMilliseconds(1500);
  EXPECT_EQ(TimeDelta::FromMilliseconds(3000), a * 2);
  EXPECT_EQ(TimeDelta::FromMilliseconds(500), a / 3);
  // Dividing by a number gives a duration, but dividing by a duration gives a plain count: 1500 /
  // 500 = 3. The remainder below is again a duration, 1500 mod 1000 = 500 ms.
  EXPECT_EQ(3, a / TimeDelta::FromMilliseconds(500));
  EXPECT_EQ(TimeDelta::FromMilliseconds(500), a % TimeDelta::FromSeconds(1));
  EXPECT_EQ(TimeDelta::FromMilliseconds(1500), (-a).magnitude());
  EXPECT_LT(TimeDelta::FromMilliseconds(1), a);
  // 1500 ms splits into 1 whole second and 500,000,000 ns, as tv_nsec holds just the part below
  // one second.
  const timespec ts = a.ToTimeSpec();
  EXPECT_EQ(1, ts.tv_sec);
  EXPECT_EQ(500000000, ts.tv_nsec);
  EXPECT_EQ(a, TimeDelta::FromTimeSpec(ts));
}

TEST(TimeTicksTest, MonotonicAndNotNull) {
  const TimeTicks first = TimeTicks::Now();
  const TimeTicks second = TimeTicks::Now();
  EXPECT_FALSE(first.is_null());
  // Equality is allowed because two quick readings can fall on the same tick.
  EXPECT_GE(second, first);
  EXPECT_EQ(TimeDelta::FromSeconds(1),
            (first + TimeDelta::FromSeconds(1)) - first);
}

// Microseconds since 1601-01-01 UTC, as the Windows build stores them.
TEST(TimeTest, WindowsEpochValues) {
  // 1970 lies 134,774 days after 1601; times 86,400 seconds and 1,000,000 this is the stored
  // number.
  EXPECT_EQ(INT64_C(11644473600000000), Time::UnixEpoch().ToInternalValue());
  EXPECT_EQ(INT64_C(11644473601000000), Time::FromTimeT(1).ToInternalValue());
  // 2000-01-01 00:00:00 UTC is time_t 946684800.
  EXPECT_EQ(INT64_C(12591158400000000),
            Time::FromTimeT(946684800).ToInternalValue());
  // The way back subtracts the epoch distance: 12,591,158,400 - 11,644,473,600 = 946,684,800
  // seconds.
  EXPECT_EQ(946684800,
            Time::FromInternalValue(INT64_C(12591158400000000)).ToTimeT());
  // FILETIME counts 100 ns.
  EXPECT_EQ(UINT64_C(125911584000000000),
            Time::FromTimeT(946684800).ToFileTime());
  EXPECT_EQ(Time::FromTimeT(946684800),
            Time::FromFileTime(UINT64_C(125911584000000000)));
  Time::Exploded epoch;
  // One microsecond after the stored epoch is still inside its first day. Weekdays count from
  // Sunday as 0, so Monday is 1.
  Time::FromInternalValue(1).UTCExplode(&epoch);
  EXPECT_EQ(1601, epoch.year);
  EXPECT_EQ(1, epoch.month);
  EXPECT_EQ(1, epoch.day_of_month);
  EXPECT_EQ(1, epoch.day_of_week);  // 1601-01-01 was a Monday.
}

// Stored and received times reach these conversions unchecked, so the far
// ends of the range must saturate instead of overflowing.
TEST(TimeTest, TheEarliestTimeConvertsWithoutOverflow) {
  // This is about 292,277 years before 1601, which puts the year near -290,676. The bounds below
  // are loose on purpose of the range, not exact values.
  const Time earliest =
      Time::FromInternalValue(std::numeric_limits<int64_t>::min() + 1);
  Time::Exploded utc;
  earliest.UTCExplode(&utc);
  EXPECT_LT(utc.year, -290000);
  // In C++ the remainder of a negative number is negative, so calendar arithmetic this far back
  // must still bring the month into 1 to 12.
  EXPECT_GE(utc.month, 1);
  EXPECT_LE(utc.month, 12);
  Time::Exploded local;
  earliest.LocalExplode(&local);
  EXPECT_LT(local.year, -290000);
  // Moving the origin from 1601 to 1970 subtracts another 11,644,473,600,000,000 us, which no
  // longer fits in int64_t at this end. The result does fit once expressed in milliseconds, at
  // about -9.24e15.
  EXPECT_LT(earliest.ToJavaTime(), INT64_C(-9000000000000000));
  EXPECT_LT(earliest.ToTimeVal().tv_sec, INT64_C(-9000000000000));
  EXPECT_LT(earliest.ToDoubleT(), -9.0e12);
  EXPECT_LT(earliest.ToJsTime(), -9.0e15);
}

// Zero in time_t or double form stands for the null time and null converts back to zero, so an
// unset time survives the trip. This holds even though UnixEpoch() itself has a nonzero stored
// value.
TEST(TimeTest, NullAndUnixConversions) {
  EXPECT_TRUE(Time::FromTimeT(0).is_null());
  EXPECT_EQ(0, Time().ToTimeT());
  EXPECT_EQ(0, Time().ToJavaTime());
  EXPECT_TRUE(Time::FromDoubleT(0).is_null());
  EXPECT_EQ(1234567890123, Time::FromJavaTime(1234567890123).ToJavaTime());
  EXPECT_DOUBLE_EQ(1234567890.5, Time::FromDoubleT(1234567890.5).ToDoubleT());
  EXPECT_DOUBLE_EQ(1.5e12, Time::FromJsTime(1.5e12).ToJsTime());
  const Time t = Time::FromJavaTime(1234567890123);
  const timeval tv = t.ToTimeVal();
  // 1234567890123 ms is 1234567890 s plus 123 ms, and the rest is given in microseconds.
  EXPECT_EQ(1234567890, tv.tv_sec);
  EXPECT_EQ(123000, tv.tv_usec);
  EXPECT_EQ(t, Time::FromTimeVal(tv));
  // Before 1970, seconds round toward the past.
  EXPECT_EQ(-1, Time::FromJavaTime(-1).ToTimeT());
  // In milliseconds the value is exact. As seconds it is -0.001, which the check above expects to
  // floor to -1 where truncation would give 0.
  EXPECT_EQ(-1, Time::FromJavaTime(-1).ToJavaTime());
  const Time now = Time::Now();
  // The two clocks are read at different moments and may straddle a second, so a few seconds of
  // difference are accepted.
  EXPECT_LT(std::llabs(now.ToTimeT() - time(nullptr)), 5);
}

TEST(TimeTest, UTCExplodeRoundTrip) {
  // The fields run year, month, weekday, day, hour, minute, second, millisecond. Months start at 1
  // and weekdays at 0 for Sunday, so Friday 2009-02-13 has weekday 5.
  struct Case {
    // Negative values lie before 1970: -1 is the last millisecond of 1969, which makes every
    // smaller field borrow from the year.
    int64_t java_ms;
    Time::Exploded exploded;
  } cases[] = {
      {0, {1970, 1, 4, 1, 0, 0, 0, 0}},
      {951782400000, {2000, 2, 2, 29, 0, 0, 0, 0}},  // Leap day.
      {1234567890123, {2009, 2, 5, 13, 23, 31, 30, 123}},
      {-1, {1969, 12, 3, 31, 23, 59, 59, 999}},
      {4102444799999, {2099, 12, 4, 31, 23, 59, 59, 999}},
      {-11644473600000, {1601, 1, 1, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.java_ms);
    const Time time = Time::FromJavaTime(c.java_ms);
    Time::Exploded e;
    time.UTCExplode(&e);
    EXPECT_EQ(c.exploded.year, e.year);
    EXPECT_EQ(c.exploded.month, e.month);
    EXPECT_EQ(c.exploded.day_of_week, e.day_of_week);
    EXPECT_EQ(c.exploded.day_of_month, e.day_of_month);
    EXPECT_EQ(c.exploded.hour, e.hour);
    EXPECT_EQ(c.exploded.minute, e.minute);
    EXPECT_EQ(c.exploded.second, e.second);
    EXPECT_EQ(c.exploded.millisecond, e.millisecond);
    Time back;
    // Builds from the row's literal fields and not from the exploded result, so an error that
    // cancels out in both directions would still show.
    ASSERT_TRUE(Time::FromUTCExploded(c.exploded, &back));
    EXPECT_EQ(time, back);
  }
}

// Each row has one field out of range, and the weekday is simply left at 0. February 30 fails even
// in the leap year 2000.
TEST(TimeTest, FromExplodedRejectsBadDates) {
  const Time::Exploded bad[] = {
      {2001, 2, 0, 29, 0, 0, 0, 0},  // Not a leap year.
      {2000, 2, 0, 30, 0, 0, 0, 0},   {2000, 13, 0, 1, 0, 0, 0, 0},
      {2000, 0, 0, 1, 0, 0, 0, 0},    {2000, 4, 0, 31, 0, 0, 0, 0},
      {2000, 1, 0, 1, 24, 0, 0, 0},   {2000, 1, 0, 1, 0, 60, 0, 0},
      {2000, 1, 0, 1, 0, 0, 0, 1000}, {2000, 1, 0, 1, 0, 0, 0, -1},
  };
  for (const Time::Exploded& e : bad) {
    SCOPED_TRACE(testing::Message() << e.year << "-" << e.month << "-"
                                    << e.day_of_month << " " << e.hour);
    // Starts non-null, so the null check below proves that the failed call cleared it.
    Time out = Time::Now();
    EXPECT_FALSE(Time::FromUTCExploded(e, &out));
    EXPECT_TRUE(out.is_null());
    // The C library's mktime turns February 30 into March 1 instead of failing, so a local
    // conversion built on it has to notice the changed fields.
    EXPECT_FALSE(Time::FromLocalExploded(e, &out));
  }
}

TEST(TimeTest, LocalExplodeRoundTrip) {
  setenv("TZ", "Asia/Shanghai", 1);
  // The C library rereads TZ here; setting the variable alone need not change the zone in use.
  tzset();
  const Time time = Time::FromJavaTime(1234567890123);
  Time::Exploded e;
  time.LocalExplode(&e);
  // UTC+8 without daylight saving.
  EXPECT_EQ(2009, e.year);
  EXPECT_EQ(2, e.month);
  // 23:31 UTC on the 13th plus 8 hours is 07:31 on the 14th, so the day changes as well as the
  // hour.
  EXPECT_EQ(14, e.day_of_month);
  EXPECT_EQ(7, e.hour);
  EXPECT_EQ(31, e.minute);
  EXPECT_EQ(123, e.millisecond);
  Time back;
  ASSERT_TRUE(Time::FromLocalExploded(e, &back));
  EXPECT_EQ(time, back);
  Time::Exploded midnight;
  // Local midnight is 16:00 UTC on the previous day. Cutting at UTC midnight instead would show
  // hour 8 here.
  time.LocalMidnight().LocalExplode(&midnight);
  EXPECT_EQ(14, midnight.day_of_month);
  EXPECT_EQ(0, midnight.hour);
  EXPECT_EQ(0, midnight.millisecond);
  unsetenv("TZ");
  tzset();
}

TEST(ClockTest, TestClocksMoveOnlyWhenTold) {
  SimpleTestTickClock ticks;
  const TimeTicks start = ticks.NowTicks();
  EXPECT_FALSE(start.is_null());
  ticks.Advance(TimeDelta::FromMilliseconds(250));
  EXPECT_EQ(TimeDelta::FromMilliseconds(250), ticks.NowTicks() - start);
  // The death test runs its statement in a child process, so this clock keeps its value; the text
  // must match what the child prints to stderr.
  EXPECT_DEATH(ticks.Advance(TimeDelta::FromMicroseconds(-1)), "go back");

  SimpleTestClock clock;
  EXPECT_TRUE(clock.Now().is_null());
  // The wall clock starts null, so it gets a known time first; 10 seconds past the Unix epoch is
  // then time_t 10.
  clock.SetNow(Time::UnixEpoch());
  clock.Advance(TimeDelta::FromSeconds(10));
  EXPECT_EQ(10, clock.Now().ToTimeT());

  // Read before the direct call, so on a monotonic clock it can't be the later one.
  const TimeTicks real = DefaultTickClock::GetInstance()->NowTicks();
  EXPECT_LE(real, TimeTicks::Now());
  EXPECT_LT(
      std::llabs(DefaultClock::GetInstance()->Now().ToTimeT() - time(nullptr)),
      5);
}

}  // namespace
}  // namespace base
