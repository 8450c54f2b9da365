/*
 * Keeps a caret blinking by flipping a flag on a repeating timer and asking the host to repaint
 * the caret's rectangle; Show and Blink both go through RepaintArea and RepaintNow.
 */
#include "meeting/whiteboard/views/ui_base/wb_ui_caret.h"

#include "base/location.h"
#include "base/time.h"
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"
#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"

namespace wb {
namespace uibase {

WbCaret::WbCaret(WbNativePainter* host,
                 const WbPageMapping& mapping,
                 const base::TickClock* tick_clock)
    : host_(host), mapping_(mapping), tickClock_(tick_clock) {}

WbCaret::~WbCaret() = default;

void WbCaret::Show(const gfx::Rect& rect) {
  if (!timer_) {
    timer_ = tickClock_ ? std::make_unique<base::RepeatingTimer>(tickClock_)
                        : std::make_unique<base::RepeatingTimer>();
    timer_->Start(FROM_HERE,
                  base::TimeDelta::FromMilliseconds(GetCaretFlashTime() / 2),
                  this, &WbCaret::Blink);
  }
  // The same rectangle again neither repaints nor disturbs the blink, so repeated calls are cheap.
  if (rect == rect_)
    return;
  const gfx::Rect old = rect_;
  visible_ = true;
  rect_ = rect;
  RepaintNow(gfx::UnionRects(RepaintArea(rect_), RepaintArea(old)));
}

void WbCaret::Blink() {
  visible_ = !visible_;
  RepaintNow(RepaintArea(rect_));
}

gfx::Rect WbCaret::RepaintArea(const gfx::Rect& r) const {
  gfx::Rect view = mapping_.PageRectToView(r);
  view.Inset(0, -1, 0, -1);
  return view;
}

void WbCaret::RepaintNow(const gfx::Rect& view_rect) {
  if (!host_)
    return;
  // The flag is up only during the RepaintRect call; drawing done after it returns finds
  // painting() false.
  painting_ = true;
  host_->RepaintRect(view_rect);
  painting_ = false;
}

}  // namespace uibase
}  // namespace wb
