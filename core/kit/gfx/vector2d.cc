#include "gfx/vector2d.h"

#include <algorithm>

namespace gfx {

void Vector2d::SetToMin(const Vector2d& other) {
  x_ = std::min(x_, other.x_);
  y_ = std::min(y_, other.y_);
}

void Vector2d::SetToMax(const Vector2d& other) {
  x_ = std::max(x_, other.x_);
  y_ = std::max(y_, other.y_);
}

std::string Vector2d::ToString() const {
  return "[" + std::to_string(x_) + " " + std::to_string(y_) + "]";
}

void PrintTo(const Vector2d& vector, std::ostream* os) {
  *os << vector.ToString();
}

}  // namespace gfx
