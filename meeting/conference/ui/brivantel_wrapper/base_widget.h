// BaseWidget: the base of the conference's own plain widgets (bars, the
// workspace, panels, side windows). It paints the style sheets' background,
// border and image rules, which a plain QWidget subclass does not, and can
// fold a burst of moves, resizes and window-state changes into one call of
// OnGeometryTimeout 2000 ms after the first event of the burst.
//
// The geometry timer is off by default; a widget switches it on with
// SetGeometryTimerEnabled. It has no meta-object of its own. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BASE_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BASE_WIDGET_H_

#include <QWidget>

class QTimer;

namespace conf {

class BaseWidget : public QWidget {
 public:
  static constexpr int kGeometryDelayMs = 2000;

  explicit BaseWidget(QWidget* parent);
  BaseWidget(const BaseWidget&) = delete;
  BaseWidget& operator=(const BaseWidget&) = delete;
  // Stops and deletes a running timer first, so that its timeout never
  // reaches a half-destroyed subclass.
  ~BaseWidget() override;

  // On: makes the single-shot timer (not started); a second call does
  // nothing. Off: stops and deletes it, which cancels a pending call.
  void SetGeometryTimerEnabled(bool on);
  bool geometry_timer_running() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A window-state change with the timer on starts it and is not passed
  // on; everything else goes to QWidget.
  void changeEvent(QEvent* event) override;

  // Runs once per burst; empty here.
  virtual void OnGeometryTimeout();

 private:
  void StartGeometryTimer();

  QTimer* geometry_timer_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BASE_WIDGET_H_
