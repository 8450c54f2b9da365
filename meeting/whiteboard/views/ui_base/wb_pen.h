// An outline: optional style (Qt's numbering, 0 "NoPen" to 5
// "DashDotDotLine"; absent reads 1), cap (0 flat, 16 square, 32 round; absent
// reads 16), join (0 miter, 64 bevel, 128 round; absent reads 64), colour,
// brush, and a width in pixels.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PEN_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PEN_H_

#include <optional>

#include "meeting/whiteboard/views/ui_base/wb_brush.h"
#include "meeting/whiteboard/views/ui_base/wb_color.h"

namespace wb {
namespace uibase {

struct WbPen {
  // Black (named colour 2), width 1, everything else absent.
  WbPen() : color(WbColor::Named(2)) {}
  // One colour, width 1.
  explicit WbPen(WbColor pen_color) : color(pen_color) {}
  // All five present, colour absent.
  WbPen(const WbBrush& pen_brush,
        float pen_width,
        int pen_style,
        int pen_cap,
        int pen_join)
      : style(pen_style),
        cap(pen_cap),
        join(pen_join),
        brush(pen_brush),
        width(pen_width) {}
  // Style present and 0, everything else absent, width 1: draws nothing.
  static WbPen NoPen() {
    WbPen pen;
    pen.color.reset();
    pen.style = 0;
    return pen;
  }

  int StyleOrDefault() const { return style.value_or(1); }
  int CapOrDefault() const { return cap.value_or(16); }
  int JoinOrDefault() const { return join.value_or(64); }
  // Its colour if present, else its brush's colour, else 0.
  WbColor DrawingColor() const;

  friend bool operator==(const WbPen& a, const WbPen& b);
  friend bool operator!=(const WbPen& a, const WbPen& b) { return !(a == b); }

  std::optional<int> style;
  std::optional<int> cap;
  std::optional<int> join;
  std::optional<WbColor> color;
  std::optional<WbBrush> brush;
  float width = 1.0f;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PEN_H_
