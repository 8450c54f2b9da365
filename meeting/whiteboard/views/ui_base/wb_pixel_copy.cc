#include "meeting/whiteboard/views/ui_base/wb_pixel_copy.h"

#include <libyuv/convert_argb.h>

#include <algorithm>

#include "meeting/whiteboard/views/ui_base/wb_image.h"

namespace wb {
namespace uibase {

void CopyPixels(const uint8_t* source,
                int source_row_bytes,
                uint8_t* destination,
                int destination_row_bytes,
                int width,
                int height) {
  if (!source || !destination || width <= 0 || height <= 0)
    return;
  libyuv::ARGBCopy(source, source_row_bytes, destination, destination_row_bytes,
                   width, height);
}

void CopyPixels(const WbImage& source, WbImage& destination) {
  const gfx::Size from = source.GetSize();
  const gfx::Size to = destination.GetSize();
  CopyPixels(source.GetConstPixels(), source.GetRowBytes(),
             destination.GetPixels(), destination.GetRowBytes(),
             std::min(from.width(), to.width()),
             std::min(from.height(), to.height()));
}

void CopyPixels(const uint8_t* source,
                int source_row_bytes,
                int width,
                int height,
                WbImage& destination) {
  const gfx::Size to = destination.GetSize();
  CopyPixels(source, source_row_bytes, destination.GetPixels(),
             destination.GetRowBytes(), std::min(width, to.width()),
             std::min(height, to.height()));
}

void CopyPixels(const WbImage& source,
                uint8_t* destination,
                int destination_row_bytes) {
  const gfx::Size from = source.GetSize();
  CopyPixels(source.GetConstPixels(), source.GetRowBytes(), destination,
             destination_row_bytes, from.width(), from.height());
}

}  // namespace uibase
}  // namespace wb
