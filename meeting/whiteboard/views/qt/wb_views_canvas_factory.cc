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
      auto* whole = static_cast<QImage*>(handle->object);
      const gfx::Size size = image.GetSize();
      if (image.GetOffset() == gfx::Point() &&
          size == gfx::Size(whole->width(), whole->height())) {
        return std::make_unique<QPainterWrapper>(whole, false);
      }
      // A view of a part is drawn into as an image of its own over the same
      // pixels, in the same format: nothing goes past it, and the back end
      // need not work over the rest of the image.
      return std::make_unique<QPainterWrapper>(
          new QImage(image.GetPixels(), size.width(), size.height(),
                     image.GetRowBytes(), whole->format()),
          true);
    }
  }
  // Drawing goes straight into the other image's pixels.
  return std::make_unique<QPainterWrapper>(new QImage(WrapPixels(image)), true);
}

}  // namespace wb
