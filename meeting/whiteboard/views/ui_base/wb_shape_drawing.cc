/*
 * Works out the points of handles, arrow heads, rhombi and line hit areas from integer rectangles
 * and segments, and draws the shapes on a WbCanvas. The edge-middle functions feed both the
 * rhombus and the handle lists, and the three handle functions end in DrawHandles, which paints a
 * whole list with one state. Lengths and angles are computed in double and integer sums saturate,
 * so extreme coordinates stop at the int limits and do not wrap. Nothing is kept between calls.
 */
#include "meeting/whiteboard/views/ui_base/wb_shape_drawing.h"

#include <algorithm>
#include <cmath>

#include "gfx/safe_integer_conversions.h"

namespace wb {
namespace uibase {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Integer halves drop the remainder: origin 10 with extent 5 gives 12.
int Middle(int origin, int extent) {
  return gfx::SaturatedAdd(origin, extent / 2);
}

gfx::Point Offset(const gfx::Point& p, int dx, int dy) {
  return gfx::Point(gfx::SaturatedAdd(p.x(), dx), gfx::SaturatedAdd(p.y(), dy));
}

WbPaintState HandleState(WbColor color) {
  WbPaintState state;
  state.SetPen(WbPen(WbBrush(color, 1), 1.0f, 1, 32, 128));
  state.SetBrush(WbBrush::Named(3));
  return state;
}

void DrawHandles(WbCanvas& canvas,
                 const std::vector<gfx::Point>& points,
                 WbColor color,
                 bool round) {
  canvas.Save();
  const WbPaintState state = HandleState(color);
  for (const gfx::Point& p : points) {
    if (round)
      canvas.DrawPointMarker(p, state);
    else
      canvas.DrawRect(HandleRect(p), state);
  }
  canvas.Restore();
}

}  // namespace

gfx::Rect HandleRect(const gfx::Point& p) {
  return gfx::Rect(gfx::SaturatedSub(p.x(), kHandleSize / 2),
                   gfx::SaturatedSub(p.y(), kHandleSize / 2), kHandleSize,
                   kHandleSize);
}

gfx::Point TopCentre(const gfx::Rect& r) {
  return gfx::Point(Middle(r.x(), r.width()), r.y());
}

gfx::Point BottomCentre(const gfx::Rect& r) {
  return gfx::Point(Middle(r.x(), r.width()), r.bottom());
}

gfx::Point LeftCentre(const gfx::Rect& r) {
  return gfx::Point(r.x(), Middle(r.y(), r.height()));
}

gfx::Point RightCentre(const gfx::Rect& r) {
  return gfx::Point(r.right(), Middle(r.y(), r.height()));
}

// The order walks round the outline; swapping two neighbours would make the sides cross.
std::vector<gfx::Point> RhombusPoints(const gfx::Rect& r) {
  return {LeftCentre(r), TopCentre(r), RightCentre(r), BottomCentre(r)};
}

void DrawRhombus(WbCanvas& canvas,
                 const gfx::Rect& r,
                 const WbPaintState& state) {
  canvas.DrawPolygon(RhombusPoints(r), state);
}

// Width 2 gives 10, not above the plain length, so the head stays 10; width 3 gives 15; width 300
// gives 1500, cut to 1000.
float ArrowHeadLength(float pen_width) {
  constexpr float kPerWidth = 5.0f;
  // NaN and negative widths draw the plain head.
  if (!(pen_width * kPerWidth > kArrowHeadLength))
    return static_cast<float>(kArrowHeadLength);
  return std::min(pen_width * kPerWidth, kMaxArrowHeadLength);
}

bool ArrowHeadPoints(const gfx::Point& from,
                     const gfx::Point& to,
                     gfx::PointF* first,
                     gfx::PointF* second,
                     float pen_width) {
  const double length = ArrowHeadLength(pen_width);
  // Widened before subtracting, as the difference of two ints can overflow an int.
  const double dx = static_cast<double>(to.x()) - from.x();
  const double dy = static_cast<double>(to.y()) - from.y();
  const float len = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  if (FuzzyEqual(len, 0))
    return false;
  // `len` was rounded to float, so dx / len can land just outside -1 to 1, where acos gives NaN.
  const double f = std::acos(std::clamp(dx / len, -1.0, 1.0));
  // From (0, 0) to (100, 0) with length 10, f is 0 and g is 2 pi; h1 and h2 become 5/3 pi and 4/3
  // pi, and the points are about (91.3, 5) and (91.3, -5).
  const double g = dy >= 0 ? 2 * kPi - f : f;
  const double h1 = g - kPi / 3;
  const double h2 = g - kPi + kPi / 3;
  *first = gfx::PointF(static_cast<float>(to.x() + length * std::sin(h1)),
                       static_cast<float>(to.y() + length * std::cos(h1)));
  *second = gfx::PointF(static_cast<float>(to.x() + length * std::sin(h2)),
                        static_cast<float>(to.y() + length * std::cos(h2)));
  return true;
}

void DrawArrowLine(WbCanvas& canvas,
                   const gfx::Point& from,
                   const gfx::Point& to,
                   const WbPaintState& state) {
  gfx::PointF first, second;
  const float width = state.pen() ? state.pen()->width : 0.0f;
  // Tested before any drawing, so equal points leave no shaft either.
  if (!ArrowHeadPoints(from, to, &first, &second, width))
    return;
  canvas.DrawLine(from, to, state);
  const gfx::PointF tip(to);
  canvas.DrawLine(first, tip, state);
  canvas.DrawLine(second, tip, state);
}

std::vector<gfx::Point> LineHitPolygon(const gfx::Point& from,
                                       const gfx::Point& to) {
  // (a, b) is perpendicular to the segment. From (0, 0) to (100, 0) it is (0, -100), the offset is
  // (0, -24), and the corners are (100, -24), (100, 24), (0, 24), (0, -24), in order round the
  // outline.
  const double a = static_cast<double>(to.y()) - from.y();
  const double b = static_cast<double>(from.x()) - to.x();
  const double len = std::sqrt(a * a + b * b);
  int ox = 0, oy = 0;
  if (len > 0) {
    ox = gfx::ClampToInt(std::trunc(kLineHitDistance * a / len));
    oy = gfx::ClampToInt(std::trunc(kLineHitDistance * b / len));
  }
  return {Offset(to, ox, oy), Offset(to, -ox, -oy), Offset(from, -ox, -oy),
          Offset(from, ox, oy)};
}

void DrawResizeHandles(WbCanvas& canvas, const gfx::Rect& r, WbColor color) {
  DrawHandles(canvas,
              {r.origin(), gfx::Point(r.right(), r.y()),
               gfx::Point(r.x(), r.bottom()), gfx::Point(r.right(), r.bottom()),
               LeftCentre(r), TopCentre(r), RightCentre(r), BottomCentre(r)},
              color, false);
}

void DrawEdgeHandles(WbCanvas& canvas, const gfx::Rect& r, WbColor color) {
  DrawHandles(canvas,
              {LeftCentre(r), TopCentre(r), RightCentre(r), BottomCentre(r)},
              color, false);
}

void DrawEndpointHandles(WbCanvas& canvas,
                         const gfx::Point& a,
                         const gfx::Point& b,
                         WbColor color,
                         bool round) {
  DrawHandles(canvas, {a, b}, color, round);
}

bool FuzzyEqual(float a, float b) {
  // The tolerance is relative, so against 0 only 0 itself is equal; 100000 and 100001 just pass.
  return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

}  // namespace uibase
}  // namespace wb
