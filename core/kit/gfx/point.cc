/*
 * Combines two points axis by axis and prints a point. A minimum or maximum may equal neither
 * input: (1, 9) and (4, 2) have the minimum (1, 2).
 */
#include "gfx/point.h"

#include <algorithm>

namespace gfx {

void Point::SetToMin(const Point& other) {
  x_ = std::min(x_, other.x_);
  y_ = std::min(y_, other.y_);
}

void Point::SetToMax(const Point& other) {
  x_ = std::max(x_, other.x_);
  y_ = std::max(y_, other.y_);
}

std::string Point::ToString() const {
  return std::to_string(x_) + "," + std::to_string(y_);
}

void PrintTo(const Point& point, std::ostream* os) {
  *os << point.ToString();
}

}  // namespace gfx
