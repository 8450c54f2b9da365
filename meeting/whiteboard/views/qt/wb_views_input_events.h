// The whiteboard's input faces over one Qt event each: keys, wheel turns,
// mouse buttons and moves, and input-method commits. A handler builds one on
// the stack around the event it received and passes it by reference for the
// length of one call; the adapter only points at the event, which must
// outlive it. Values pass through in Qt's own numbering (key codes,
// modifier bits, standard keys, buttons, eighths of a degree). UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_INPUT_EVENTS_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_INPUT_EVENTS_H_

#include <QPointF>
#include <string>

#include "gfx/point.h"
#include "meeting/whiteboard/views/ui_base/wb_input_events.h"

class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace wb {

// Qt's wheel delta for one notch of a standard wheel.
inline constexpr int kWheelUnitsPerNotch = 120;

// The point nearest to `position` (halves away from zero), each coordinate
// held inside the int range; not-a-number counts as 0.
gfx::Point ToWbPoint(const QPointF& position);

class WBViewsKeyEvent : public uibase::WbKeyEvent {
 public:
  explicit WBViewsKeyEvent(const QKeyEvent* event) : event_(event) {}
  WBViewsKeyEvent(const WBViewsKeyEvent&) = delete;
  WBViewsKeyEvent& operator=(const WBViewsKeyEvent&) = delete;

  int GetKey() const override;
  // When the key is itself a modifier key (Shift, Control, Meta, Alt,
  // AltGr), its own bit (AltGr: group switch) is toggled from the state
  // before the event, as Qt reports a key event's modifiers.
  int GetModifiers() const override;
  // False for a number that is no standard key of Qt's.
  bool Matches(int standard_key) const override;
  std::string GetText() const override;

 private:
  const QKeyEvent* event_;
};

class WBViewsWheelEvent : public uibase::WbWheelEvent {
 public:
  explicit WBViewsWheelEvent(const QWheelEvent* event) : event_(event) {}
  WBViewsWheelEvent(const WBViewsWheelEvent&) = delete;
  WBViewsWheelEvent& operator=(const WBViewsWheelEvent&) = delete;

  int GetUnitsPerNotch() const override { return kWheelUnitsPerNotch; }
  int GetModifiers() const override;
  // The angle delta of the axis that turned more (vertical on a tie).
  int GetDelta() const override;

 private:
  const QWheelEvent* event_;
};

class WBViewsMouseEvent : public uibase::WbMouseEvent {
 public:
  explicit WBViewsMouseEvent(const QMouseEvent* event) : event_(event) {}
  WBViewsMouseEvent(const WBViewsMouseEvent&) = delete;
  WBViewsMouseEvent& operator=(const WBViewsMouseEvent&) = delete;

  // The widget-local position, through ToWbPoint.
  gfx::Point GetPosition() const override;
  int GetButton() const override;
  int GetButtons() const override;
  int GetModifiers() const override;

 private:
  const QMouseEvent* event_;
};

class WBViewsInputMethodEvent : public uibase::WbInputMethodEvent {
 public:
  explicit WBViewsInputMethodEvent(const QInputMethodEvent* event)
      : event_(event) {}
  WBViewsInputMethodEvent(const WBViewsInputMethodEvent&) = delete;
  WBViewsInputMethodEvent& operator=(const WBViewsInputMethodEvent&) = delete;

  std::string GetCommitString() const override;

 private:
  const QInputMethodEvent* event_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_INPUT_EVENTS_H_
