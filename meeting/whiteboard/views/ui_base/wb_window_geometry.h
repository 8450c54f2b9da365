// The integer scalings the page windows lay out and convert with. Sizes and
// points round half away from zero; rectangles truncate their origin and
// round their sides up, so a scaled page always covers the pixels it
// touches. Results saturate at the int range; NaN counts as 0.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_WINDOW_GEOMETRY_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_WINDOW_GEOMETRY_H_

#include "gfx/point.h"
#include "gfx/rect.h"
#include "gfx/size.h"

namespace wb {
namespace uibase {

// A factor of exactly 1 returns the size unchanged.
gfx::Size ScaleSize(const gfx::Size& size, float factor);
gfx::Point ScalePoint(const gfx::Point& point, float factor);
// x = trunc(rect.x * factor + origin.x), likewise y (in double); the sides
// are ceil(side * factor).
gfx::Rect ScaleRect(const gfx::Rect& rect,
                    double factor,
                    const gfx::Point& origin);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_WINDOW_GEOMETRY_H_
