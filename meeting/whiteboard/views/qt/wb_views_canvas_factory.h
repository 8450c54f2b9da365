// The Qt canvas factory: canvases over a borrowed QPainter (a native handle
// of kind 2) and over images, or with an inner kind-1 factory that one's
// canvases over images. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CANVAS_FACTORY_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CANVAS_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

namespace wb {

class WBViewsCanvasFactory : public uibase::WbCanvasPumpFactory {
 public:
  explicit WBViewsCanvasFactory(bool skia_fallback);
  ~WBViewsCanvasFactory() override;

  // Deletes the handle; a canvas borrowing its QPainter for kind 2, else
  // null. The inner factory is not asked.
  std::unique_ptr<uibase::WbCanvasPump> CreateCanvas(
      std::unique_ptr<uibase::WbNativeHandle> handle) override;
  // A Qt image is painted on through its QImage, translated by its offset;
  // other images through a QImage over their pixels.
  std::unique_ptr<uibase::WbCanvasPump> CreateCanvasOnImage(
      uibase::WbImagePump& image) override;

  uibase::SkiaWbCanvasPumpFactory* inner() const { return inner_.get(); }

 private:
  std::unique_ptr<uibase::SkiaWbCanvasPumpFactory> inner_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CANVAS_FACTORY_H_
