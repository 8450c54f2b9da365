#include "meeting/screenshare/views/qt/ss_display_size.h"

#include <algorithm>

#include "meeting/screenshare/views/qt/ss_viewer_interface.h"

namespace ss {

QSize DisplaySize(const QSize& image, int mode, const QSize& viewport) {
  if (image.width() <= 0 || image.height() <= 0)
    return QSize(-1, -1);
  if (mode == kDisplayActualSize)
    return image;
  if (mode != kDisplayFitToWindow)
    return viewport;
  const int iw = image.width();
  const int ih = image.height();
  // A viewport not yet laid out has no size to shrink to.
  const int vw = std::max(viewport.width(), 0);
  const int vh = std::max(viewport.height(), 0);
  float scale = static_cast<float>(std::min(iw, vw)) / iw;
  if (ih * scale > vh)
    scale = static_cast<float>(std::min(ih, vh)) / ih;
  return QSize(static_cast<int>(iw * scale), static_cast<int>(ih * scale));
}

}  // namespace ss
