/*
 * Makes images of a given size as QImageWrapper objects, or through the inner Skia factory when
 * the constructor was told to create one; that choice holds for the factory's lifetime.
 */
#include "meeting/whiteboard/views/qt/wb_views_image_factory.h"

#include "meeting/whiteboard/views/qt/qimage_wrapper.h"

namespace wb {

WBViewsImageFactory::WBViewsImageFactory(bool skia_fallback) {
  if (skia_fallback)
    inner_ = std::make_unique<uibase::SkiaWbImagePumpFactory>();
}

WBViewsImageFactory::~WBViewsImageFactory() = default;

std::unique_ptr<uibase::WbImagePump> WBViewsImageFactory::CreateImage(
    const gfx::Size& size) {
  if (inner_)
    return inner_->CreateImage(size);
  return std::make_unique<QImageWrapper>(size.width(), size.height());
}

}  // namespace wb
