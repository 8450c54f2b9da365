// The input the whiteboard windows read, as the platform widget hands it to
// them: one small object per event that answers questions about it. The
// platform views implement these over their own events, build one on the
// stack for the duration of one handler and pass it by reference. Codes use
// Qt's numbering: key codes, modifier bits (0x02000000 Shift, 0x04000000
// Control), mouse buttons (1 left, 2 right) and standard key sequences (8
// cut, 9 copy, 10 paste, 26 select all).
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_INPUT_EVENTS_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_INPUT_EVENTS_H_

#include <string>

#include "gfx/point.h"

namespace wb {
namespace uibase {

inline constexpr int kModifierShift = 0x02000000;
inline constexpr int kModifierControl = 0x04000000;
inline constexpr int kMouseButtonLeft = 1;
inline constexpr int kMouseButtonRight = 2;

inline constexpr int kStandardKeyCut = 8;
inline constexpr int kStandardKeyCopy = 9;
inline constexpr int kStandardKeyPaste = 10;
inline constexpr int kStandardKeySelectAll = 26;

class WbMouseEvent {
 public:
  virtual ~WbMouseEvent() = default;
  // In widget pixels, rounded to the nearest integers.
  virtual gfx::Point GetPosition() const = 0;
  // The button that changed.
  virtual int GetButton() const = 0;
  // The buttons held, as bits.
  virtual int GetButtons() const = 0;
  virtual int GetModifiers() const = 0;
};

class WbKeyEvent {
 public:
  virtual ~WbKeyEvent() = default;
  virtual int GetKey() const = 0;
  virtual int GetModifiers() const = 0;
  // Whether the key with its modifiers is one of the platform's bindings
  // of that standard key sequence.
  virtual bool Matches(int standard_key) const = 0;
  // The characters the key produced, UTF-8; empty for keys that produce
  // none.
  virtual std::string GetText() const = 0;
};

class WbWheelEvent {
 public:
  virtual ~WbWheelEvent() = default;
  // 120.
  virtual int GetUnitsPerNotch() const = 0;
  virtual int GetModifiers() const = 0;
  // Signed, positive away from the user.
  virtual int GetDelta() const = 0;
};

class WbInputMethodEvent {
 public:
  virtual ~WbInputMethodEvent() = default;
  // UTF-8; empty when the event only changed the text being composed.
  virtual std::string GetCommitString() const = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_INPUT_EVENTS_H_
