#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"

namespace conf {

QString FormatClockText(int32_t hours, int32_t minutes, int32_t seconds) {
  const QChar zero('0');
  if (hours != 0) {
    return QString("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, zero)
        .arg(seconds, 2, 10, zero);
  }
  return QString("%1:%2").arg(minutes, 2, 10, zero).arg(seconds, 2, 10, zero);
}

ConfTimer::ConfTimer(QObject* parent) : QTimer(parent) {}

QString ConfTimer::Tick() {
  if (++seconds_ == 60) {
    seconds_ = 0;
    if (++minutes_ == 60) {
      minutes_ = 0;
      ++hours_;
    }
  }
  return FormatClockText(hours_, minutes_, seconds_);
}

}  // namespace conf
