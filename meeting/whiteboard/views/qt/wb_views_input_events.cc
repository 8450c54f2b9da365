#include "meeting/whiteboard/views/qt/wb_views_input_events.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "gfx/safe_integer_conversions.h"

namespace wb {

gfx::Point ToWbPoint(const QPointF& position) {
  return gfx::Point(gfx::ClampToInt(std::round(position.x())),
                    gfx::ClampToInt(std::round(position.y())));
}

int WBViewsKeyEvent::GetKey() const {
  return event_->key();
}

int WBViewsKeyEvent::GetModifiers() const {
  return static_cast<int>(event_->modifiers());
}

bool WBViewsKeyEvent::Matches(int standard_key) const {
  // A number outside the enumeration is no key; casting it would be
  // undefined.
  if (standard_key <= QKeySequence::UnknownKey ||
      standard_key > QKeySequence::Cancel)
    return false;
  return event_->matches(static_cast<QKeySequence::StandardKey>(standard_key));
}

std::string WBViewsKeyEvent::GetText() const {
  return event_->text().toStdString();
}

int WBViewsWheelEvent::GetModifiers() const {
  return static_cast<int>(event_->modifiers());
}

int WBViewsWheelEvent::GetDelta() const {
  const QPoint delta = event_->angleDelta();
  // Wide enough for the magnitude of the int minimum.
  const long long x = std::llabs(delta.x());
  const long long y = std::llabs(delta.y());
  return x > y ? delta.x() : delta.y();
}

gfx::Point WBViewsMouseEvent::GetPosition() const {
  return ToWbPoint(event_->localPos());
}

int WBViewsMouseEvent::GetButton() const {
  return static_cast<int>(event_->button());
}

int WBViewsMouseEvent::GetButtons() const {
  return static_cast<int>(event_->buttons());
}

int WBViewsMouseEvent::GetModifiers() const {
  return static_cast<int>(event_->modifiers());
}

std::string WBViewsInputMethodEvent::GetCommitString() const {
  return event_->commitString().toStdString();
}

}  // namespace wb
