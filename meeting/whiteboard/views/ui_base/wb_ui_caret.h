// The blinking caret of a text editor. It is hidden (no timer) until the
// first Show; from then on its timer runs on the UI thread's loop, toggling
// it every half of the caret flash time, until the caret is destroyed. It
// asks the host to repaint only its own rectangle grown by one pixel at the
// top and the bottom (and the old one when it moves), and the editor draws
// it only inside those repaints (`painting`). UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_CARET_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_CARET_H_

#include <memory>

#include "base/timer.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_page_mapping.h"

namespace base {
class TickClock;
}

namespace wb {
namespace uibase {

class WbNativePainter;

class WbCaret {
 public:
  // `host` (may be null) and `tick_clock` (null: the real clock) must
  // outlive the caret.
  WbCaret(WbNativePainter* host,
          const WbPageMapping& mapping,
          const base::TickClock* tick_clock);
  WbCaret(const WbCaret&) = delete;
  WbCaret& operator=(const WbCaret&) = delete;
  ~WbCaret();

  // Starts the timer on the first call; a new rectangle (page coordinates)
  // makes the caret visible there at once.
  void Show(const gfx::Rect& rect);
  // The timer's task.
  void Blink();

  // Null until the first Show.
  const base::RepeatingTimer* timer() const { return timer_.get(); }
  const gfx::Rect& rect() const { return rect_; }
  bool visible() const { return visible_; }
  // Set only while the caret's own repaint runs.
  bool painting() const { return painting_; }

 private:
  // `r` in page coordinates, in view coordinates grown by 1 at the top and
  // bottom.
  gfx::Rect RepaintArea(const gfx::Rect& r) const;
  void RepaintNow(const gfx::Rect& view_rect);

  WbNativePainter* const host_;
  const WbPageMapping mapping_;
  const base::TickClock* const tickClock_;
  gfx::Rect rect_;
  std::unique_ptr<base::RepeatingTimer> timer_;
  bool visible_ = false;
  bool painting_ = false;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_CARET_H_
