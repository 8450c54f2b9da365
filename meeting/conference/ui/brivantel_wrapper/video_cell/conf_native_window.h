// conf::NativeWindow and conf::EventTarget: how a node of the video
// container tree and the window it owns talk to each other. The node
// places, shows, enables and repaints its window through NativeWindow; a
// window sized by Qt tells its node the new size through EventTarget.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_NATIVE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_NATIVE_WINDOW_H_

#include "gfx/rect.h"
#include "gfx/size.h"

namespace conf {

class EventTarget {
 public:
  // The window was resized; width and height are never negative.
  virtual void OnSizeChanged(const gfx::Size& size) = 0;
  // Enabled, shown and of a size that is not zero.
  virtual bool IsAvailable() const = 0;

 protected:
  virtual ~EventTarget() = default;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  // Not owned; null when none.
  virtual void SetEventTarget(EventTarget* target) = 0;
  virtual EventTarget* GetEventTarget() const = 0;
  // Relative to the parent window.
  virtual void SetBounds(const gfx::Rect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Schedules a repaint.
  virtual void Update() = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_NATIVE_WINDOW_H_
