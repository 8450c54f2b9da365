#include "meeting/whiteboard/views/ui_base/wb_image_skia.h"

namespace wb {
namespace uibase {

WbImageSkia::WbImageSkia(const gfx::Size& size) : size_(size) {
  if (size.IsEmpty())
    return;
  image_ =
      QImage(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
  if (image_.isNull())
    size_ = gfx::Size();
}

WbNativeHandle* WbImageSkia::GetNativeHandle() const {
  return new WbNativeHandle{const_cast<QImage*>(&image_), kPumpKindSkia};
}

int WbImageSkia::GetKind() const {
  return kPumpKindSkia;
}

gfx::Point WbImageSkia::GetOffset() const {
  return gfx::Point();
}

gfx::Size WbImageSkia::GetSize() const {
  return size_;
}

uint8_t* WbImageSkia::GetPixels() {
  return image_.isNull() ? nullptr : image_.bits();
}

const uint8_t* WbImageSkia::GetConstPixels() const {
  return image_.isNull() ? nullptr : image_.constBits();
}

int WbImageSkia::GetRowBytes() const {
  return image_.isNull() ? 0 : image_.bytesPerLine();
}

void WbImageSkia::Fill(WbColor color) {
  if (!image_.isNull())
    image_.fill(QColor::fromRgba(color.argb()));
}

}  // namespace uibase
}  // namespace wb
