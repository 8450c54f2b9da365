#include "meeting/whiteboard/views/ui_base/wb_ui_shape_item.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/point_f.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_region.h"
#include "meeting/whiteboard/views/ui_base/wb_shape_drawing.h"

namespace wb {
namespace uibase {
namespace {

enum class Group { kLine, kStroke, kBox, kOutline, kInert };

Group GroupOf(uint32_t type) {
  switch (type) {
    case kItemLine:
      return Group::kLine;
    case kItemCurve:
    case kItemMarker:
      return Group::kStroke;
    case kItemRectangle:
    case kItemRoundRectangle:
    case kItemText:
    case kItemImage:
      return Group::kBox;
    case kItemRhombus:
    case kItemEllipse:
      return Group::kOutline;
    default:
      return Group::kInert;
  }
}

gfx::Point Offset(const gfx::Point& p, const gfx::Point& offset) {
  return gfx::Point(gfx::SaturatedAdd(p.x(), offset.x()),
                    gfx::SaturatedAdd(p.y(), offset.y()));
}

// The pen width as whole pixels to grow by: NaN and negative widths as 0.
int PenMargin(float width) {
  if (!(width > 0.0f))
    return 0;
  return gfx::ToCeiledInt(width);
}

// The part of a convex polygon inside `clip` (Sutherland-Hodgman).
std::vector<gfx::Point> ClipPolygon(const std::vector<gfx::Point>& polygon,
                                    const gfx::Rect& clip) {
  struct P {
    double x;
    double y;
  };
  std::vector<P> points;
  points.reserve(polygon.size());
  for (const gfx::Point& p : polygon)
    points.push_back({static_cast<double>(p.x()), static_cast<double>(p.y())});
  const double left = clip.x();
  const double top = clip.y();
  const double right = static_cast<double>(clip.x()) + clip.width();
  const double bottom = static_cast<double>(clip.y()) + clip.height();
  // Each side as (inside test, crossing point of a segment with it).
  const auto cut = [&points](auto inside, auto cross) {
    std::vector<P> out;
    for (size_t i = 0; i < points.size(); ++i) {
      const P& a = points[i];
      const P& b = points[(i + 1) % points.size()];
      if (inside(b)) {
        if (!inside(a))
          out.push_back(cross(a, b));
        out.push_back(b);
      } else if (inside(a)) {
        out.push_back(cross(a, b));
      }
    }
    points = std::move(out);
  };
  const auto at_x = [](double x) {
    return [x](const P& a, const P& b) {
      return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto at_y = [](double y) {
    return [y](const P& a, const P& b) {
      return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  cut([left](const P& p) { return p.x >= left; }, at_x(left));
  cut([right](const P& p) { return p.x <= right; }, at_x(right));
  cut([top](const P& p) { return p.y >= top; }, at_y(top));
  cut([bottom](const P& p) { return p.y <= bottom; }, at_y(bottom));
  std::vector<gfx::Point> clipped;
  clipped.reserve(points.size());
  for (const P& p : points) {
    clipped.emplace_back(gfx::ClampToInt(std::round(p.x)),
                         gfx::ClampToInt(std::round(p.y)));
  }
  return clipped;
}

// The hit area of a line, a rhombus or an ellipse, in view coordinates, as
// far as it lies inside `near` (the query grown by a pixel): a line across
// a zoomed page spans rows the back end's regions would take long to build,
// and only the part around the query decides.
WbRegion HitRegion(Group group,
                   uint32_t type,
                   const gfx::Point& a,
                   const gfx::Point& b,
                   const gfx::Rect& view_rect,
                   const gfx::Rect& near) {
  if (group == Group::kLine)
    return WbRegion(ClipPolygon(LineHitPolygon(a, b), near));
  if (type == kItemRhombus)
    return WbRegion(ClipPolygon(RhombusPoints(view_rect), near));
  return WbRegion(view_rect);
}

gfx::Rect Around(const gfx::Rect& r) {
  gfx::Rect grown = r;
  grown.Inset(-1, -1, -1, -1);
  return grown;
}

// A box a line's hit area never leaves: its polygon reaches
// kLineHitDistance past the box of its ends, and a pixel more allows for how
// a back end fills a polygon's edges. (A rhombus's and an ellipse's keep to
// their view rectangle.) A query that misses the box misses the item without
// the cost of building the region.
gfx::Rect LineHitBounds(const gfx::Point& a, const gfx::Point& b) {
  constexpr int kReach = kLineHitDistance + 1;
  gfx::Rect bounds = RectSpannedBy(a, b);
  bounds.Inset(-kReach, -kReach, -kReach, -kReach);
  return bounds;
}

}  // namespace

gfx::Rect WbShapeItem::GetRect() const {
  return ToGfxRect(engineItem->GetBounds());
}

gfx::Rect WbShapeItem::GetPaintBounds() const {
  gfx::Rect bounds = GetRect();
  int margin = PenMargin(engineItem->GetPenWidth());
  // A head's strokes reach half its length to either side of the shaft's
  // end, and the pen's width beyond.
  if (type() == kItemLine && engineItem->GetArrowType() != 0) {
    margin = gfx::SaturatedAdd(
        margin,
        gfx::ToCeiledInt(ArrowHeadLength(engineItem->GetPenWidth()) / 2));
  }
  if (GroupOf(type()) == Group::kStroke) {
    margin = gfx::SaturatedAdd(margin, kStrokePaintMargin);
    // A stroke's corners are its points' box, but a peer's record carries
    // both: the points drawn count too.
    const std::vector<WBPoint>& points = engineItem->GetPoints();
    if (!points.empty()) {
      int32_t left = points[0].x, top = points[0].y;
      int32_t right = left, bottom = top;
      for (const WBPoint& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
      }
      const gfx::Rect box =
          RectSpannedBy(gfx::Point(left, top), gfx::Point(right, bottom));
      const int64_t x = std::min(bounds.x(), box.x());
      const int64_t y = std::min(bounds.y(), box.y());
      const int64_t r = std::max<int64_t>(int64_t{bounds.x()} + bounds.width(),
                                          int64_t{box.x()} + box.width());
      const int64_t b = std::max<int64_t>(int64_t{bounds.y()} + bounds.height(),
                                          int64_t{box.y()} + box.height());
      bounds = gfx::Rect(static_cast<int>(x), static_cast<int>(y),
                         gfx::ClampToInt(r - x), gfx::ClampToInt(b - y));
    }
  }
  bounds.Inset(-margin, -margin, -margin, -margin);
  return bounds;
}

gfx::Point WbShapeItem::GetStartPoint() const {
  return ToGfxPoint(engineItem->GetStartPoint());
}

gfx::Point WbShapeItem::GetEndPoint() const {
  return ToGfxPoint(engineItem->GetEndPoint());
}

std::vector<gfx::Point> WbShapeItem::GetViewPoints(
    const WbPageMapping& mapping) const {
  std::vector<gfx::Point> points;
  if (GroupOf(type()) == Group::kStroke) {
    const std::vector<WBPoint>& page_points = engineItem->GetPoints();
    points.reserve(page_points.size());
    for (const WBPoint& p : page_points)
      points.push_back(mapping.PageToView(ToGfxPoint(p)));
    return points;
  }
  points.push_back(mapping.PageToView(GetStartPoint()));
  points.push_back(mapping.PageToView(GetEndPoint()));
  return points;
}

bool WbShapeItem::IntersectsRect(const gfx::Rect& rect,
                                 const WbPageMapping& mapping) const {
  const Group group = GroupOf(type());
  if (group == Group::kInert)
    return false;
  const gfx::Rect view_rect = mapping.PageRectToView(GetRect());
  if (group == Group::kBox || group == Group::kStroke)
    return view_rect.Intersects(rect);
  // Tested before the ends are mapped: most items of a page lie far from a
  // selection, and a mapping runs a callback.
  if (group == Group::kOutline && !Around(view_rect).Intersects(rect))
    return false;
  if (group == Group::kOutline && type() == kItemEllipse)
    return EllipseRegion(view_rect).Intersects(rect);
  const gfx::Point a = mapping.PageToView(GetStartPoint());
  const gfx::Point b = mapping.PageToView(GetEndPoint());
  if (group == Group::kLine && !LineHitBounds(a, b).Intersects(rect))
    return false;
  return HitRegion(group, type(), a, b, view_rect, Around(rect))
      .Intersects(rect);
}

const WbRegion& WbShapeItem::EllipseRegion(const gfx::Rect& view_rect) const {
  const WbRegionPumpFactory* factory = GetRegionPumpFactory();
  if (!ellipseRegion_ || ellipseRect_ != view_rect ||
      ellipseFactory_ != factory) {
    ellipseRegion_ = std::make_unique<WbRegion>(view_rect);
    ellipseRect_ = view_rect;
    ellipseFactory_ = factory;
  }
  return *ellipseRegion_;
}

std::optional<WbHitReach> WbShapeItem::GetHitReach() const {
  // The same bounds IntersectsRect rejects by; inside them a line's and a
  // rhombus's polygon lie whole within any query holding them, so clipping
  // to the query leaves them as they are, and an ellipse's region never
  // depends on the query.
  switch (GroupOf(type())) {
    case Group::kBox:
    case Group::kStroke:
      return WbHitReach{GetRect(), true};
    case Group::kOutline:
      return WbHitReach{Around(GetRect()), false};
    case Group::kLine:
      return WbHitReach{LineHitBounds(GetStartPoint(), GetEndPoint()), false};
    case Group::kInert:
      break;
  }
  return WbHitReach{gfx::Rect(), true};
}

bool WbShapeItem::HitTest(const gfx::Point& point,
                          const WbPageMapping& mapping) const {
  const Group group = GroupOf(type());
  if (group == Group::kInert)
    return false;
  const gfx::Rect view_rect = mapping.PageRectToView(GetRect());
  if (group == Group::kBox || group == Group::kStroke)
    return view_rect.Contains(point);
  if (group == Group::kOutline && type() == kItemEllipse)
    return EllipseRegion(view_rect).Contains(point);
  return HitRegion(group, type(), mapping.PageToView(GetStartPoint()),
                   mapping.PageToView(GetEndPoint()), view_rect,
                   Around(gfx::Rect(point, gfx::Size(1, 1))))
      .Contains(point);
}

int WbShapeItem::HitTestHandle(const gfx::Point& point,
                               const WbPageMapping& mapping) const {
  const Group group = GroupOf(type());
  if (group == Group::kLine) {
    if (HandleRect(mapping.PageToView(GetStartPoint())).Contains(point))
      return kHandleLineStart;
    if (HandleRect(mapping.PageToView(GetEndPoint())).Contains(point))
      return kHandleLineEnd;
    return kHandleNone;
  }
  if (group != Group::kBox && group != Group::kOutline)
    return kHandleNone;
  const gfx::Rect r = mapping.PageRectToView(GetRect());
  struct Candidate {
    gfx::Point at;
    int handle;
  };
  const Candidate corners[] = {
      {r.origin(), kHandleTopLeft},
      {r.top_right(), kHandleTopRight},
      {r.bottom_left(), kHandleBottomLeft},
      {r.bottom_right(), kHandleBottomRight},
  };
  const Candidate middles[] = {
      {LeftCentre(r), kHandleLeft},
      {RightCentre(r), kHandleRight},
      {TopCentre(r), kHandleTop},
      {BottomCentre(r), kHandleBottom},
  };
  if (group == Group::kBox) {
    for (const Candidate& c : corners) {
      if (HandleRect(c.at).Contains(point))
        return c.handle;
    }
  }
  for (const Candidate& c : middles) {
    if (HandleRect(c.at).Contains(point))
      return c.handle;
  }
  return kHandleNone;
}

void WbShapeItem::DrawSelection(WbCanvas& canvas,
                                const gfx::Rect& dirty,
                                const WbPageMapping& mapping) const {
  const uint32_t item_type = type();
  const Group group = GroupOf(item_type);
  const WbColor color = WbColor::Named(kSelectionColorIndex);
  const gfx::Point a = mapping.PageToView(GetStartPoint());
  const gfx::Point b = mapping.PageToView(GetEndPoint());
  if (group == Group::kLine || group == Group::kStroke) {
    canvas.Save();
    DrawEndpointHandles(canvas, a, b, color, false);
    canvas.Restore();
    return;
  }
  // A text box decorates itself; in a shape item it is inert.
  if ((group != Group::kBox || item_type == kItemText) &&
      group != Group::kOutline) {
    return;
  }
  const gfx::Rect frame = SelectionFrame(RectSpannedBy(a, b));
  if (!DecorationMeets(frame, dirty))
    return;
  canvas.Save();
  if (group == Group::kBox) {
    DrawResizeHandles(canvas, frame, color);
  } else {
    canvas.DrawRect(frame, SelectionFrameState());
    DrawEdgeHandles(canvas, frame, color);
  }
  canvas.Restore();
}

void WbShapeItem::Draw(WbCanvas& canvas,
                       const gfx::Point& offset,
                       const WbPaintState& base_state) const {
  const uint32_t item_type = type();
  const Group group = GroupOf(item_type);
  if (group == Group::kInert || item_type == kItemText ||
      item_type == kItemImage) {
    return;
  }
  canvas.Save();
  WbPaintState state = base_state;
  WbPen pen(WbColor(static_cast<uint32_t>(engineItem->GetPenColor())));
  pen.style = engineItem->GetPenStyle();
  pen.cap = 32;
  pen.join = 128;
  pen.width = engineItem->GetPenWidth();
  state.SetPen(pen);
  state.SetBrush(
      WbBrush(WbColor(static_cast<uint32_t>(engineItem->GetBrushColor())),
              engineItem->GetBrushStyle()));
  const gfx::Point s = Offset(GetStartPoint(), offset);
  const gfx::Point e = Offset(GetEndPoint(), offset);
  switch (item_type) {
    case kItemRectangle:
      canvas.DrawRect(RectSpannedBy(s, e), state);
      break;
    case kItemRoundRectangle:
      canvas.DrawRoundRect(RectSpannedBy(s, e), state);
      break;
    case kItemEllipse:
      canvas.DrawEllipse(RectSpannedBy(s, e), state);
      break;
    case kItemRhombus:
      DrawRhombus(canvas, RectSpannedBy(s, e), state);
      break;
    case kItemLine:
      switch (engineItem->GetArrowType()) {
        case 0:
          canvas.DrawLine(s, e, state);
          break;
        case 1:
          DrawArrowLine(canvas, s, e, state);
          break;
        case 2:
          DrawArrowLine(canvas, s, e, state);
          DrawArrowLine(canvas, e, s, state);
          break;
        default:
          break;
      }
      break;
    case kItemCurve:
    case kItemMarker: {
      const std::vector<WBPoint>& points = engineItem->GetPoints();
      if (points.empty())
        break;
      if (item_type == kItemMarker)
        state.set_composition_mode(kMarkerCompositionMode);
      const auto at = [&offset](const WBPoint& p) {
        const gfx::Point moved = Offset(ToGfxPoint(p), offset);
        return gfx::PointF(static_cast<float>(moved.x()),
                           static_cast<float>(moved.y()));
      };
      WbPath path(canvas.GetKind(), at(points.front()));
      for (size_t i = 1; i < points.size(); ++i)
        path.LineTo(at(points[i]));
      canvas.DrawPath(path, state);
      break;
    }
    default:
      break;
  }
  canvas.Restore();
}

}  // namespace uibase
}  // namespace wb
