// The clock of time left in the conference windows (the tool bar's
// count-down to the end of the meeting, a group discussion's remaining
// time): a QTimer that holds a number of seconds. Like ConfTimer it
// neither starts itself nor connects its own timeout: the owner starts it
// at 1000 ms and calls GetTimeText once per timeout, and stops it once
// remaining() has gone below 0. UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_COUNT_DOWN_TIMER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_COUNT_DOWN_TIMER_H_

#include <cstdint>

#include <QString>
#include <QTimer>

namespace conf {

class ConfCountDownTimer : public QTimer {
 public:
  ConfCountDownTimer(int32_t seconds, QObject* parent);

  // The remaining time ("mm:ss" below an hour, then "h:mm:ss", hours not
  // padded), then one second less: the call that gives "00:00" leaves -1.
  QString GetTimeText();
  int32_t remaining() const { return remaining_; }

 private:
  int32_t remaining_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_COUNT_DOWN_TIMER_H_
