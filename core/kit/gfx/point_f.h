// A floating-point point (x, y).
#ifndef GFX_POINT_F_H_
#define GFX_POINT_F_H_

#include <ostream>
#include <string>

#include "gfx/point.h"

namespace gfx {

class PointF {
 public:
  constexpr PointF() = default;
  constexpr PointF(float x, float y) : x_(x), y_(y) {}
  // Explicit because precision can be lost: a float holds every integer only up to 16777216, so
  // 16777217 becomes 16777216.
  constexpr explicit PointF(const Point& p)
      : x_(static_cast<float>(p.x())), y_(static_cast<float>(p.y())) {}

  constexpr float x() const { return x_; }
  void set_x(float x) { x_ = x; }
  constexpr float y() const { return y_; }
  void set_y(float y) { y_ = y; }

  void SetPoint(float x, float y) {
    x_ = x;
    y_ = y;
  }
  // Plain float addition, unlike the saturating Point::Offset(): a sum beyond the float range
  // becomes infinite.
  void Offset(float delta_x, float delta_y) {
    x_ += delta_x;
    y_ += delta_y;
  }

  bool IsOrigin() const { return x_ == 0 && y_ == 0; }

  // "x,y" with six decimals.
  std::string ToString() const;

 private:
  float x_ = 0;
  float y_ = 0;
};

// Compares exactly, with no tolerance, and a point with a NaN coordinate is unequal even to
// itself.
inline bool operator==(const PointF& lhs, const PointF& rhs) {
  return lhs.x() == rhs.x() && lhs.y() == rhs.y();
}
inline bool operator!=(const PointF& lhs, const PointF& rhs) {
  return !(lhs == rhs);
}

// Integer points around a floating-point one, saturating at the int range.
Point ToFlooredPoint(const PointF& point);
// Rounds towards positive infinity: (-1.5, 1.2) becomes (-1, 2), where flooring gives (-2, 1).
Point ToCeiledPoint(const PointF& point);
Point ToRoundedPoint(const PointF& point);

void PrintTo(const PointF& point, std::ostream* os);

}  // namespace gfx

#endif  // GFX_POINT_F_H_
