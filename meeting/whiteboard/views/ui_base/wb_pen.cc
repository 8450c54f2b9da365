#include "meeting/whiteboard/views/ui_base/wb_pen.h"

namespace wb {
namespace uibase {

WbColor WbPen::DrawingColor() const {
  if (color)
    return *color;
  if (brush)
    return brush->ColorOrDefault();
  return WbColor();
}

bool operator==(const WbPen& a, const WbPen& b) {
  return a.width == b.width && a.StyleOrDefault() == b.StyleOrDefault() &&
         a.CapOrDefault() == b.CapOrDefault() &&
         a.JoinOrDefault() == b.JoinOrDefault() &&
         a.color.value_or(WbColor()) == b.color.value_or(WbColor()) &&
         a.brush.value_or(WbBrush()) == b.brush.value_or(WbBrush());
}

}  // namespace uibase
}  // namespace wb
