/*
 * Implements time arithmetic and conversions on 64-bit microsecond counts. The largest and
 * smallest counts stand for infinity, and the saturating helpers keep them infinite instead of
 * wrapping. Time counts from the FILETIME origin, so conversions to and from Unix-based formats
 * shift by kTimeTToMicrosecondsOffset. Calendar conversion in UTC uses plain day arithmetic, while
 * local time goes through mktime() and localtime_r(); both directions into Time explode the result
 * again to refuse dates that do not exist.
 */
#include "base/time.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "base/logging.h"

namespace base {

namespace time_internal {

int64_t SaturatedAdd(int64_t value, int64_t delta) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // An infinite value stays infinite whatever is added.
  if (value == kMax || value == kMin)
    return value;
  // Reached only for a finite value, so with two opposite infinities the first operand wins: kMax
  // + kMin is kMax.
  if (delta == kMax || delta == kMin)
    return delta;
  int64_t result;
  // A sum overflows only when both operands have the same sign, so the sign of delta tells which
  // end was passed: (kMax - 1) + 5 gives kMax.
  if (__builtin_add_overflow(value, delta, &result))
    return delta > 0 ? kMax : kMin;
  return result;
}

// An infinite delta flips the sign of the result: 5 - kMax is kMin. An infinite value is tested
// first, so kMax - kMax stays kMax.
int64_t SaturatedSub(int64_t value, int64_t delta) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (value == kMax || value == kMin)
    return value;
  if (delta == kMax)
    return kMin;
  if (delta == kMin)
    return kMax;
  int64_t result;
  if (__builtin_sub_overflow(value, delta, &result))
    return delta < 0 ? kMax : kMin;
  return result;
}

}  // namespace time_internal

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Turns NaN into zero and drops the fraction toward zero, so 1.9 becomes 1 and -1.9 becomes -1.
// The range is tested before the cast because casting a double that does not fit is undefined.
// kMax rounds up to 2^63 as a double, which itself does not fit, hence >= and not >.
TimeDelta FromDouble(double value) {
  if (std::isnan(value))
    return TimeDelta();
  if (value >= static_cast<double>(kMax))
    return TimeDelta::Max();
  if (value <= static_cast<double>(kMin))
    return TimeDelta::Min();
  return TimeDelta::FromMicroseconds(static_cast<int64_t>(value));
}

// Rounds toward negative infinity, where plain division rounds toward zero: -1 / 1000 is 0 with
// remainder -1, and the differing signs lower it to -1. Times before 1970 depend on this to land
// in the earlier second or day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0)))
    --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. 1970-01-01 becomes year 1969.
  y -= m <= 2;
  // An era is 400 years or 146097 days. Subtracting 399 first makes the division round down for
  // negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year. For January 1st the month index is 10, giving (1530 + 2) / 5 =
  // 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil(): day 0 gives era 4, day 135080 of the era, year 369 and day 306
// of that year, which is 1970-01-01.
void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on
  // the last day of a leap year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

// Leaves out day_of_week, so a caller's wrong weekday does not make a date fail.
bool SameFields(const Time::Exploded& a, const Time::Exploded& b) {
  return a.year == b.year && a.month == b.month &&
         a.day_of_month == b.day_of_month && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second &&
         a.millisecond == b.millisecond;
}

}  // namespace

// TimeDelta ------------------------------------------------------------------

TimeDelta TimeDelta::FromSecondsD(double secs) {
  return FromDouble(secs * kMicrosecondsPerSecond);
}

TimeDelta TimeDelta::FromMillisecondsD(double ms) {
  return FromDouble(ms * kMicrosecondsPerMillisecond);
}

TimeDelta TimeDelta::FromMicrosecondsD(double us) {
  return FromDouble(us);
}

TimeDelta TimeDelta::FromTimeSpec(const timespec& ts) {
  return FromSeconds(ts.tv_sec) + FromNanoseconds(ts.tv_nsec);
}

TimeDelta TimeDelta::magnitude() const {
  // kMin has no positive counterpart, so negating it would overflow.
  if (delta_ == kMin)
    return Max();
  return TimeDelta(delta_ < 0 ? -delta_ : delta_);
}

timespec TimeDelta::ToTimeSpec() const {
  int64_t us = delta_;
  // Negative durations become zero.
  if (us < 0)
    us = 0;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(us / kMicrosecondsPerSecond);
  ts.tv_nsec = static_cast<long>((us % kMicrosecondsPerSecond) * 1000);
  return ts;
}

// The conversions keep Max()/Min() infinite: the largest/smallest value of
// the result type (or +-infinity for doubles).
int TimeDelta::InDays() const {
  return InUnitsAsInt(kMicrosecondsPerDay);
}

