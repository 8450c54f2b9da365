#include "meeting/whiteboard/views/qt/wb_views_region_factory.h"

#include "meeting/whiteboard/views/qt/bounded_region.h"
#include "meeting/whiteboard/views/qt/qregion_wrapper.h"

namespace wb {

WBViewsRegionFactory::WBViewsRegionFactory(bool skia_fallback) {
  if (skia_fallback)
    inner_ = std::make_unique<uibase::SkiaWbRegionPumpFactory>();
}

WBViewsRegionFactory::~WBViewsRegionFactory() = default;

std::unique_ptr<uibase::WbRegionPump>
WBViewsRegionFactory::CreateRegionFromPolygon(
    const std::vector<gfx::Point>& points,
    int fill_rule) {
  if (inner_)
    return inner_->CreateRegionFromPolygon(points, fill_rule);
  std::vector<QPointF> qpoints;
  qpoints.reserve(points.size());
  for (const gfx::Point& p : points)
    qpoints.emplace_back(p.x(), p.y());
  return std::make_unique<QRegionWrapper>(
      BoundedPolygonRegion(qpoints, fill_rule));
}

std::unique_ptr<uibase::WbRegionPump>
WBViewsRegionFactory::CreateRegionFromRect(const gfx::Rect& rect, int shape) {
  if (inner_)
    return inner_->CreateRegionFromRect(rect, shape);
  return std::make_unique<QRegionWrapper>(shape == uibase::kRegionShapeEllipse
                                              ? BoundedEllipseRegion(rect)
                                              : BoundedRectRegion(rect));
}

std::unique_ptr<uibase::WbRegionPump> WBViewsRegionFactory::CopyRegion(
    const uibase::WbRegionPump& region) {
  if (inner_)
    return inner_->CopyRegion(region);
  const auto* qt_region = dynamic_cast<const QRegionWrapper*>(&region);
  if (!qt_region || region.GetKind() != uibase::kPumpKindQt)
    return nullptr;
  return std::make_unique<QRegionWrapper>(qt_region->region());
}

}  // namespace wb
