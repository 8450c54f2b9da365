#include "meeting/whiteboard/views/ui_base/wb_window_geometry.h"

#include <cmath>

#include "gfx/safe_integer_conversions.h"

namespace wb {
namespace uibase {

namespace {

int ScaleRounded(int value, float factor) {
  return gfx::ClampToInt(
      std::round(static_cast<double>(value) * static_cast<double>(factor)));
}

}  // namespace

gfx::Size ScaleSize(const gfx::Size& size, float factor) {
  if (factor == 1.0f)
    return size;
  return gfx::Size(ScaleRounded(size.width(), factor),
                   ScaleRounded(size.height(), factor));
}

gfx::Point ScalePoint(const gfx::Point& point, float factor) {
  return gfx::Point(ScaleRounded(point.x(), factor),
                    ScaleRounded(point.y(), factor));
}

gfx::Rect ScaleRect(const gfx::Rect& rect,
                    double factor,
                    const gfx::Point& origin) {
  const int x = gfx::ClampToInt(
      std::trunc(static_cast<double>(rect.x()) * factor + origin.x()));
  const int y = gfx::ClampToInt(
      std::trunc(static_cast<double>(rect.y()) * factor + origin.y()));
  const int width =
      gfx::ClampToInt(std::ceil(static_cast<double>(rect.width()) * factor));
  const int height =
      gfx::ClampToInt(std::ceil(static_cast<double>(rect.height()) * factor));
  return gfx::Rect(x, y, width, height);
}

}  // namespace uibase
}  // namespace wb
