/*
 * Turns a time into fixed-width text. The public functions only choose a zone, a precision and a
 * suffix; two helpers break the time into fields and print them, one with the date and one
 * without.
 */
#include "core/jbase/time_format.h"

#include <cstdio>

#include "base/time.h"

namespace base {

namespace {

enum class Breakdown { kLocal, kUTC };

// Both helpers get their fields here, so local time and UTC differ only in this choice and in the
// suffix.
Time::Exploded Explode(const Time& time, Breakdown breakdown) {
  Time::Exploded exploded = {};
  if (breakdown == Breakdown::kLocal)
    time.LocalExplode(&exploded);
  else
    time.UTCExplode(&exploded);
  return exploded;
}

// The suffix is added as it stands and must bring its own leading space, as " UTC" does.
std::string DateTime(const Time& time,
                     Breakdown breakdown,
                     bool millis,
                     const char* suffix) {
  const Time::Exploded e = Explode(time, breakdown);
  // The longest usual text, "2024-03-05 07:08:09.042 UTC", takes 27 characters and a null;
  // snprintf would cut anything longer than the array.
  char text[64];
  if (millis) {
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d%s",
                  e.year, e.month, e.day_of_month, e.hour, e.minute, e.second,
                  e.millisecond, suffix);
  } else {
    // Milliseconds are dropped, not rounded: 23:59:59.999 prints as 23:59:59.
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d%s", e.year,
                  e.month, e.day_of_month, e.hour, e.minute, e.second, suffix);
  }
  return text;
}

std::string TimeOfDay(const Time& time,
                      Breakdown breakdown,
                      const char* suffix) {
  const Time::Exploded e = Explode(time, breakdown);
  char text[32];
  std::snprintf(text, sizeof(text), "%02d:%02d:%02d%s", e.hour, e.minute,
                e.second, suffix);
  // The array is copied into the returned string, so no pointer to the local buffer gets out.
  return text;
}

}  // namespace

std::string FormatLocalTime(const Time& time) {
  return DateTime(time, Breakdown::kLocal, false, "");
}

std::string FormatLocalTimeMillis(const Time& time) {
  return DateTime(time, Breakdown::kLocal, true, "");
}

std::string FormatLocalTimeOfDay(const Time& time) {
  return TimeOfDay(time, Breakdown::kLocal, "");
}

std::string FormatUTCTime(const Time& time) {
  return DateTime(time, Breakdown::kUTC, false, " UTC");
}

std::string FormatUTCTimeMillis(const Time& time) {
  return DateTime(time, Breakdown::kUTC, true, " UTC");
}

std::string FormatUTCTimeOfDay(const Time& time) {
  return TimeOfDay(time, Breakdown::kUTC, " UTC");
}

}  // namespace base