int TimeDelta::InHours() const {
  return InUnitsAsInt(kMicrosecondsPerHour);
}

int TimeDelta::InMinutes() const {
  return InUnitsAsInt(kMicrosecondsPerMinute);
}

double TimeDelta::InSecondsF() const {
  return InUnitsAsDouble(kMicrosecondsPerSecond);
}

int64_t TimeDelta::InSeconds() const {
  return InUnits(kMicrosecondsPerSecond);
}

double TimeDelta::InMillisecondsF() const {
  return InUnitsAsDouble(kMicrosecondsPerMillisecond);
}

int64_t TimeDelta::InMilliseconds() const {
  return InUnits(kMicrosecondsPerMillisecond);
}

int64_t TimeDelta::InMillisecondsRoundedUp() const {
  int64_t result = InUnits(kMicrosecondsPerMillisecond);
  // Only positive values need the extra step: 1500 us gives 2, while -1500 us is already rounded
  // up to -1 by the division. Max() is left out because adding one would overflow.
  if (!is_max() && delta_ > 0 && delta_ % kMicrosecondsPerMillisecond != 0)
    ++result;
  return result;
}

double TimeDelta::InMicrosecondsF() const {
  return InUnitsAsDouble(1);
}

int TimeDelta::InUnitsAsInt(int64_t unit) const {
  if (is_max())
    return std::numeric_limits<int>::max();
  if (is_min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(delta_ / unit);
}

int64_t TimeDelta::InUnits(int64_t unit) const {
  if (is_max() || is_min())
    return delta_;
  return delta_ / unit;
}

double TimeDelta::InUnitsAsDouble(int64_t unit) const {
  if (is_max())
    return std::numeric_limits<double>::infinity();
  if (is_min())
    return -std::numeric_limits<double>::infinity();
  return static_cast<double>(delta_) / unit;
}

int64_t TimeDelta::InNanoseconds() const {
  if (is_max() || is_min())
    return delta_;
  int64_t ns;
  // Finite values beyond roughly 292 years do not fit in nanoseconds and saturate by sign.
  if (__builtin_mul_overflow(delta_, int64_t{1000}, &ns))
    return delta_ > 0 ? kMax : kMin;
  return ns;
}

TimeDelta TimeDelta::operator*(int64_t a) const {
  // Tested before the infinities, so an infinite delta times zero is zero.
  if (a == 0)
    return TimeDelta();
  if (is_max() || is_min())
    return (a > 0) ? *this : -*this;
  int64_t result;
  if (__builtin_mul_overflow(delta_, a, &result))
    return ((delta_ < 0) != (a < 0)) ? Min() : Max();
  return TimeDelta(result);
}

TimeDelta TimeDelta::operator/(int64_t a) const {
  // Dividing by zero gives an infinity with the sign of the dividend; zero itself gives Max().
  if (a == 0)
    return delta_ >= 0 ? Max() : Min();
  // The quotient of this pair does not fit in 64 bits.
  if (delta_ == kMin && a == -1)
    return Max();
  if (is_max() || is_min())
    return (a > 0) ? *this : -*this;
  return TimeDelta(delta_ / a);
}

std::ostream& operator<<(std::ostream& os, TimeDelta delta) {
  return os << delta.InSecondsF() << " s";
}

// TimeTicks ------------------------------------------------------------------

TimeTicks TimeTicks::Now() {
  timespec ts;
  // The monotonic clock does not jump when the wall clock is set, unlike the one Time::Now()
  // reads.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return FromTimeSpec(ts);
}

TimeTicks TimeTicks::FromTimeSpec(const timespec& ts) {
  return TimeTicks(static_cast<int64_t>(ts.tv_sec) *
                       TimeDelta::kMicrosecondsPerSecond +
                   ts.tv_nsec / 1000);
}

std::ostream& operator<<(std::ostream& os, TimeTicks ticks) {
  return os << ticks.since_origin() << " bogo-microseconds";
}

// Time -----------------------------------------------------------------------

bool Time::Exploded::HasValidValues() const {
  // A range check only: it accepts day 31 in any month and second 60. FromUTCExploded() later
  // refuses these where they do not survive the round trip, as second 60 comes back as second 0 of
  // the next minute.
  return month >= 1 && month <= 12 && day_of_week >= 0 && day_of_week <= 6 &&
         day_of_month >= 1 && day_of_month <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 60 &&
         millisecond >= 0 && millisecond <= 999;
}

Time Time::Now() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return FromTimeSpec(ts);
}

