/*
 * Keeps one QImage and gives out its size, stride and pixels; a null image answers with zeros and
 * null pointers and ignores fills.
 */
#include "meeting/whiteboard/views/qt/qimage_wrapper.h"

#include <algorithm>

namespace wb {

QImageWrapper::QImageWrapper(int width, int height) {
  if (width > 0 && height > 0)
    image_ = QImage(width, height, QImage::Format_ARGB32);
}

// Each call allocates a handle for the caller to delete; the QImage inside it stays owned by this
// object.
uibase::WbNativeHandle* QImageWrapper::GetNativeHandle() const {
  return new uibase::WbNativeHandle{const_cast<QImage*>(&image_),
                                    uibase::kPumpKindQt};
}

int QImageWrapper::GetKind() const {
  return uibase::kPumpKindQt;
}

gfx::Point QImageWrapper::GetOffset() const {
  return gfx::Point();
}

gfx::Size QImageWrapper::GetSize() const {
  return gfx::Size(std::max(0, image_.width()), std::max(0, image_.height()));
}

// bits() detaches an image whose data is shared, so this pointer can differ from an earlier
// GetConstPixels().
uint8_t* QImageWrapper::GetPixels() {
  return image_.isNull() ? nullptr : image_.bits();
}

const uint8_t* QImageWrapper::GetConstPixels() const {
  return image_.isNull() ? nullptr : image_.constBits();
}

int QImageWrapper::GetRowBytes() const {
  return image_.isNull() ? 0 : image_.bytesPerLine();
}

void QImageWrapper::Fill(uibase::WbColor color) {
  if (!image_.isNull())
    image_.fill(static_cast<uint>(color.argb()));
}

}  // namespace wb
