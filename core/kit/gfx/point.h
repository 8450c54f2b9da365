// An integer point (x, y).
#ifndef GFX_POINT_H_
#define GFX_POINT_H_

#include <ostream>
#include <string>

#include "gfx/safe_integer_conversions.h"
#include "gfx/vector2d.h"

namespace gfx {

// A position that may lie anywhere in the int range. Moves saturate each axis on its own, so
// moving back by the same vector does not restore a point that hit the limit.
class Point {
 public:
  constexpr Point() = default;
  constexpr Point(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  void set_x(int x) { x_ = x; }
  constexpr int y() const { return y_; }
  void set_y(int y) { y_ = y; }

  void SetPoint(int x, int y) {
    x_ = x;
    y_ = y;
  }

  // Moves the point, saturating at the int range.
  void Offset(int delta_x, int delta_y) {
    x_ = SaturatedAdd(x_, delta_x);
    y_ = SaturatedAdd(y_, delta_y);
  }

  void operator+=(const Vector2d& vector) { Offset(vector.x(), vector.y()); }
  // Subtracts directly instead of calling Offset() with negated values, since the lowest int has
  // no exact negation: x = -1 minus -2147483648 gives exactly 2147483647.
  void operator-=(const Vector2d& vector) {
    x_ = SaturatedSub(x_, vector.x());
    y_ = SaturatedSub(y_, vector.y());
  }

  void SetToMin(const Point& other);
  void SetToMax(const Point& other);

  bool IsOrigin() const { return x_ == 0 && y_ == 0; }
  Vector2d OffsetFromOrigin() const { return Vector2d(x_, y_); }

  // "x,y".
  std::string ToString() const;

 private:
  int x_ = 0;
  int y_ = 0;
};

inline bool operator==(const Point& lhs, const Point& rhs) {
  return lhs.x() == rhs.x() && lhs.y() == rhs.y();
}
inline bool operator!=(const Point& lhs, const Point& rhs) {
  return !(lhs == rhs);
}
inline Point operator+(Point lhs, const Vector2d& rhs) {
  lhs += rhs;
  return lhs;
}
inline Point operator-(Point lhs, const Vector2d& rhs) {
  lhs -= rhs;
  return lhs;
}
// The vector leads from rhs to lhs: (5, 7) - (2, 3) is (3, 4). Adding it to rhs gives lhs back
// unless an axis saturated.
inline Vector2d operator-(const Point& lhs, const Point& rhs) {
  return Vector2d(SaturatedSub(lhs.x(), rhs.x()),
                  SaturatedSub(lhs.y(), rhs.y()));
}
// The inverse of Point::OffsetFromOrigin().
inline Point PointAtOffsetFromOrigin(const Vector2d& offset) {
  return Point(offset.x(), offset.y());
}

void PrintTo(const Point& point, std::ostream* os);

}  // namespace gfx

#endif  // GFX_POINT_H_
