// Time values: TimeDelta (a signed span), TimeTicks (a monotonic point, for
// measuring and scheduling) and Time (wall-clock time).
//
// All three count microseconds in a signed 64-bit integer. Time counts from
// 1601-01-01 00:00:00 UTC (the Windows epoch), so ToInternalValue() gives the
// same numbers the Windows build stored; TimeTicks counts from an unspecified
// origin (CLOCK_MONOTONIC). Arithmetic saturates at TimeDelta::Max()/Min(),
// which read as "infinite" in every conversion.
#ifndef BASE_TIME_H_
#define BASE_TIME_H_

#include <sys/time.h>
#include <time.h>

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace base {

class Time;
class TimeTicks;

namespace time_internal {

// Adds with saturation at the int64 limits (the limits themselves stick).
int64_t SaturatedAdd(int64_t value, int64_t delta);
int64_t SaturatedSub(int64_t value, int64_t delta);

}  // namespace time_internal

class TimeDelta {
 public:
  constexpr TimeDelta() = default;

  static constexpr TimeDelta FromDays(int64_t days) {
    return FromProduct(days, kMicrosecondsPerDay);
  }
  static constexpr TimeDelta FromHours(int64_t hours) {
    return FromProduct(hours, kMicrosecondsPerHour);
  }
  static constexpr TimeDelta FromMinutes(int64_t minutes) {
    return FromProduct(minutes, kMicrosecondsPerMinute);
  }
  static constexpr TimeDelta FromSeconds(int64_t secs) {
    return FromProduct(secs, kMicrosecondsPerSecond);
  }
  static constexpr TimeDelta FromMilliseconds(int64_t ms) {
    return FromProduct(ms, kMicrosecondsPerMillisecond);
  }
  static constexpr TimeDelta FromMicroseconds(int64_t us) {
    return TimeDelta(us);
  }
  static constexpr TimeDelta FromNanoseconds(int64_t ns) {
    return TimeDelta(ns / 1000);
  }
  static TimeDelta FromSecondsD(double secs);
  static TimeDelta FromMillisecondsD(double ms);
  static TimeDelta FromMicrosecondsD(double us);
  static constexpr TimeDelta FromInternalValue(int64_t delta) {
    return TimeDelta(delta);
  }
  static TimeDelta FromTimeSpec(const timespec& ts);

  static constexpr TimeDelta Max() {
    return TimeDelta(std::numeric_limits<int64_t>::max());
  }
  static constexpr TimeDelta Min() {
    return TimeDelta(std::numeric_limits<int64_t>::min());
  }

  constexpr int64_t ToInternalValue() const { return delta_; }
  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_max() const { return *this == Max(); }
  constexpr bool is_min() const { return *this == Min(); }
  TimeDelta magnitude() const;
  timespec ToTimeSpec() const;

  int InDays() const;
  int InHours() const;
  int InMinutes() const;
  double InSecondsF() const;
  int64_t InSeconds() const;
  double InMillisecondsF() const;
  int64_t InMilliseconds() const;
  int64_t InMillisecondsRoundedUp() const;
  int64_t InMicroseconds() const { return delta_; }
  double InMicrosecondsF() const;
  int64_t InNanoseconds() const;

  TimeDelta operator+(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedAdd(delta_, other.delta_));
  }
  TimeDelta operator-(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedSub(delta_, other.delta_));
  }
  TimeDelta& operator+=(TimeDelta other) { return *this = *this + other; }
  TimeDelta& operator-=(TimeDelta other) { return *this = *this - other; }
  constexpr TimeDelta operator-() const {
    return delta_ == std::numeric_limits<int64_t>::min() ? Max()
                                                         : TimeDelta(-delta_);
  }

  // Products saturate; division by a TimeDelta gives the ratio.
  TimeDelta operator*(int64_t a) const;
  TimeDelta operator/(int64_t a) const;
  TimeDelta& operator*=(int64_t a) { return *this = *this * a; }
  TimeDelta& operator/=(int64_t a) { return *this = *this / a; }
  int64_t operator/(TimeDelta a) const { return delta_ / a.delta_; }
  TimeDelta operator%(TimeDelta a) const {
    return TimeDelta(delta_ % a.delta_);
  }

  constexpr bool operator==(TimeDelta other) const {
    return delta_ == other.delta_;
  }
  constexpr auto operator<=>(const TimeDelta& other) const = default;

  static constexpr int64_t kMicrosecondsPerMillisecond = 1000;
  static constexpr int64_t kMicrosecondsPerSecond = 1000 * 1000;
  static constexpr int64_t kMicrosecondsPerMinute = kMicrosecondsPerSecond * 60;
  static constexpr int64_t kMicrosecondsPerHour = kMicrosecondsPerMinute * 60;
  static constexpr int64_t kMicrosecondsPerDay = kMicrosecondsPerHour * 24;

 private:
  friend class Time;
  friend class TimeTicks;

  constexpr explicit TimeDelta(int64_t delta_us) : delta_(delta_us) {}

  int InUnitsAsInt(int64_t unit) const;
  int64_t InUnits(int64_t unit) const;
  double InUnitsAsDouble(int64_t unit) const;

  static constexpr TimeDelta FromProduct(int64_t value, int64_t unit) {
    if (value > std::numeric_limits<int64_t>::max() / unit)
      return Max();
    if (value < std::numeric_limits<int64_t>::min() / unit)
      return Min();
    return TimeDelta(value * unit);
  }

  int64_t delta_ = 0;
};

