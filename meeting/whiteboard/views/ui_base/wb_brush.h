// A fill: an optional colour (absent reads 0) and an optional brush style in
// Qt's numbering (0 "NoBrush", 1 "SolidPattern", ... 14 "DiagCrossPattern";
// absent reads 0).
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_BRUSH_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_BRUSH_H_

#include <optional>

#include "meeting/whiteboard/views/ui_base/wb_color.h"

namespace wb {
namespace uibase {

struct WbBrush {
  WbBrush() = default;
  explicit WbBrush(int brush_style) : style(brush_style) {}
  WbBrush(WbColor brush_color, int brush_style)
      : color(brush_color), style(brush_style) {}
  // Solid, in the named colour.
  static WbBrush Named(int index) { return WbBrush(WbColor::Named(index), 1); }

  WbColor ColorOrDefault() const { return color.value_or(WbColor()); }
  int StyleOrDefault() const { return style.value_or(0); }

  // Compares the values read with their defaults.
  friend bool operator==(const WbBrush& a, const WbBrush& b) {
    return a.ColorOrDefault() == b.ColorOrDefault() &&
           a.StyleOrDefault() == b.StyleOrDefault();
  }
  friend bool operator!=(const WbBrush& a, const WbBrush& b) {
    return !(a == b);
  }

  std::optional<WbColor> color;
  std::optional<int> style;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_BRUSH_H_
