#include "meeting/whiteboard/views/ui_base/wb_region_skia.h"

#include <QPolygon>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace wb {
namespace uibase {
namespace {

QRect ToQRect(const gfx::Rect& rect) {
  return QRect(rect.x(), rect.y(), rect.width(), rect.height());
}

// The part of a move that keeps [low, high) inside the int range.
int ClampMove(int move, int low, int high) {
  const int64_t max_up = int64_t{std::numeric_limits<int>::max()} - high;
  const int64_t max_down = int64_t{std::numeric_limits<int>::min()} - low;
  return static_cast<int>(std::clamp<int64_t>(move, max_down, max_up));
}

}  // namespace

std::unique_ptr<WbRegionSkia> WbRegionSkia::FromRect(const gfx::Rect& rect) {
  if (rect.IsEmpty())
    return std::make_unique<WbRegionSkia>();
  return std::make_unique<WbRegionSkia>(QRegion(ToQRect(rect)));
}

std::unique_ptr<WbRegionSkia> WbRegionSkia::FromPolygon(
    const std::vector<gfx::Point>& points,
    int fill_rule) {
  if (points.size() < 2)
    return std::make_unique<WbRegionSkia>();
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end(),
      [](const gfx::Point& a, const gfx::Point& b) { return a.y() < b.y(); });
  if (int64_t{high->y()} - low->y() > kMaxRegionPolygonHeight)
    return std::make_unique<WbRegionSkia>();
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const gfx::Point& p : points)
    polygon.append(QPoint(p.x(), p.y()));
  return std::make_unique<WbRegionSkia>(
      QRegion(polygon, fill_rule == 1 ? Qt::WindingFill : Qt::OddEvenFill));
}

int WbRegionSkia::GetKind() const {
  return kPumpKindSkia;
}

bool WbRegionSkia::IsEmpty() const {
  return region_.isEmpty();
}

bool WbRegionSkia::IsNull() const {
  return false;
}

bool WbRegionSkia::Contains(const gfx::Rect& rect) const {
  // QRegion::contains answers overlap; wholly inside is what is left over
  // being nothing.
  if (rect.IsEmpty() || region_.isEmpty())
    return false;
  return QRegion(ToQRect(rect)).subtracted(region_).isEmpty();
}

bool WbRegionSkia::Contains(const gfx::Point& point) const {
  return region_.contains(QPoint(point.x(), point.y()));
}

void WbRegionSkia::Translate(int dx, int dy) {
  if (region_.isEmpty())
    return;
  const QRect bounds = region_.boundingRect();
  const int64_t right = int64_t{bounds.x()} + bounds.width();
  const int64_t bottom = int64_t{bounds.y()} + bounds.height();
  region_.translate(ClampMove(dx, bounds.x(),
                              static_cast<int>(std::min<int64_t>(
                                  right, std::numeric_limits<int>::max()))),
                    ClampMove(dy, bounds.y(),
                              static_cast<int>(std::min<int64_t>(
                                  bottom, std::numeric_limits<int>::max()))));
}

bool WbRegionSkia::Intersects(const gfx::Rect& rect) const {
  return !rect.IsEmpty() && region_.intersects(ToQRect(rect));
}

bool WbRegionSkia::Equals(const WbRegionPump& other) const {
  if (other.GetKind() != kPumpKindSkia)
    return false;
  const auto* skia = dynamic_cast<const WbRegionSkia*>(&other);
  return skia && skia->region_ == region_;
}

gfx::Rect WbRegionSkia::BoundingRect() const {
  if (region_.isEmpty())
    return gfx::Rect();
  const QRect r = region_.boundingRect();
  return gfx::Rect(r.x(), r.y(), r.width(), r.height());
}

}  // namespace uibase
}  // namespace wb