Time Time::FromTimeT(time_t tt) {
  // Zero stands for the null Time here, not for 1970-01-01, matching ToTimeT(), which gives 0 for
  // null.
  if (tt == 0)
    return Time();
  if (tt == std::numeric_limits<time_t>::max())
    return Max();
  return Time(kTimeTToMicrosecondsOffset) + TimeDelta::FromSeconds(tt);
}

time_t Time::ToTimeT() const {
  if (is_null())
    return 0;
  if (is_max())
    return std::numeric_limits<time_t>::max();
  // Below this bound, subtracting the offset would leave the 64-bit range.
  if (us_ < std::numeric_limits<int64_t>::min() + kTimeTToMicrosecondsOffset)
    return std::numeric_limits<time_t>::min();
  // Floors, so half a second before 1970 gives -1 and not 0.
  return static_cast<time_t>(
      FloorDiv(time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset),
               TimeDelta::kMicrosecondsPerSecond));
}

Time Time::FromDoubleT(double dt) {
  if (dt == 0 || std::isnan(dt))
    return Time();
  return Time(kTimeTToMicrosecondsOffset) + TimeDelta::FromSecondsD(dt);
}

double Time::ToDoubleT() const {
  if (is_null())
    return 0;
  if (is_max())
    return std::numeric_limits<double>::infinity();
  return static_cast<double>(
             time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset)) /
         TimeDelta::kMicrosecondsPerSecond;
}

Time Time::FromJavaTime(int64_t ms_since_epoch) {
  // Zero gives UnixEpoch() here, unlike in FromTimeT(), so a null Time sent through ToJavaTime()
  // and back is no longer null.
  return UnixEpoch() + TimeDelta::FromMilliseconds(ms_since_epoch);
}

int64_t Time::ToJavaTime() const {
  if (is_null())
    return 0;
  if (is_max())
    return kMax;
  return FloorDiv(time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset),
                  TimeDelta::kMicrosecondsPerMillisecond);
}

Time Time::FromJsTime(double ms_since_epoch) {
  return UnixEpoch() + TimeDelta::FromMillisecondsD(ms_since_epoch);
}

double Time::ToJsTime() const {
  if (is_null())
    return 0;
  if (is_max())
    return std::numeric_limits<double>::infinity();
  return static_cast<double>(
             time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset)) /
         TimeDelta::kMicrosecondsPerMillisecond;
}

Time Time::FromTimeVal(const timeval& t) {
  if (t.tv_sec == 0 && t.tv_usec == 0)
    return Time();
  return UnixEpoch() + TimeDelta::FromSeconds(t.tv_sec) +
         TimeDelta::FromMicroseconds(t.tv_usec);
}

timeval Time::ToTimeVal() const {
  timeval result;
  if (is_null()) {
    result.tv_sec = 0;
    result.tv_usec = 0;
    return result;
  }
  const int64_t us =
      time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset);
  result.tv_sec =
      static_cast<time_t>(FloorDiv(us, TimeDelta::kMicrosecondsPerSecond));
  // The floored remainder: multiplying the seconds back overflows at the
  // range's far end.
  const int64_t rest = us % TimeDelta::kMicrosecondsPerSecond;
  // tv_usec must not be negative: for us = -1 the seconds floor to -1 and the rest becomes 999999,
  // which adds up to -1 again.
  result.tv_usec = static_cast<suseconds_t>(
      rest < 0 ? rest + TimeDelta::kMicrosecondsPerSecond : rest);
  return result;
}

Time Time::FromTimeSpec(const timespec& ts) {
  return UnixEpoch() + TimeDelta::FromTimeSpec(ts);
}

Time Time::FromFileTime(uint64_t filetime) {
  if (filetime == 0)
    return Time();
  if (filetime / 10 > static_cast<uint64_t>(kMax))
    return Max();
  // FILETIME counts units of 100 ns, ten to a microsecond; a remainder is dropped, so 25 becomes
  // 2.
  return Time(static_cast<int64_t>(filetime / 10));
}

uint64_t Time::ToFileTime() const {
  // The result is unsigned, so times before the origin give 0, as null does.
  if (us_ <= 0)
    return 0;
  if (is_max() || us_ > kMax / 10)
    return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(us_) * 10;
}

// The output is reset first, so a refused date leaves a null Time behind.
bool Time::FromUTCExploded(const Exploded& exploded, Time* time) {
  *time = Time();
  if (!exploded.HasValidValues())
    return false;
  const int64_t days =
      DaysFromCivil(exploded.year, exploded.month, exploded.day_of_month);
  const int64_t secs =
      ((days * 24 + exploded.hour) * 60 + exploded.minute) * 60 +
      exploded.second;
  const Time candidate = UnixEpoch() + TimeDelta::FromSeconds(secs) +
                         TimeDelta::FromMilliseconds(exploded.millisecond);
  // Dates like February 30th come back as another day: refuse them.
  Exploded check;
  candidate.UTCExplode(&check);
  // February 30th 2023 comes back as March 2nd, so the month and day differ.
  if (!SameFields(exploded, check))
    return false;
  *time = candidate;
  return true;
}

