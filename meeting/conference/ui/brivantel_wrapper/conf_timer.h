// The clock of time spent in the conference windows (the waiting room's
// waiting time, the tool bar's conference duration): a QTimer that counts
// hours, minutes and seconds. It neither starts itself nor connects its
// own timeout: the owner starts it at 1000 ms and calls Tick once per
// timeout. Restarting the timer keeps the count. UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TIMER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TIMER_H_

#include <cstdint>

#include <QString>
#include <QTimer>

namespace conf {

// "mm:ss" while `hours` is 0, else "h:mm:ss" (hours not padded).
QString FormatClockText(int32_t hours, int32_t minutes, int32_t seconds);

class ConfTimer : public QTimer {
 public:
  explicit ConfTimer(QObject* parent);

  // One second more; "mm:ss" below an hour, then "h:mm:ss" (hours not
  // padded).
  QString Tick();

 private:
  int32_t hours_ = 0;
  int32_t minutes_ = 0;
  int32_t seconds_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TIMER_H_
