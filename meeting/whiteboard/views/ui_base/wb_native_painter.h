// The platform widget that shows a whiteboard window, as the window sees it:
// it repaints areas at once or later, paints itself by calling the window's
// renderer with a canvas on the widget, and routes its input to the window's
// event target. The platform views implement it; the window owns it.
// Rectangles are in widget pixels; empty ones repaint nothing. UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_NATIVE_PAINTER_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_NATIVE_PAINTER_H_

#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_event_target.h"

namespace wb {
namespace uibase {

class WbCanvas;

// What paints the widget.
class WbRenderer {
 public:
  virtual ~WbRenderer() = default;
  // `rect` is the area to paint, in widget pixels.
  virtual void Render(WbCanvas& canvas, const gfx::Rect& rect) = 0;
};

class WbNativePainter {
 public:
  virtual ~WbNativePainter() = default;
  // Paints the area before returning.
  virtual void RepaintRect(const gfx::Rect& rect) = 0;
  virtual void Repaint() = 0;
  // Queues a repaint of the area for the event loop.
  virtual void UpdateRect(const gfx::Rect& rect) = 0;
  virtual void Update() = 0;
  // Not owned; null until set.
  virtual void SetRenderer(WbRenderer* renderer) = 0;
  virtual WbRenderer* GetRenderer() const = 0;
  virtual void SetEventTarget(WbEventTarget* target) = 0;
  virtual WbEventTarget* GetEventTarget() const = 0;
  // The drawing back end's kind (wb_pump_kind.h).
  virtual int GetKind() const = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_NATIVE_PAINTER_H_
