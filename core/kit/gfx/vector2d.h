// An integer displacement (x, y).
#ifndef GFX_VECTOR2D_H_
#define GFX_VECTOR2D_H_

#include <ostream>
#include <string>

#include "gfx/safe_integer_conversions.h"

namespace gfx {

class Vector2d {
 public:
  constexpr Vector2d() = default;
  constexpr Vector2d(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  void set_x(int x) { x_ = x; }
  constexpr int y() const { return y_; }
  void set_y(int y) { y_ = y; }

  bool IsZero() const { return x_ == 0 && y_ == 0; }

  // Component-wise, saturating at the int range.
  void Add(const Vector2d& other) {
    x_ = SaturatedAdd(x_, other.x_);
    y_ = SaturatedAdd(y_, other.y_);
  }
  void Subtract(const Vector2d& other) {
    x_ = SaturatedSub(x_, other.x_);
    y_ = SaturatedSub(y_, other.y_);
  }

  void operator+=(const Vector2d& other) { Add(other); }
  void operator-=(const Vector2d& other) { Subtract(other); }

  void SetToMin(const Vector2d& other);
  void SetToMax(const Vector2d& other);

  // "[x y]".
  std::string ToString() const;

 private:
  int x_ = 0;
  int y_ = 0;
};

inline bool operator==(const Vector2d& lhs, const Vector2d& rhs) {
  return lhs.x() == rhs.x() && lhs.y() == rhs.y();
}
inline bool operator!=(const Vector2d& lhs, const Vector2d& rhs) {
  return !(lhs == rhs);
}
inline Vector2d operator-(const Vector2d& v) {
  return Vector2d(SaturatedSub(0, v.x()), SaturatedSub(0, v.y()));
}
inline Vector2d operator+(Vector2d lhs, const Vector2d& rhs) {
  lhs.Add(rhs);
  return lhs;
}
inline Vector2d operator-(Vector2d lhs, const Vector2d& rhs) {
  lhs.Subtract(rhs);
  return lhs;
}

void PrintTo(const Vector2d& vector, std::ostream* os);

}  // namespace gfx

#endif  // GFX_VECTOR2D_H_
