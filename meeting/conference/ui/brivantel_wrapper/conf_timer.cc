#include "meeting/conference/ui/brivantel_wrapper/conf_timer.h"

namespace conf {

ConfTimer::ConfTimer(QObject* parent) : QTimer(parent) {}

QString ConfTimer::Tick() {
  if (++seconds_ == 60) {
    seconds_ = 0;
    if (++minutes_ == 60) {
      minutes_ = 0;
      ++hours_;
    }
  }
  const QChar zero('0');
  if (hours_ != 0) {
    return QString("%1:%2:%3")
        .arg(hours_)
        .arg(minutes_, 2, 10, zero)
        .arg(seconds_, 2, 10, zero);
  }
  return QString("%1:%2").arg(minutes_, 2, 10, zero).arg(seconds_, 2, 10, zero);
}

}  // namespace conf
