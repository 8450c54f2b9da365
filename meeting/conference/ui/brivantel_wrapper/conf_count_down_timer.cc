#include "meeting/conference/ui/brivantel_wrapper/conf_count_down_timer.h"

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
  const QChar zero('0');
  if (hours != 0) {
    return QString("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, zero)
        .arg(seconds, 2, 10, zero);
  }
  return QString("%1:%2").arg(minutes, 2, 10, zero).arg(seconds, 2, 10, zero);
}

}  // namespace conf
