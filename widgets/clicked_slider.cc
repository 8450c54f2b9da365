#include "widgets/clicked_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QTimerEvent>
#include <QWheelEvent>

ClickedSlider::ClickedSlider(QWidget* parent)
    : ClickedSlider(Qt::Horizontal, parent) {}

ClickedSlider::ClickedSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {
  // Focus comes by click or Tab, never by the wheel passing over.
  setFocusPolicy(Qt::StrongFocus);
}

ClickedSlider::~ClickedSlider() = default;

int ClickedSlider::ValueAt(const QPoint& pos) const {
  const double min = minimum();
  const double max = maximum();
  if (orientation() == Qt::Horizontal) {
    if (width() <= 0)
      return minimum();
    const double ratio = static_cast<double>(pos.x()) / width();
    return static_cast<int>((max - min) * ratio + min);
  }
  if (height() <= 0)
    return maximum();
  const double ratio = static_cast<double>(pos.y()) / height();
  return static_cast<int>(max - (max - min) * ratio);
}

void ClickedSlider::mousePressEvent(QMouseEvent* event) {
  QSlider::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || !click_enabled)
    return;
  pressed = true;
  mouse_value = ValueAt(event->pos());
  setValue(mouse_value);
  emit sig_ValueChanged(mouse_value);
}

void ClickedSlider::mouseMoveEvent(QMouseEvent* event) {
  QSlider::mouseMoveEvent(event);
  if (!pressed)
    return;
  const QPoint pos = event->pos();
  // Past either end the end value is kept, but the handle stays put.
  if (orientation() == Qt::Horizontal) {
    if (pos.x() < 0 || pos.x() > width()) {
      mouse_value = pos.x() < 0 ? minimum() : maximum();
      return;
    }
  } else if (pos.y() < 0 || pos.y() > height()) {
    mouse_value = pos.y() < 0 ? maximum() : minimum();
    return;
  }
  const int value = ValueAt(pos);
  if (value == mouse_value)
    return;
  mouse_value = value;
  setValue(mouse_value);
  emit sig_ValueChanged(mouse_value);
}

void ClickedSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  pressed = false;
}

void ClickedSlider::keyPressEvent(QKeyEvent* event) {
  if (keys_enabled)
    QSlider::keyPressEvent(event);
}

void ClickedSlider::wheelEvent(QWheelEvent* event) {
  if (wheel_enabled)
    QSlider::wheelEvent(event);
  else
    event->ignore();  // for the page or menu under the cursor
}

// Holding the button on the groove repeats no page steps.
void ClickedSlider::timerEvent(QTimerEvent*) {}

MovingClickedSlider::MovingClickedSlider(QWidget* parent)
    : MovingClickedSlider(Qt::Horizontal, parent) {}

MovingClickedSlider::MovingClickedSlider(Qt::Orientation orientation,
                                         QWidget* parent)
    : ClickedSlider(orientation, parent) {
  setMouseTracking(true);
}

MovingClickedSlider::~MovingClickedSlider() = default;

void MovingClickedSlider::SetValue(int value) {
  if (!dragging_)
    setValue(value);
}

void MovingClickedSlider::mousePressEvent(QMouseEvent* event) {
  ClickedSlider::mousePressEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  dragging_ = false;
  emit sliderMoved(mouse_value);
}

void MovingClickedSlider::mouseMoveEvent(QMouseEvent* event) {
  ClickedSlider::mouseMoveEvent(event);
  if (!pressed)
    return;
  dragging_ = true;
  emit sliderMoved(mouse_value);
}

void MovingClickedSlider::mouseReleaseEvent(QMouseEvent* event) {
  ClickedSlider::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  emit sig_SliderReleasedAt(mouse_value);
  dragging_ = false;
}
