// The factories a back end offers, one per pump. Every creating operation
// returns a new pump the caller owns, or null when it cannot make it (a kind
// it does not make, a native handle or pump of the other back end).
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_FACTORIES_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_FACTORIES_H_

#include <memory>
#include <vector>

#include "gfx/point.h"
#include "gfx/point_f.h"
#include "gfx/rect.h"
#include "gfx/size.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas_pump.h"
#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics_pump.h"
#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"
#include "meeting/whiteboard/views/ui_base/wb_path_pump.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"
#include "meeting/whiteboard/views/ui_base/wb_region_pump.h"

namespace wb {
namespace uibase {

// Region shapes of CreateRegionFromRect.
inline constexpr int kRegionShapeRect = 0;
inline constexpr int kRegionShapeEllipse = 1;

class WbCanvasPumpFactory {
 public:
  virtual ~WbCanvasPumpFactory() = default;
  // Draws through the native object; the handle is consumed.
  virtual std::unique_ptr<WbCanvasPump> CreateCanvas(
      std::unique_ptr<WbNativeHandle> handle) = 0;
  // Draws into the image in the image's own coordinates; the image outlives
  // the canvas.
  virtual std::unique_ptr<WbCanvasPump> CreateCanvasOnImage(
      WbImagePump& image) = 0;
};

class WbPathPumpFactory {
 public:
  virtual ~WbPathPumpFactory() = default;
  // Its first figure starts at `start`.
  virtual std::unique_ptr<WbPathPump> CreatePathAt(
      int kind,
      const gfx::PointF& start) = 0;
  virtual std::unique_ptr<WbPathPump> CreatePath(int kind) = 0;
  virtual std::unique_ptr<WbPathPump> CopyPath(const WbPathPump& path) = 0;
};

class WbRegionPumpFactory {
 public:
  virtual ~WbRegionPumpFactory() = default;
  virtual std::unique_ptr<WbRegionPump> CreateRegionFromPolygon(
      const std::vector<gfx::Point>& points,
      int fill_rule) = 0;
  virtual std::unique_ptr<WbRegionPump> CreateRegionFromRect(
      const gfx::Rect& rect,
      int shape) = 0;
  virtual std::unique_ptr<WbRegionPump> CopyRegion(
      const WbRegionPump& region) = 0;
};

class WbImagePumpFactory {
 public:
  virtual ~WbImagePumpFactory() = default;
  // Owns its pixels.
  virtual std::unique_ptr<WbImagePump> CreateImage(const gfx::Size& size) = 0;
};

class WbFontMetricsPumpFactory {
 public:
  virtual ~WbFontMetricsPumpFactory() = default;
  virtual std::unique_ptr<WbFontMetricsPump> CreateFontMetrics(
      const WbFont& font) = 0;
  virtual std::unique_ptr<WbFontMetricsPump> CopyFontMetrics(
      const WbFontMetricsPump& metrics) = 0;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_PUMP_FACTORIES_H_
