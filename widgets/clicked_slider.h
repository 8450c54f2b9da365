// Sliders for the media and settings windows.
//
// ClickedSlider jumps to the position clicked with the left button (instead
// of stepping a page towards it) and, while the button is held, follows the
// mouse, reporting every new value with sig_ValueChanged(). Moving past
// either end stores the end value without moving the handle. Key presses
// and the wheel reach the slider only when the owner allows them (keys by
// default, the wheel not; a refused wheel goes on to the window beneath,
// which scrolls); it takes the focus by click or Tab only; holding the
// button on the groove does not repeat page steps.
//
// MovingClickedSlider also tracks the mouse and reports the value under it
// with QAbstractSlider::sliderMoved() on the press and on every move of a
// drag, and sig_SliderReleasedAt() where the user let go. SetValue() moves
// the handle from outside unless the user is dragging it, so an owner can
// keep the handle in step with a playing position without fighting the
// user. UI thread only.
#ifndef WIDGETS_CLICKED_SLIDER_H_
#define WIDGETS_CLICKED_SLIDER_H_

#include <QSlider>
#include <Qt>

class QKeyEvent;
class QMouseEvent;
class QPoint;
class QTimerEvent;
class QWheelEvent;
class QWidget;

class ClickedSlider : public QSlider {
  Q_OBJECT

 public:
  explicit ClickedSlider(QWidget* parent);
  ClickedSlider(Qt::Orientation orientation, QWidget* parent);
  ~ClickedSlider() override;

  // Switches the owner sets after construction.
  bool keys_enabled = true;
  bool wheel_enabled = false;
  bool click_enabled = true;

  // The value last computed from the mouse (not `value`: that is the
  // handle's, from QAbstractSlider).
  int mouse_value = 0;
  // The left button went down on the slider and is not yet released.
  bool pressed = false;

 signals:
  void sig_ValueChanged(int value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // The value at a point of the slider, truncated toward zero.
  int ValueAt(const QPoint& pos) const;
};

class MovingClickedSlider : public ClickedSlider {
  Q_OBJECT

 public:
  explicit MovingClickedSlider(QWidget* parent);
  MovingClickedSlider(Qt::Orientation orientation, QWidget* parent);
  ~MovingClickedSlider() override;

  bool dragging() const { return dragging_; }

 public slots:
  // Dropped while the user drags the handle.
  void SetValue(int value);

 signals:
  void sig_SliderReleasedAt(int pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
};

#endif  // WIDGETS_CLICKED_SLIDER_H_
