/*
 * Prints floating-point points and turns them into integer ones, rounding x and y independently.
 */
#include "gfx/point_f.h"

#include <cstdio>

namespace gfx {

std::string PointF::ToString() const {
  // Fits the longest finite pair: a sign, 39 digits, the point and six decimals make 47
  // characters, so two numbers, the comma and the terminator take 96.
  char buffer[96];
  std::snprintf(buffer, sizeof(buffer), "%f,%f", x_, y_);
  return buffer;
}

Point ToFlooredPoint(const PointF& point) {
  return Point(ToFlooredInt(point.x()), ToFlooredInt(point.y()));
}

Point ToCeiledPoint(const PointF& point) {
  return Point(ToCeiledInt(point.x()), ToCeiledInt(point.y()));
}

Point ToRoundedPoint(const PointF& point) {
  return Point(ToRoundedInt(point.x()), ToRoundedInt(point.y()));
}

void PrintTo(const PointF& point, std::ostream* os) {
  *os << point.ToString();
}

}  // namespace gfx
