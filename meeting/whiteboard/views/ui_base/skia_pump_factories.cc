/*
 * Makes the kind-1 canvases, paths, regions, images and font metrics and hands them out behind the
 * abstract pump types, with ownership passing to the caller. Creation builds the concrete object
 * straight from the arguments, except that paths are refused with null for another kind. Copying
 * goes the other way: it has to find the concrete class behind an abstract reference before it can
 * read the wrapped object and build a new pump from it.
 */
#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

#include "meeting/whiteboard/views/ui_base/wb_canvas_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_image_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_path_skia.h"
#include "meeting/whiteboard/views/ui_base/wb_region_skia.h"

namespace wb {
namespace uibase {

std::unique_ptr<WbCanvasPump> SkiaWbCanvasPumpFactory::CreateCanvas(
    std::unique_ptr<WbNativeHandle> /*handle*/) {
  return std::make_unique<WbCanvasSkia>();
}

std::unique_ptr<WbCanvasPump> SkiaWbCanvasPumpFactory::CreateCanvasOnImage(
    WbImagePump& image) {
  return std::make_unique<WbCanvasSkia>(image);
}

std::unique_ptr<WbPathPump> SkiaWbPathPumpFactory::CreatePathAt(
    int kind,
    const gfx::PointF& start) {
  // Checked before the path is built, so a refused kind costs nothing and callers must test the
  // result.
  if (kind != kPumpKindSkia)
    return nullptr;
  auto path = std::make_unique<WbPathSkia>();
  path->MoveTo(start);
  return path;
}

std::unique_ptr<WbPathPump> SkiaWbPathPumpFactory::CreatePath(int kind) {
  if (kind != kPumpKindSkia)
    return nullptr;
  return std::make_unique<WbPathSkia>();
}

std::unique_ptr<WbPathPump> SkiaWbPathPumpFactory::CopyPath(
    const WbPathPump& path) {
  // The pointer form of the cast gives null on a mismatch; the reference form would throw instead.
  const auto* skia = dynamic_cast<const WbPathSkia*>(&path);
  if (!skia)
    return nullptr;
  return std::make_unique<WbPathSkia>(skia->path());
}

std::unique_ptr<WbRegionPump> SkiaWbRegionPumpFactory::CreateRegionFromPolygon(
    const std::vector<gfx::Point>& points,
    int fill_rule) {
  return WbRegionSkia::FromPolygon(points, fill_rule);
}

std::unique_ptr<WbRegionPump> SkiaWbRegionPumpFactory::CreateRegionFromRect(
    const gfx::Rect& rect,
    int /*shape*/) {
  return WbRegionSkia::FromRect(rect);
}

std::unique_ptr<WbRegionPump> SkiaWbRegionPumpFactory::CopyRegion(
    const WbRegionPump& region) {
  const auto* skia = dynamic_cast<const WbRegionSkia*>(&region);
  if (!skia)
    return nullptr;
  return std::make_unique<WbRegionSkia>(skia->region());
}

std::unique_ptr<WbImagePump> SkiaWbImagePumpFactory::CreateImage(
    const gfx::Size& size) {
  return std::make_unique<WbImageSkia>(size);
}

std::unique_ptr<WbFontMetricsPump>
SkiaWbFontMetricsPumpFactory::CreateFontMetrics(const WbFont& font) {
  return std::make_unique<WbFontMetricsSkia>(font);
}

std::unique_ptr<WbFontMetricsPump>
SkiaWbFontMetricsPumpFactory::CopyFontMetrics(
    const WbFontMetricsPump& metrics) {
  const auto* skia = dynamic_cast<const WbFontMetricsSkia*>(&metrics);
  if (!skia)
    return nullptr;
  // Only the font is taken over; the new object is constructed from it just as CreateFontMetrics
  // does.
  return std::make_unique<WbFontMetricsSkia>(skia->font());
}

}  // namespace uibase
}  // namespace wb
