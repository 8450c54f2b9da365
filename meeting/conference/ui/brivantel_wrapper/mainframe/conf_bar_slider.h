// The slide of one of the main frame's bars into and out of sight, on the
// bar's "pos" property: each slide starts from where the bar is, a slide in
// shows the bar first and stops a slide out, a slide out stops a slide in
// and hides the bar at its end. Each animation is made on first use (the
// bar is its parent) and reused; a slide already running is not
// restarted. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_BAR_SLIDER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_BAR_SLIDER_H_

#include <QPoint>

class QPropertyAnimation;
class QWidget;

namespace conf {

class ConfBarSlider {
 public:
  explicit ConfBarSlider(QWidget* bar) : bar_(bar) {}
  ConfBarSlider(const ConfBarSlider&) = delete;
  ConfBarSlider& operator=(const ConfBarSlider&) = delete;

  void SlideIn(const QPoint& end);
  void SlideOut(const QPoint& end);
  // Stops both; the bar stays where and as it is.
  void Stop();

 private:
  QPropertyAnimation* Make();

  QWidget* const bar_;
  QPropertyAnimation* in_ = nullptr;
  QPropertyAnimation* out_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_BAR_SLIDER_H_
