/*
 * Shrinks, scales, tests and combines floating-point rectangles. Intersect() and Union() deal with
 * empty operands first, then choose the outer edges and subtract them to get a size. Since the
 * right edge is not what they store, float rounding can make it differ slightly from the edge that
 * was chosen.
 */
#include "gfx/rect_f.h"

#include <algorithm>

namespace gfx {

void RectF::Inset(const Insets& insets) {
  Inset(static_cast<float>(insets.left()), static_cast<float>(insets.top()),
        static_cast<float>(insets.right()),
        static_cast<float>(insets.bottom()));
}

// The origin moves by the full left and top even if the size stops at 0: a width of 4 with 3 off
// each side becomes 0, and x grows by 3.
void RectF::Inset(float left, float top, float right, float bottom) {
  origin_.Offset(left, top);
  set_width(std::max(width() - left - right, 0.0f));
  set_height(std::max(height() - top - bottom, 0.0f));
}

// The origin is scaled too, so the rectangle moves unless it starts at 0: x 10 at scale 2 becomes
// 20.
void RectF::Scale(float x_scale, float y_scale) {
  origin_.SetPoint(x() * x_scale, y() * y_scale);
  size_.Scale(x_scale, y_scale);
}

bool RectF::Contains(float point_x, float point_y) const {
  return point_x >= x() && point_x < right() && point_y >= y() &&
         point_y < bottom();
}

bool RectF::Contains(const RectF& rect) const {
  return rect.x() >= x() && rect.right() <= right() && rect.y() >= y() &&
         rect.bottom() <= bottom();
}

// Touching edges do not count as an intersection.
bool RectF::Intersects(const RectF& rect) const {
  return !(IsEmpty() || rect.IsEmpty() || rect.x() >= right() ||
           rect.right() <= x() || rect.y() >= bottom() || rect.bottom() <= y());
}

void RectF::Intersect(const RectF& rect) {
  if (!Intersects(rect)) {
    SetRect(0, 0, 0, 0);
    return;
  }
  float left = std::max(x(), rect.x());
  float top = std::max(y(), rect.y());
  float new_right = std::min(right(), rect.right());
  float new_bottom = std::min(bottom(), rect.bottom());
  SetRect(left, top, new_right - left, new_bottom - top);
}

void RectF::Union(const RectF& rect) {
  if (rect.IsEmpty())
    return;
  if (IsEmpty()) {
    *this = rect;
    return;
  }
  float left = std::min(x(), rect.x());
  float top = std::min(y(), rect.y());
  float new_right = std::max(right(), rect.right());
  float new_bottom = std::max(bottom(), rect.bottom());
  // Any gap between the two is covered as well: spans 0 to 1 and 5 to 7 give left 0 and width 7.
  SetRect(left, top, new_right - left, new_bottom - top);
}

std::string RectF::ToString() const {
  return origin_.ToString() + " " + size_.ToString();
}

void PrintTo(const RectF& rect, std::ostream* os) {
  *os << rect.ToString();
}

}  // namespace gfx