inline TimeDelta operator*(int64_t a, TimeDelta td) {
  return td * a;
}

std::ostream& operator<<(std::ostream& os, TimeDelta delta);

// A point on the monotonic clock. The null value (0) means "not set".
class TimeTicks {
 public:
  constexpr TimeTicks() = default;

  static TimeTicks Now();
  static bool IsHighResolution() { return true; }
  static constexpr TimeTicks FromInternalValue(int64_t us) {
    return TimeTicks(us);
  }
  static constexpr TimeTicks Max() {
    return TimeTicks(std::numeric_limits<int64_t>::max());
  }
  // A value on the monotonic clock given as a timespec of CLOCK_MONOTONIC.
  static TimeTicks FromTimeSpec(const timespec& ts);

  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const { return *this == Max(); }
  constexpr int64_t ToInternalValue() const { return us_; }
  constexpr TimeDelta since_origin() const { return TimeDelta(us_); }

  TimeTicks operator+(TimeDelta d) const {
    return TimeTicks(time_internal::SaturatedAdd(us_, d.delta_));
  }
  TimeTicks operator-(TimeDelta d) const {
    return TimeTicks(time_internal::SaturatedSub(us_, d.delta_));
  }
  TimeDelta operator-(TimeTicks other) const {
    return TimeDelta(time_internal::SaturatedSub(us_, other.us_));
  }
  TimeTicks& operator+=(TimeDelta d) { return *this = *this + d; }
  TimeTicks& operator-=(TimeDelta d) { return *this = *this - d; }

  constexpr bool operator==(TimeTicks other) const { return us_ == other.us_; }
  constexpr auto operator<=>(const TimeTicks& other) const = default;

 private:
  constexpr explicit TimeTicks(int64_t us) : us_(us) {}
  int64_t us_ = 0;
};

std::ostream& operator<<(std::ostream& os, TimeTicks ticks);

// Wall-clock time, microseconds since 1601-01-01 00:00:00 UTC. The null
// value (0) means "not set".
class Time {
 public:
  // Microseconds between the Windows epoch (1601) and the Unix epoch (1970).
  static constexpr int64_t kTimeTToMicrosecondsOffset =
      INT64_C(11644473600000000);

  // A broken-down time. month is 1-12, day_of_week 0 (Sunday) to 6,
  // day_of_month 1-31.
  struct Exploded {
    int year = 0;
    int month = 0;
    int day_of_week = 0;
    int day_of_month = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Each field within its range (day_of_week is not checked against the
    // date; From*Exploded computes it).
    bool HasValidValues() const;
  };

  constexpr Time() = default;

  static Time Now();
  static Time NowFromSystemTime() { return Now(); }
  static constexpr Time FromInternalValue(int64_t us) { return Time(us); }
  static constexpr Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }
  static constexpr Time Max() {
    return Time(std::numeric_limits<int64_t>::max());
  }

  // time_t 0 maps to the null Time and back, as in the Windows build.
  static Time FromTimeT(time_t tt);
  time_t ToTimeT() const;
  // Seconds since the Unix epoch as a double; 0 maps to the null Time.
  static Time FromDoubleT(double dt);
  double ToDoubleT() const;
  // Milliseconds since the Unix epoch.
  static Time FromJavaTime(int64_t ms_since_epoch);
  int64_t ToJavaTime() const;
  static Time FromJsTime(double ms_since_epoch);
  double ToJsTime() const;
  static Time FromTimeVal(const timeval& t);
  timeval ToTimeVal() const;
  static Time FromTimeSpec(const timespec& ts);
  // FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
  static Time FromFileTime(uint64_t filetime);
  uint64_t ToFileTime() const;

  // Broken-down forms. The From* functions return false (and set *time to
  // the null Time) for values out of range or a date that does not exist.
  static bool FromUTCExploded(const Exploded& exploded, Time* time);
  static bool FromLocalExploded(const Exploded& exploded, Time* time);
  void UTCExplode(Exploded* exploded) const;
  void LocalExplode(Exploded* exploded) const;

  // Midnight of this day in local time.
  Time LocalMidnight() const;

  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const { return *this == Max(); }
  constexpr int64_t ToInternalValue() const { return us_; }
  TimeDelta ToDeltaSinceWindowsEpoch() const { return TimeDelta(us_); }

  Time operator+(TimeDelta d) const {
    return Time(time_internal::SaturatedAdd(us_, d.delta_));
  }
  Time operator-(TimeDelta d) const {
    return Time(time_internal::SaturatedSub(us_, d.delta_));
  }
  TimeDelta operator-(Time other) const {
    return TimeDelta(time_internal::SaturatedSub(us_, other.us_));
  }
  Time& operator+=(TimeDelta d) { return *this = *this + d; }
  Time& operator-=(TimeDelta d) { return *this = *this - d; }

  constexpr bool operator==(Time other) const { return us_ == other.us_; }
  constexpr auto operator<=>(const Time& other) const = default;

 private:
  constexpr explicit Time(int64_t us) : us_(us) {}
  int64_t us_ = 0;
};

// "YYYY-MM-DD HH:MM:SS.mmm UTC".
std::ostream& operator<<(std::ostream& os, Time time);

}  // namespace base

#endif  // BASE_TIME_H_
