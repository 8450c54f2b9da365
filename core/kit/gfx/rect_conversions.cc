/*
 * Turns floating-point rectangles into integer ones. Three conversions round the edges and let
 * FromEdges() derive the size from them, while the deprecated one rounds the origin and the size
 * separately.
 */
#include "gfx/rect_conversions.h"

#include <cmath>
#include <cstdint>

#include "gfx/safe_integer_conversions.h"

namespace gfx {
namespace {

Rect FromEdges(double left, double top, double right, double bottom) {
  Rect result;
  result.SetByBounds(ClampToInt(left), ClampToInt(top), ClampToInt(right),
                     ClampToInt(bottom));
  return result;
}

}  // namespace

// The far edges are summed in double, so float rounding cannot shift them before the ceiling: x
// 0.5 with width 2 spans 0 to 3.
Rect ToEnclosingRect(const RectF& rect) {
  return FromEdges(std::floor(rect.x()), std::floor(rect.y()),
                   std::ceil(static_cast<double>(rect.x()) + rect.width()),
                   std::ceil(static_cast<double>(rect.y()) + rect.height()));
}

// Edges may cross when no whole pixel fits: 0.6 to 0.9 gives left 1 and right 0, which
// SetByBounds() turns into width 0.
Rect ToEnclosedRect(const RectF& rect) {
  return FromEdges(std::ceil(rect.x()), std::ceil(rect.y()),
                   std::floor(static_cast<double>(rect.x()) + rect.width()),
                   std::floor(static_cast<double>(rect.y()) + rect.height()));
}

Rect ToNearestRect(const RectF& rect) {
  return FromEdges(ToRoundedInt(rect.x()), ToRoundedInt(rect.y()),
                   ToRoundedInt(rect.right()), ToRoundedInt(rect.bottom()));
}

Rect ToFlooredRectDeprecated(const RectF& rect) {
  return Rect(ToFlooredInt(rect.x()), ToFlooredInt(rect.y()),
              ToFlooredInt(rect.width()), ToFlooredInt(rect.height()));
}

}  // namespace gfx
