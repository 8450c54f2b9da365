/*
 * Turns a number of seconds into clock text and counts one down per call: 3725 gives hours 1,
 * minutes 2, seconds 5, and leaves 3724 for the next call.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_count_down_timer.h"

#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"

namespace conf {

ConfCountDownTimer::ConfCountDownTimer(int32_t seconds, QObject* parent)
    : QTimer(parent), remaining_(seconds) {}

QString ConfCountDownTimer::GetTimeText() {
  const int32_t s = remaining_;
  int32_t minutes = s / 60;
  int32_t hours = 0;
  if (minutes >= 60) {
    hours = s / 3600;
    minutes = (s % 3600) / 60;
  }
  const int32_t seconds = s - 60 * minutes - 3600 * hours;
  --remaining_;
  return FormatClockText(hours, minutes, seconds);
}

}  // namespace conf
