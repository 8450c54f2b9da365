// The kind-1 back end's five factories. They are stateless; register them
// with the setters of wb_pump_registry.h, or place them behind another back
// end's factories. A copy of a pump of another kind gives null.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_SKIA_PUMP_FACTORIES_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_SKIA_PUMP_FACTORIES_H_

#include "meeting/whiteboard/views/ui_base/wb_pump_factories.h"

namespace wb {
namespace uibase {

class SkiaWbCanvasPumpFactory : public WbCanvasPumpFactory {
 public:
  // Deletes the handle; the canvas has no drawing target.
  std::unique_ptr<WbCanvasPump> CreateCanvas(
      std::unique_ptr<WbNativeHandle> handle) override;
  std::unique_ptr<WbCanvasPump> CreateCanvasOnImage(
      WbImagePump& image) override;
};

class SkiaWbPathPumpFactory : public WbPathPumpFactory {
 public:
  // Kind 1 only.
  std::unique_ptr<WbPathPump> CreatePathAt(int kind,
                                           const gfx::PointF& start) override;
  std::unique_ptr<WbPathPump> CreatePath(int kind) override;
  std::unique_ptr<WbPathPump> CopyPath(const WbPathPump& path) override;
};

class SkiaWbRegionPumpFactory : public WbRegionPumpFactory {
 public:
  std::unique_ptr<WbRegionPump> CreateRegionFromPolygon(
      const std::vector<gfx::Point>& points,
      int fill_rule) override;
  // Always the rectangle; the shape is not used.
  std::unique_ptr<WbRegionPump> CreateRegionFromRect(const gfx::Rect& rect,
                                                     int shape) override;
  std::unique_ptr<WbRegionPump> CopyRegion(const WbRegionPump& region) override;
};

class SkiaWbImagePumpFactory : public WbImagePumpFactory {
 public:
  // Pixels undefined until filled; 0 x 0 when they cannot be had.
  std::unique_ptr<WbImagePump> CreateImage(const gfx::Size& size) override;
};

class SkiaWbFontMetricsPumpFactory : public WbFontMetricsPumpFactory {
 public:
  std::unique_ptr<WbFontMetricsPump> CreateFontMetrics(
      const WbFont& font) override;
  std::unique_ptr<WbFontMetricsPump> CopyFontMetrics(
      const WbFontMetricsPump& metrics) override;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_SKIA_PUMP_FACTORIES_H_
