#include "meeting/whiteboard/views/ui_base/wb_image_pump.h"

#include <libyuv/planar_functions.h>

namespace wb {
namespace uibase {

void WbImagePump::Fill(WbColor color) {
  const gfx::Size size = GetSize();
  uint8_t* pixels = GetPixels();
  const int row_bytes = GetRowBytes();
  // Rows that cannot hold the width would make the fill run into the next
  // row or past the end; such an image is left as it is.
  if (!pixels || size.IsEmpty() || row_bytes / 4 < size.width())
    return;
  libyuv::ARGBRect(pixels, row_bytes, 0, 0, size.width(), size.height(),
                   color.argb());
}

}  // namespace uibase
}  // namespace wb
