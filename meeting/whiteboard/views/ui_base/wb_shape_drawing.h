// The decorations and compound shapes of whiteboard items, drawn on a
// WbCanvas, and the point lists items use to draw and hit-test: selection
// handles (white 6 x 6 squares or discs outlined in a colour), arrow heads
// (two strokes 30 degrees off the shaft, 10 pixels long or five times the
// pen's width when that is more), rhombi and the area 24
// pixels either side of a line. Coordinates saturate at the 32-bit limits.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_SHAPE_DRAWING_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_SHAPE_DRAWING_H_

#include <vector>

#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"

namespace wb {
namespace uibase {

inline constexpr int kHandleSize = 6;
inline constexpr int kArrowHeadLength = 10;
// However wide a peer's pen.
inline constexpr float kMaxArrowHeadLength = 1000.0f;
inline constexpr int kLineHitDistance = 24;

// (p.x - 3, p.y - 3, 6, 6).
gfx::Rect HandleRect(const gfx::Point& p);
// Edge middles, with integer halves.
gfx::Point TopCentre(const gfx::Rect& r);
gfx::Point BottomCentre(const gfx::Rect& r);
gfx::Point LeftCentre(const gfx::Rect& r);
gfx::Point RightCentre(const gfx::Rect& r);
// Left, top, right and bottom middles, in that order.
std::vector<gfx::Point> RhombusPoints(const gfx::Rect& r);
void DrawRhombus(WbCanvas& canvas,
                 const gfx::Rect& r,
                 const WbPaintState& state);
// The shaft and, at `to`, the head, as long as the state's pen asks;
// nothing when the points are equal.
void DrawArrowLine(WbCanvas& canvas,
                   const gfx::Point& from,
                   const gfx::Point& to,
                   const WbPaintState& state);
// The two points the head strokes start from, for a pen `pen_width` wide;
// false when the points are equal.
bool ArrowHeadPoints(const gfx::Point& from,
                     const gfx::Point& to,
                     gfx::PointF* first,
                     gfx::PointF* second,
                     float pen_width = 0.0f);
// kArrowHeadLength, or five times a wider pen's width: a wide shaft would
// swallow a head of fixed size.
float ArrowHeadLength(float pen_width);
// Four points around the segment, widened by 24 pixels each side: (B + o),
// (B - o), (A - o), (A + o). A segment of length 0 gives four equal points.
std::vector<gfx::Point> LineHitPolygon(const gfx::Point& from,
                                       const gfx::Point& to);
// Four corners, then the left, top, right and bottom middles.
void DrawResizeHandles(WbCanvas& canvas, const gfx::Rect& r, WbColor color);
void DrawEdgeHandles(WbCanvas& canvas, const gfx::Rect& r, WbColor color);
// Discs when `round`, squares otherwise.
void DrawEndpointHandles(WbCanvas& canvas,
                         const gfx::Point& a,
                         const gfx::Point& b,
                         WbColor color,
                         bool round);
// |a - b| x 100000 <= min(|a|, |b|).
bool FuzzyEqual(float a, float b);

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_SHAPE_DRAWING_H_
