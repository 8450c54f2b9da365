/*
 * Moves, shrinks, combines and scales integer rectangles. Operations that work on edges pick a
 * left, top, right and bottom and pass them to SetByBounds(), which turns them back into an origin
 * and a size. The size setters clamp against the current origin, so the origin has to be stored
 * first. The free functions taking two rectangles change a copy of the first.
 */
#include "gfx/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gfx {

// The differences need 64 bits: edges at -2000000000 and 2000000000 are 4000000000 apart. That
// width clamps to 2147483647, so the right edge then ends at 147483647.
void Rect::SetByBounds(int left, int top, int right, int bottom) {
  SetRect(left, top, ClampToInt(static_cast<int64_t>(right) - left),
          ClampToInt(static_cast<int64_t>(bottom) - top));
}

void Rect::Inset(const Insets& insets) {
  Inset(insets.left(), insets.top(), insets.right(), insets.bottom());
}

void Rect::Inset(int horizontal, int vertical) {
  Inset(horizontal, vertical, horizontal, vertical);
}

// The origin moves by the full left and top even when the size stops at 0: a width of 10 with 8
// off each side becomes 0, and x still grows by 8.
void Rect::Inset(int left, int top, int right, int bottom) {
  int64_t new_width = static_cast<int64_t>(width()) - left - right;
  int64_t new_height = static_cast<int64_t>(height()) - top - bottom;
  origin_.Offset(left, top);
  set_width(ClampToInt(std::max<int64_t>(new_width, 0)));
  set_height(ClampToInt(std::max<int64_t>(new_height, 0)));
}

void Rect::Offset(int horizontal, int vertical) {
  origin_.Offset(horizontal, vertical);
  // Storing the same size again repeats the clamp at the new origin: at x 2147483640 a width of 20
  // is cut to 7.
  set_width(width());
  set_height(height());
}

bool Rect::Contains(int point_x, int point_y) const {
  return point_x >= x() && point_x < right() && point_y >= y() &&
         point_y < bottom();
}

bool Rect::Contains(const Rect& rect) const {
  return rect.x() >= x() && rect.right() <= right() && rect.y() >= y() &&
         rect.bottom() <= bottom();
}

// Rectangles that only touch do not intersect: one ending at x 10 and one starting there share no
// pixel.
bool Rect::Intersects(const Rect& rect) const {
  return !(IsEmpty() || rect.IsEmpty() || rect.x() >= right() ||
           rect.right() <= x() || rect.y() >= bottom() || rect.bottom() <= y());
}

void Rect::Intersect(const Rect& rect) {
  if (!Intersects(rect)) {
    SetRect(0, 0, 0, 0);
    return;
  }
  int left = std::max(x(), rect.x());
  int top = std::max(y(), rect.y());
  int new_right = std::min(right(), rect.right());
  int new_bottom = std::min(bottom(), rect.bottom());
  SetByBounds(left, top, new_right, new_bottom);
}

void Rect::Union(const Rect& rect) {
  if (rect.IsEmpty())
    return;
  // Without this case the empty rectangle's own origin would stretch the result out to it.
  if (IsEmpty()) {
    *this = rect;
    return;
  }
  int left = std::min(x(), rect.x());
  int top = std::min(y(), rect.y());
  int new_right = std::max(right(), rect.right());
  int new_bottom = std::max(bottom(), rect.bottom());
  SetByBounds(left, top, new_right, new_bottom);
}

void Rect::Subtract(const Rect& rect) {
  if (!Intersects(rect))
    return;
  if (rect.Contains(*this)) {
    SetRect(0, 0, 0, 0);
    return;
  }
  int left = x();
  int top = y();
  int new_right = right();
  int new_bottom = bottom();
  // Here |rect| spans the full height, so a band at the left or right can go: 0,0 10x10 minus 6,0
  // 10x10 leaves 0,0 6x10. A band in the middle would leave two pieces, so no edge changes.
  if (rect.y() <= y() && rect.bottom() >= bottom()) {
    if (rect.x() <= x())
      left = rect.right();
    else if (rect.right() >= right())
      new_right = rect.x();
  } else if (rect.x() <= x() && rect.right() >= right()) {
    if (rect.y() <= y())
      top = rect.bottom();
    else if (rect.bottom() >= bottom())
      new_bottom = rect.y();
  }
  SetByBounds(left, top, new_right, new_bottom);
}

void Rect::ClampToCenteredSize(const Size& size) {
  int new_width = std::min(width(), size.width());
  int new_height = std::min(height(), size.height());
  // Halving truncates, so an odd remainder leaves the extra pixel on the right: going from width
  // 10 to 5 moves x by 2.
  int new_x = x() + (width() - new_width) / 2;
  int new_y = y() + (height() - new_height) / 2;
  SetRect(new_x, new_y, new_width, new_height);
}

Point Rect::CenterPoint() const {
  // Adding half the width to x stays between x and right(), whereas x + right() could overflow.
  return Point(x() + width() / 2, y() + height() / 2);
}

std::string Rect::ToString() const {
  return origin_.ToString() + " " + size_.ToString();
}

Rect IntersectRects(const Rect& a, const Rect& b) {
  Rect result = a;
  result.Intersect(b);
  return result;
}

Rect UnionRects(const Rect& a, const Rect& b) {
  Rect result = a;
  result.Union(b);
  return result;
}

void PrintTo(const Rect& rect, std::ostream* os) {
  *os << rect.ToString();
}

Rect SubtractRects(const Rect& a, const Rect& b) {
  Rect result = a;
  result.Subtract(b);
  return result;
}

namespace {

// Converting a NaN or out-of-range double to int is undefined, so those values are handled before
// the cast. NaN, the one value unequal to itself, becomes 0.
int SaturatedInt(double value) {
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

}  // namespace

Rect ScaleToEnclosedRect(const Rect& rect, float x_scale, float y_scale) {
  if (x_scale == 1.0f && y_scale == 1.0f)
    return rect;
  // A double holds every int exactly, which a float does not, so the edge is widened before
  // scaling.
  const int left =
      SaturatedInt(std::ceil(static_cast<double>(rect.x()) * x_scale));
  const int top =
      SaturatedInt(std::ceil(static_cast<double>(rect.y()) * y_scale));
  const int new_right = rect.width() == 0
                            ? left
                            : SaturatedInt(std::floor(
                                  static_cast<double>(rect.right()) * x_scale));
  const int new_bottom =
      rect.height() == 0 ? top
                         : SaturatedInt(std::floor(
                               static_cast<double>(rect.bottom()) * y_scale));
  Rect result;
  // Rounding inwards can make the edges cross: x from 1 to 2 at scale 0.4 gives left 1 and right
  // 0. Taking the larger one leaves width 0.
  result.SetByBounds(left, top, std::max(left, new_right),
                     std::max(top, new_bottom));
  return result;
}

Rect ScaleToEnclosedRect(const Rect& rect, float scale) {
  return ScaleToEnclosedRect(rect, scale, scale);
}

}  // namespace gfx
