// An integer rectangle: origin (x, y) and size (width, height).
//
// Width and height are never negative, and the size is clamped so that
// right() and bottom() stay inside the int range. Empty rectangles (width or
// height 0) contain nothing, intersect nothing and are ignored by Union.
#ifndef GFX_RECT_H_
#define GFX_RECT_H_

#include <ostream>
#include <string>

#include "gfx/insets.h"
#include "gfx/point.h"
#include "gfx/size.h"
#include "gfx/vector2d.h"

namespace gfx {

class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : size_(width, height) {}
  constexpr Rect(int x, int y, int width, int height)
      : origin_(x, y),
        size_(ClampedLength(x, width), ClampedLength(y, height)) {}
  constexpr explicit Rect(const Size& size) : size_(size) {}
  constexpr Rect(const Point& origin, const Size& size)
      : origin_(origin),
        size_(ClampedLength(origin.x(), size.width()),
              ClampedLength(origin.y(), size.height())) {}

  constexpr int x() const { return origin_.x(); }
  constexpr int y() const { return origin_.y(); }
  constexpr int width() const { return size_.width(); }
  constexpr int height() const { return size_.height(); }
  void set_x(int x) {
    origin_.set_x(x);
    size_.set_width(ClampedLength(x, width()));
  }
  void set_y(int y) {
    origin_.set_y(y);
    size_.set_height(ClampedLength(y, height()));
  }
  void set_width(int width) { size_.set_width(ClampedLength(x(), width)); }
  void set_height(int height) { size_.set_height(ClampedLength(y(), height)); }

  constexpr const Point& origin() const { return origin_; }
  void set_origin(const Point& origin) {
    origin_ = origin;
    set_width(width());
    set_height(height());
  }
  constexpr const Size& size() const { return size_; }
  void set_size(const Size& size) {
    set_width(size.width());
    set_height(size.height());
  }

  constexpr int right() const { return x() + width(); }
  constexpr int bottom() const { return y() + height(); }
  Point top_right() const { return Point(right(), y()); }
  Point bottom_left() const { return Point(x(), bottom()); }
  Point bottom_right() const { return Point(right(), bottom()); }
  Vector2d OffsetFromOrigin() const { return Vector2d(x(), y()); }

  void SetRect(int x, int y, int width, int height) {
    origin_.SetPoint(x, y);
    set_width(width);
    set_height(height);
  }

  // Sets the rectangle from its edges; a right edge left of the left edge
  // (or a bottom above the top) gives width (height) 0.
  void SetByBounds(int left, int top, int right, int bottom);

  // Shrinks the rectangle by the insets: the origin moves by (left, top) and
  // the size loses the insets' width and height, never below 0. Negative
  // insets grow it.
  void Inset(const Insets& insets);
  void Inset(int horizontal, int vertical);
  void Inset(int left, int top, int right, int bottom);

  // Moves the rectangle, saturating at the int range.
  void Offset(int horizontal, int vertical);
  void Offset(const Vector2d& distance) { Offset(distance.x(), distance.y()); }
  void operator+=(const Vector2d& offset) { Offset(offset); }
  void operator-=(const Vector2d& offset) { Offset(-offset); }

  bool IsEmpty() const { return size_.IsEmpty(); }

  // Whether the point lies inside (right and bottom edges excluded).
  bool Contains(int point_x, int point_y) const;
  bool Contains(const Point& point) const {
    return Contains(point.x(), point.y());
  }
  // Whether the rectangle lies wholly inside this one.
  bool Contains(const Rect& rect) const;

  // Whether the two share at least one pixel; false when either is empty.
  bool Intersects(const Rect& rect) const;

  // Becomes the common part of the two, or 0,0 0x0 when there is none.
  void Intersect(const Rect& rect);

  // Becomes the smallest rectangle containing both; empty rectangles do not
  // count (the union with an empty rectangle changes nothing).
  void Union(const Rect& rect);

  // Removes |rect| only where the rest stays one rectangle (it covers a
  // whole side band of this one); otherwise nothing changes. Covered whole,
  // this one becomes 0,0 0x0.
  void Subtract(const Rect& rect);

  // Shrinks the size to at most |size| and centres the result inside the
  // previous rectangle.
  void ClampToCenteredSize(const Size& size);

  Point CenterPoint() const;

  // "x,y WxH".
  std::string ToString() const;

 private:
  // The largest length <= |length| (and >= 0) that keeps origin + length
  // inside the int range.
  static constexpr int ClampedLength(int origin, int length) {
    if (length <= 0)
      return 0;
    return origin > 0 && length > 2147483647 - origin ? 2147483647 - origin
                                                      : length;
  }

  Point origin_;
  Size size_;
};

inline bool operator==(const Rect& lhs, const Rect& rhs) {
  return lhs.origin() == rhs.origin() && lhs.size() == rhs.size();
}
inline bool operator!=(const Rect& lhs, const Rect& rhs) {
  return !(lhs == rhs);
}
inline Rect operator+(Rect lhs, const Vector2d& rhs) {
  lhs.Offset(rhs);
  return lhs;
}
inline Rect operator-(Rect lhs, const Vector2d& rhs) {
  lhs.Offset(-rhs);
  return lhs;
}

Rect IntersectRects(const Rect& a, const Rect& b);
Rect UnionRects(const Rect& a, const Rect& b);
Rect SubtractRects(const Rect& a, const Rect& b);
// The largest rectangle inside |rect| scaled: left and top rounded up, right
// and bottom rounded down, each saturated to the int range. A scale of 1
// keeps the rectangle.
Rect ScaleToEnclosedRect(const Rect& rect, float x_scale, float y_scale);
Rect ScaleToEnclosedRect(const Rect& rect, float scale);

void PrintTo(const Rect& rect, std::ostream* os);

}  // namespace gfx

#endif  // GFX_RECT_H_
