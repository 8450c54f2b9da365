#include "meeting/whiteboard/views/ui_base/wb_rubber_band.h"

#include <utility>

#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_shape_drawing.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace wb {
namespace uibase {
namespace {

constexpr int kBandMargin = 5;
constexpr int kBandArrowMargin = 10;
constexpr int kBandPenSolid = 1;
constexpr int kBandPenDash = 2;
constexpr int kBandCapRound = 32;
constexpr int kBandJoinRound = 128;

bool BandIsStroke(int type) {
  return type == kItemCurve || type == kItemMarker;
}

gfx::Rect BandGrown(gfx::Rect rect, int margin) {
  rect.Inset(-margin, -margin);
  return rect;
}

void BandRepaint(WbNativePainter* host, const gfx::Rect& area) {
  if (host && !area.IsEmpty())
    host->RepaintRect(area);
}

// The rectangle a moved item's outline covers when moved by `offset`.
gfx::Rect MovedFeedbackRect(const WbMovedItem& item,
                            const gfx::Vector2d& offset) {
  int margin = kBandMargin;
  if (item.type == kItemLine && item.arrowType != 0)
    margin += kBandArrowMargin;
  return BandGrown(item.viewRect + offset, margin);
}

}  // namespace

WbPaintState BandFeedbackPaint(const WbPaintState& base) {
  WbPaintState state = base;
  WbPen pen(WbColor::Named(2));
  pen.width = 1.0f;
  pen.style = kBandPenDash;
  pen.cap = kBandCapRound;
  pen.join = kBandJoinRound;
  state.SetPen(pen);
  state.SetBrush(WbBrush(0));
  return state;
}

gfx::Rect BandFeedbackRect(int type,
                           int arrow_type,
                           const gfx::Point& a,
                           const gfx::Point& b,
                           bool arrow_margin) {
  int margin = kBandMargin;
  if (arrow_margin && type == kItemLine && arrow_type != 0)
    margin += kBandArrowMargin;
  return BandGrown(RectSpannedBy(a, b), margin);
}

void DrawBandShape(WbCanvas& canvas,
                   int type,
                   int arrow_type,
                   const gfx::Point& from,
                   const gfx::Point& to,
                   const WbPaintState& state) {
  const gfx::Rect rect = RectSpannedBy(from, to);
  switch (type) {
    case kItemLine:
      if (arrow_type == 0) {
        canvas.DrawLine(from, to, state);
      } else if (arrow_type == 1) {
        DrawArrowLine(canvas, from, to, state);
      } else if (arrow_type == 2) {
        DrawArrowLine(canvas, from, to, state);
        DrawArrowLine(canvas, to, from, state);
      }
      break;
    case kItemRectangle:
    case kItemText:
    case kItemImage:
      canvas.DrawRect(rect, state);
      break;
    case kItemRoundRectangle:
      canvas.DrawRoundRect(rect, state);
      break;
    case kItemRhombus:
      DrawRhombus(canvas, rect, state);
      break;
    case kItemEllipse:
      canvas.DrawEllipse(rect, state);
      break;
    default:
      break;
  }
}

void DrawBandStroke(WbCanvas& canvas,
                    const std::vector<gfx::Point>& points,
                    const gfx::Vector2d& offset,
                    const WbPaintState& state) {
  if (points.empty())
    return;
  WbPath path(canvas.GetKind());
  const gfx::Point first = points.front() + offset;
  path.MoveTo(static_cast<float>(first.x()), static_cast<float>(first.y()));
  for (size_t i = 1; i < points.size(); ++i) {
    const gfx::Point p = points[i] + offset;
    path.LineTo(static_cast<float>(p.x()), static_cast<float>(p.y()));
  }
  canvas.DrawPath(path, state);
}

// Normal band.

WbNormalRubberBand::WbNormalRubberBand(WbNativePainter* band_host,
                                       int band_type,
                                       int band_arrow_type)
    : WbRubberBand(band_host, band_type, band_arrow_type) {}

void WbNormalRubberBand::Begin(const gfx::Point& position) {
  if (active)
    return;
  active = true;
  start = current = previous = position;
}

void WbNormalRubberBand::Move(const gfx::Point& position) {
  if (!active)
    return;
  gfx::Rect area = BandFeedbackRect(type, arrowType, start, current);
  area.Union(BandFeedbackRect(type, arrowType, start, position));
  previous = current;
  current = position;
  BandRepaint(host, area);
}

void WbNormalRubberBand::End() {
  if (!active)
    return;
  active = false;
  BandRepaint(host, BandFeedbackRect(type, arrowType, start, current));
}

void WbNormalRubberBand::Draw(WbCanvas& canvas,
                              const gfx::Rect& /*area*/,
                              const WbPaintState& base) {
  if (!active)
    return;
  canvas.Save();
  WbPaintState state = BandFeedbackPaint(base);
  state.set_composition_mode(kCompositionSourceXorDestination);
  DrawBandShape(canvas, type, arrowType, start, previous, state);
  state.set_composition_mode(kCompositionSourceOver);
  DrawBandShape(canvas, type, arrowType, start, current, state);
  canvas.Restore();
}

// Stroke band.

WbCurveRubberBand::WbCurveRubberBand(WbNativePainter* band_host,
                                     int band_type,
                                     float width,
                                     WbColor color)
    : WbRubberBand(band_host, band_type, 0),
      strokeWidth(width),
      strokeColor(color),
      path(std::make_unique<WbPath>(band_host ? band_host->GetKind() : 0)) {}

void WbCurveRubberBand::Begin(const gfx::Point& position) {
  strokePoints.clear();
  strokePoints.push_back(position);
  path->MoveTo(static_cast<float>(position.x()),
               static_cast<float>(position.y()));
}

void WbCurveRubberBand::Move(const gfx::Point& position) {
  if (strokePoints.empty())
    return;
  const int margin =
      gfx::ToTruncatedInt(static_cast<float>(kBandMargin) + strokeWidth);
  repaintArea.Union(
      BandGrown(RectSpannedBy(strokePoints.back(), position), margin));
  strokePoints.push_back(position);
  path->LineTo(static_cast<float>(position.x()),
               static_cast<float>(position.y()));
  BandRepaint(host, repaintArea);
}

void WbCurveRubberBand::End() {}

void WbCurveRubberBand::Draw(WbCanvas& canvas,
                             const gfx::Rect& /*area*/,
                             const WbPaintState& base) {
  canvas.Save();
  WbPaintState state = base;
  WbPen pen(strokeColor);
  pen.width = strokeWidth;
  pen.style = kBandPenSolid;
  pen.cap = kBandCapRound;
  pen.join = kBandJoinRound;
  state.SetPen(pen);
  state.SetBrush(WbBrush(0));
  state.set_composition_mode(type == kItemMarker
                                 ? kCompositionSourceAndDestination
                                 : kCompositionSourceOver);
  state.set_render_hint(kRenderHintAntialiasing);
  canvas.DrawPath(*path, state);
  canvas.Restore();
}

// Move band.

WbMoveItemsRubberBand::WbMoveItemsRubberBand(WbNativePainter* band_host)
    : WbRubberBand(band_host, -1, 0) {}

void WbMoveItemsRubberBand::AddItem(int item_type,
                                    int item_arrow_type,
                                    const gfx::Rect& view_rect,
                                    std::vector<gfx::Point> view_points) {
  WbMovedItem item;
  item.type = item_type;
  item.arrowType = item_arrow_type;
  item.viewRect = view_rect;
  item.viewPoints = std::move(view_points);
  movedItems.push_back(std::move(item));
}

void WbMoveItemsRubberBand::Begin(const gfx::Point& position) {
  if (active)
    return;
  active = true;
  start = current = previous = position;
}

void WbMoveItemsRubberBand::Move(const gfx::Point& position) {
  if (!active)
    return;
  const gfx::Vector2d old_offset = current - start;
  const gfx::Vector2d new_offset = position - start;
  gfx::Rect area;
  for (const WbMovedItem& item : movedItems) {
    area.Union(MovedFeedbackRect(item, old_offset));
    area.Union(MovedFeedbackRect(item, new_offset));
  }
  previous = current;
  current = position;
  BandRepaint(host, area);
}

void WbMoveItemsRubberBand::End() {
  if (!active)
    return;
  active = false;
  const gfx::Vector2d offset = current - start;
  gfx::Rect area;
  for (const WbMovedItem& item : movedItems)
    area.Union(MovedFeedbackRect(item, offset));
  BandRepaint(host, area);
}

void WbMoveItemsRubberBand::Draw(WbCanvas& canvas,
                                 const gfx::Rect& /*area*/,
                                 const WbPaintState& base) {
  if (!active)
    return;
  canvas.Save();
  WbPaintState state = BandFeedbackPaint(base);
  auto draw_all = [&](const gfx::Vector2d& offset) {
    for (const WbMovedItem& item : movedItems) {
      if (BandIsStroke(item.type)) {
        DrawBandStroke(canvas, item.viewPoints, offset, state);
      } else if (!item.viewPoints.empty()) {
        DrawBandShape(canvas, item.type, item.arrowType,
                      item.viewPoints.front() + offset,
                      item.viewPoints.back() + offset, state);
      }
    }
  };
  state.set_composition_mode(kCompositionSourceXorDestination);
  draw_all(previous - start);
  state.set_composition_mode(kCompositionSourceOver);
  draw_all(current - start);
  canvas.Restore();
}

// Size band.

WbSizeRubberBand::WbSizeRubberBand(WbNativePainter* band_host,
                                   int band_type,
                                   int band_arrow_type,
                                   int band_handle,
                                   const gfx::Point& start_point,
                                   const gfx::Point& end_point)
    : WbRubberBand(band_host, band_type, band_arrow_type), handle(band_handle) {
  const gfx::Rect r = RectSpannedBy(start_point, end_point);
  switch (handle) {
    case kHandleLineStart:
      start = end_point;
      current = start_point;
      break;
    case kHandleLineEnd:
      start = start_point;
      current = end_point;
      break;
    case kHandleTopLeft:
    case kHandleLeft:
      start = r.bottom_right();
      current = r.origin();
      break;
    case kHandleBottomLeft:
    case kHandleBottom:
      start = r.top_right();
      current = r.bottom_left();
      break;
    case kHandleBottomRight:
    case kHandleRight:
      start = r.origin();
      current = r.bottom_right();
      break;
    case kHandleTopRight:
    case kHandleTop:
      start = r.bottom_left();
      current = r.top_right();
      break;
    default:
      break;
  }
  previous = current;
}

bool WbSizeRubberBand::IsInert() const {
  return BandIsStroke(type);
}

void WbSizeRubberBand::Begin(const gfx::Point& /*position*/) {
  if (!IsInert())
    active = true;
}

void WbSizeRubberBand::Move(const gfx::Point& position) {
  if (!active)
    return;
  gfx::Point moved = position;
  if (handle == kHandleLeft || handle == kHandleRight)
    moved.set_y(current.y());
  else if (handle == kHandleBottom || handle == kHandleTop)
    moved.set_x(current.x());
  gfx::Rect area = BandFeedbackRect(type, arrowType, start, current, false);
  area.Union(BandFeedbackRect(type, arrowType, start, moved, false));
  previous = current;
  current = moved;
  BandRepaint(host, area);
}

void WbSizeRubberBand::End() {
  if (!active)
    return;
  active = false;
  BandRepaint(host, BandFeedbackRect(type, arrowType, start, current, false));
}

void WbSizeRubberBand::Draw(WbCanvas& canvas,
                            const gfx::Rect& /*area*/,
                            const WbPaintState& base) {
  if (!active)
    return;
  canvas.Save();
  WbPaintState state = BandFeedbackPaint(base);
  state.set_composition_mode(kCompositionSourceXorDestination);
  DrawBandShape(canvas, type, arrowType, start, previous, state);
  state.set_composition_mode(kCompositionSourceOver);
  DrawBandShape(canvas, type, arrowType, start, current, state);
  canvas.Restore();
}

}  // namespace uibase
}  // namespace wb
