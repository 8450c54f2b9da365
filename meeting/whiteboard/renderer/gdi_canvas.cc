#include "meeting/whiteboard/renderer/gdi_canvas.h"

#include <QPainter>
#include <cstring>

#include "core/jbase/image_buffer.h"

namespace jgdi {

GdiCanvas::GdiCanvas(QPainter* painter) : painter_(painter) {}

GdiCanvas::GdiCanvas(base::ImageBuffer* buffer) : buffer_(buffer) {
  if (!buffer || !buffer->pixels() || buffer->width() <= 0 ||
      buffer->height() <= 0 || buffer->stride() < 4 * buffer->width()) {
    return;
  }
  // A copy, so that a failed draw cannot leave half a picture behind.
  copy_ =
      QImage(reinterpret_cast<const uchar*>(buffer->pixels()), buffer->width(),
             buffer->height(), buffer->stride(), QImage::Format_ARGB32)
          .copy();
  if (copy_.isNull())
    return;
  own_ = std::make_unique<QPainter>(&copy_);
  painter_ = own_.get();
}

GdiCanvas::~GdiCanvas() {
  own_.reset();
  if (dirty_ && buffer_ && !copy_.isNull()) {
    auto* base = reinterpret_cast<uint8_t*>(buffer_->pixels());
    for (int y = 0; y < copy_.height(); ++y) {
      std::memcpy(base + static_cast<ptrdiff_t>(y) * buffer_->stride(),
                  copy_.constScanLine(y), size_t{4} * copy_.width());
    }
  }
}

bool GdiCanvas::DrawImage(GdiImage* image, const GdiRect& rect) {
  if (!painter_ || !painter_->isActive() || !image || !image->IsValid())
    return false;
  painter_->save();
  const bool drawn = image->Draw(painter_, rect, -1, smooth_) == 0;
  painter_->restore();
  if (drawn)
    dirty_ = true;
  return drawn;
}

bool GdiCanvas::DrawImage(GdiImage* image,
                          int x,
                          int y,
                          int width,
                          int height) {
  return DrawImage(image, GdiRect{x, y, x + width, y + height});
}

void GdiCanvas::SetInterpolationMode(int mode) {
  smooth_ = mode != kInterpolationNearestNeighbor;
}

}  // namespace jgdi
