// The scroll area whose content widget is a page window, as the window sees
// it: its two scroll bars, the size of its visible area, the content size
// that sets the scroll ranges, and the notifications it sends its
// observers. The platform views implement it; the window only holds it.
// Sizes and points are in widget pixels. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_SCROLL_VIEW_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_SCROLL_VIEW_H_

#include "gfx/point.h"
#include "gfx/size.h"
#include "meeting/whiteboard/views/ui_base/wb_input_events.h"

namespace wb {
namespace uibase {

class WbScrollBar {
 public:
  virtual ~WbScrollBar() = default;
  // Moves the slider; the area clamps the value to its range.
  virtual void SetPosition(int position) = 0;
  virtual int GetPosition() const = 0;
};

class WbScrollView {
 public:
  class Observer {
   public:
    // Every resize of the visible area.
    virtual void OnScrollViewResized(const gfx::Size& size) = 0;
    // The content moved by (dx, dy).
    virtual void OnScrollViewScrolled(int dx, int dy) = 0;
    virtual void OnScrollViewMouseMove(const gfx::Point& point) = 0;
    virtual void OnScrollViewMousePress(const gfx::Point& point) = 0;
    // A wheel marked handled does not scroll the area.
    virtual void OnScrollViewWheel(const WbWheelEvent& event,
                                   bool* handled) = 0;
    virtual void OnScrollViewKeyPress(const WbKeyEvent& event,
                                      bool* handled) = 0;
    // A scroll bar's slider pressed and released.
    virtual void OnScrollBarPressed() = 0;
    virtual void OnScrollBarReleased() = 0;

   protected:
    ~Observer() = default;
  };

  virtual ~WbScrollView() = default;
  // Added once; removing during a notification empties the place instead.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  virtual WbScrollBar* GetHorizontalScrollBar() = 0;
  virtual WbScrollBar* GetVerticalScrollBar() = 0;
  // The width and height of the visible area.
  virtual gfx::Size GetViewportSize() const = 0;
  // Resizes the content widget, which sets the scroll ranges.
  virtual void SetContentSize(const gfx::Size& size) = 0;
};

// How the platform side hands a window its scroll view (none to detach).
class WbScrollTarget {
 public:
  virtual ~WbScrollTarget() = default;
  virtual void SetScrollView(WbScrollView* view) = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_SCROLL_VIEW_H_
