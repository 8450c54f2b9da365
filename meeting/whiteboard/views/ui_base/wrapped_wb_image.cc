#include "meeting/whiteboard/views/ui_base/wrapped_wb_image.h"

#include "core/jbase/image_buffer.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_image_buffer_source.h"

namespace wb {
namespace uibase {
namespace {

// The rectangle cut to (0, 0, width, height).
gfx::Rect CutTo(const gfx::Rect& rect, int width, int height) {
  gfx::Rect cut = rect;
  cut.Intersect(gfx::Rect(width, height));
  return cut;
}

}  // namespace

WrappedWbImage::WrappedWbImage(WbImagePump& image, const gfx::Rect& rect)
    : viewed_(&image) {
  const gfx::Size size = image.GetSize();
  const gfx::Rect r = CutTo(rect, size.width(), size.height());
  uint8_t* pixels = image.GetPixels();
  row_bytes_ = image.GetRowBytes();
  x_ = r.x();
  y_ = r.y();
  if (!pixels || r.IsEmpty())
    return;
  first_pixel_ = pixels + static_cast<ptrdiff_t>(r.y()) * row_bytes_ +
                 static_cast<ptrdiff_t>(r.x()) * 4;
  width_ = r.width();
  height_ = r.height();
}

WrappedWbImage::WrappedWbImage(const base::ImageBuffer& buffer,
                               const gfx::Rect& rect) {
  InitFromBuffer(buffer, rect);
}

WrappedWbImage::WrappedWbImage(const base::ImageBuffer& buffer) {
  InitFromBuffer(buffer, gfx::Rect(buffer.width(), buffer.height()));
}

void WrappedWbImage::InitFromBuffer(const base::ImageBuffer& buffer,
                                    const gfx::Rect& rect) {
  const gfx::Rect r = CutTo(rect, buffer.width(), buffer.height());
  row_bytes_ = buffer.stride();
  x_ = r.x();
  y_ = r.y();
  if (const auto* source =
          dynamic_cast<const WbImageBufferSource*>(buffer.holder())) {
    x_ = gfx::SaturatedAdd(x_, source->x);
    y_ = gfx::SaturatedAdd(y_, source->y);
    viewed_ = source->image;
  }
  if (!buffer.pixels() || r.IsEmpty())
    return;
  first_pixel_ = reinterpret_cast<uint8_t*>(buffer.pixels()) +
                 static_cast<ptrdiff_t>(r.y()) * row_bytes_ +
                 static_cast<ptrdiff_t>(r.x()) * 4;
  width_ = r.width();
  height_ = r.height();
}

WbNativeHandle* WrappedWbImage::GetNativeHandle() const {
  return viewed_ ? viewed_->GetNativeHandle() : nullptr;
}

int WrappedWbImage::GetKind() const {
  return viewed_ ? viewed_->GetKind() : 0;
}

gfx::Point WrappedWbImage::GetOffset() const {
  if (!viewed_)
    return gfx::Point(x_, y_);
  const gfx::Point parent = viewed_->GetOffset();
  return gfx::Point(gfx::SaturatedAdd(x_, parent.x()),
                    gfx::SaturatedAdd(y_, parent.y()));
}

gfx::Size WrappedWbImage::GetSize() const {
  return gfx::Size(width_, height_);
}

uint8_t* WrappedWbImage::GetPixels() {
  return first_pixel_;
}

const uint8_t* WrappedWbImage::GetConstPixels() const {
  return first_pixel_;
}

int WrappedWbImage::GetRowBytes() const {
  return row_bytes_;
}

}  // namespace uibase
}  // namespace wb