bool Time::FromLocalExploded(const Exploded& exploded, Time* time) {
  *time = Time();
  if (!exploded.HasValidValues())
    return false;
  tm t = {};
  t.tm_sec = exploded.second;
  t.tm_min = exploded.minute;
  t.tm_hour = exploded.hour;
  t.tm_mday = exploded.day_of_month;
  // The tm struct counts months from 0 and years from 1900.
  t.tm_mon = exploded.month - 1;
  t.tm_year = exploded.year - 1900;
  // A negative value makes mktime() work out whether daylight saving applies.
  t.tm_isdst = -1;
  // mktime() returns -1 on failure but also for the second before 1970, so a cleared errno is
  // needed to tell them apart.
  errno = 0;
  const time_t secs = mktime(&t);
  if (secs == static_cast<time_t>(-1) && errno != 0)
    return false;
  const Time candidate = UnixEpoch() + TimeDelta::FromSeconds(secs) +
                         TimeDelta::FromMilliseconds(exploded.millisecond);
  Exploded check;
  candidate.LocalExplode(&check);
  // mktime() shifts a local time skipped by a clock change to another one, which shows up here as
  // a difference.
  if (!SameFields(exploded, check))
    return false;
  *time = candidate;
  return true;
}

// Each step floors, so the remainders are never negative: us = -1 gives ms -1, second -1 and day
// -1, with 86399 seconds into that day, which is 1969-12-31 23:59:59.999.
void Time::UTCExplode(Exploded* exploded) const {
  const int64_t us =
      time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset);
  const int64_t ms = FloorDiv(us, TimeDelta::kMicrosecondsPerMillisecond);
  const int64_t secs = FloorDiv(ms, 1000);
  // Can be negative. The weekday formula below adds 11 to keep its operand positive: day -1 gives
  // (-1 + 11) % 7 = 3, a Wednesday.
  const int64_t days = FloorDiv(secs, 86400);
  const int64_t sec_of_day = secs - days * 86400;
  int64_t year;
  CivilFromDays(days, &year, &exploded->month, &exploded->day_of_month);
  exploded->year = static_cast<int>(year);
  // 1970-01-01 was a Thursday.
  exploded->day_of_week = static_cast<int>(((days % 7) + 11) % 7);
  exploded->hour = static_cast<int>(sec_of_day / 3600);
  exploded->minute = static_cast<int>((sec_of_day % 3600) / 60);
  exploded->second = static_cast<int>(sec_of_day % 60);
  exploded->millisecond = static_cast<int>(ms - secs * 1000);
}

void Time::LocalExplode(Exploded* exploded) const {
  const int64_t us =
      time_internal::SaturatedSub(us_, kTimeTToMicrosecondsOffset);
  const int64_t ms = FloorDiv(us, TimeDelta::kMicrosecondsPerMillisecond);
  const time_t secs = static_cast<time_t>(FloorDiv(ms, 1000));
  tm t = {};
  if (!localtime_r(&secs, &t)) {
    // Falls back to UTC fields, so the output is filled in even when the local conversion fails.
    UTCExplode(exploded);
    return;
  }
  exploded->year = t.tm_year + 1900;
  exploded->month = t.tm_mon + 1;
  exploded->day_of_week = t.tm_wday;
  exploded->day_of_month = t.tm_mday;
  exploded->hour = t.tm_hour;
  exploded->minute = t.tm_min;
  exploded->second = t.tm_sec;
  exploded->millisecond = static_cast<int>(ms - int64_t{secs} * 1000);
}

Time Time::LocalMidnight() const {
  Exploded exploded;
  LocalExplode(&exploded);
  exploded.hour = 0;
  exploded.minute = 0;
  exploded.second = 0;
  exploded.millisecond = 0;
  Time out;
  if (FromLocalExploded(exploded, &out))
    return out;
  // Midnight may not exist on a daylight-saving day: take the first valid
  // hour.
  exploded.hour = 1;
  // If this hour is refused too, out is the null Time.
  FromLocalExploded(exploded, &out);
  return out;
}

std::ostream& operator<<(std::ostream& os, Time time) {
  Time::Exploded e;
  time.UTCExplode(&e);
  char buf[64];
  // Printed in UTC, so the text does not depend on the local time zone.
  snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", e.year,
           e.month, e.day_of_month, e.hour, e.minute, e.second, e.millisecond);
  return os << buf;
}

}  // namespace base
