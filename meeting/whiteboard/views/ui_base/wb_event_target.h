// Where a window's platform widget sends its input: the mouse buttons, moves,
// keys and input-method commits, each wrapped in its event face, and the
// zoom gestures. The main drawing window implements it; the widget finds it
// through its native painter. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_EVENT_TARGET_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_EVENT_TARGET_H_

#include "meeting/whiteboard/views/ui_base/wb_input_events.h"

namespace wb {
namespace uibase {

class WbEventTarget {
 public:
  virtual void OnLeftButtonPress(const WbMouseEvent& event) = 0;
  virtual void OnLeftButtonRelease(const WbMouseEvent& event) = 0;
  virtual void OnRightButtonPress(const WbMouseEvent& event) = 0;
  virtual void OnRightButtonRelease(const WbMouseEvent& event) = 0;
  virtual void OnMouseMove(const WbMouseEvent& event) = 0;
  virtual void OnKeyPress(const WbKeyEvent& event) = 0;
  virtual void OnKeyRelease(const WbKeyEvent& event) = 0;
  virtual void OnInputMethod(const WbInputMethodEvent& event) = 0;
  // A pinch: the scale step, 0.25 for a quarter more.
  virtual void OnZoomGesture(float scale_step) = 0;
  // Back to actual size.
  virtual void OnResetZoom() = 0;

 protected:
  virtual ~WbEventTarget() = default;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_EVENT_TARGET_H_
