#include "meeting/whiteboard/views/qt/wb_views_canvas_factory.h"

#include <QImage>

#include "meeting/whiteboard/views/qt/qpainter_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"

namespace wb {

WBViewsCanvasFactory::WBViewsCanvasFactory(bool skia_fallback) {
  if (skia_fallback)
    inner_ = std::make_unique<uibase::SkiaWbCanvasPumpFactory>();
}

WBViewsCanvasFactory::~WBViewsCanvasFactory() = default;

std::unique_ptr<uibase::WbCanvasPump> WBViewsCanvasFactory::CreateCanvas(
    std::unique_ptr<uibase::WbNativeHandle> handle) {
  if (!handle || handle->kind != uibase::kPumpKindQt || !handle->object)
    return nullptr;
  return std::make_unique<QPainterWrapper>(
      static_cast<QPainter*>(handle->object));
}

std::unique_ptr<uibase::WbCanvasPump> WBViewsCanvasFactory::CreateCanvasOnImage(
    uibase::WbImagePump& image) {
  if (inner_)
    return inner_->CreateCanvasOnImage(image);
  if (image.GetKind() == uibase::kPumpKindQt) {
    std::unique_ptr<uibase::WbNativeHandle> handle(image.GetNativeHandle());
    if (handle && handle->kind == uibase::kPumpKindQt && handle->object) {
      auto canvas = std::make_unique<QPainterWrapper>(
          static_cast<QImage*>(handle->object), false);
      const gfx::Point origin = image.GetOffset();
      canvas->Translate(gfx::PointF(static_cast<float>(origin.x()),
                                    static_cast<float>(origin.y())));
      return canvas;
    }
  }
  // Drawing goes straight into the other image's pixels.
  return std::make_unique<QPainterWrapper>(new QImage(WrapPixels(image)), true);
}

}  // namespace wb
