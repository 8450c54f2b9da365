// The conversions between a page's coordinates (integer page pixels, where
// engine items live) and a window's view coordinates (its pixels at the
// current zoom and scroll position) that hit tests and decorations need. A
// callback that is not set leaves its argument unchanged, so an all-null
// mapping is the identity.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PAGE_MAPPING_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PAGE_MAPPING_H_

#include "base/callback.h"
#include "gfx/point.h"
#include "gfx/rect.h"

namespace wb {
namespace uibase {

struct WbPageMapping {
  gfx::Point ViewToPage(const gfx::Point& p) const;
  gfx::Point PageToView(const gfx::Point& p) const;
  // The view rectangle grown by 10 pixels on every side.
  gfx::Rect PageRectToViewGrown(const gfx::Rect& r) const;
  gfx::Rect PageRectToView(const gfx::Rect& r) const;

  base::RepeatingCallback<gfx::Point(const gfx::Point&)> viewToPage;
  base::RepeatingCallback<gfx::Point(const gfx::Point&)> pageToView;
  base::RepeatingCallback<gfx::Rect(const gfx::Rect&)> pageRectToViewGrown;
  base::RepeatingCallback<gfx::Rect(const gfx::Rect&)> pageRectToView;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PAGE_MAPPING_H_
