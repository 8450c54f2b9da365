#include "meeting/whiteboard/views/ui_base/wb_ui_image_item.h"

#include <cstring>
#include <utility>

#include "core/jbase/image_buffer.h"
#include "core/jbase/releasable_memory.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"

namespace wb {
namespace uibase {
namespace {

bool Unusable(int32_t format) {
  return format == 4 || format == 7 || format == 9 || format == -1;
}

// Keeps a payload's bytes readable while a buffer wraps them.
class PayloadHolder : public base::ImageBuffer::Holder {
 public:
  PayloadHolder(scoped_refptr<base::WrappedMemory> memory,
                base::ReleasableMemory access)
      : memory_(std::move(memory)), access_(std::move(access)) {}

 private:
  scoped_refptr<base::WrappedMemory> memory_;
  base::ReleasableMemory access_;
};

std::unique_ptr<base::ImageBuffer> WrapRawPixels(
    scoped_refptr<base::WrappedMemory> memory,
    const WBItemPayloadInfo& info) {
  const int64_t width = info.width;
  const int64_t height = info.height;
  const int64_t stride = info.stride;
  if (width < 1 || height < 1 || stride < 4 * width)
    return nullptr;
  const int64_t size = memory->size();
  if ((height - 1) * stride + 4 * width > size)
    return nullptr;
  base::ReleasableMemory access = memory->data();
  const uint8_t* bytes = access.data();
  if (!bytes)
    return nullptr;
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(uint32_t) != 0) {
    // Pixels are read as 32-bit words: a block that is not aligned for
    // them is copied instead of wrapped.
    std::unique_ptr<base::ImageBuffer> copy = base::ImageBuffer::CreateFromRows(
        bytes, info.width, info.height, info.stride);
    if (!copy || !copy->pixels())
      return nullptr;
    return copy;
  }
  // The buffer is only read from: drawing takes it as a source.
  uint32_t* pixels = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(bytes));
  return std::make_unique<base::ImageBuffer>(
      pixels, info.width, info.height, info.stride,
      std::make_unique<PayloadHolder>(std::move(memory), std::move(access)));
}

std::unique_ptr<base::ImageBuffer> DecodePicture(
    const scoped_refptr<base::WrappedMemory>& memory,
    int32_t format,
    const WBItemPayloadInfo& info) {
  if (info.width < 1 || info.height < 1 || info.width > kMaxPictureSide ||
      info.height > kMaxPictureSide) {
    return nullptr;
  }
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  const int32_t size = memory->size();
  if (!engine || size <= 0)
    return nullptr;
  auto buffer = std::make_unique<base::ImageBuffer>(info.width, info.height);
  if (!buffer->pixels())
    return nullptr;
  // A picture that does not decode draws as transparent, not as whatever
  // the fresh memory held.
  std::memset(buffer->pixels(), 0,
              static_cast<size_t>(buffer->stride()) * buffer->height());
  base::ReleasableMemory access = memory->data();
  if (!access.data())
    return buffer;
  const gfx::Rect rect(0, 0, info.width, info.height);
  engine->DrawEncodedImage(buffer.get(), &rect, access.data(), size, format);
  return buffer;
}

}  // namespace

void WbImageItem::Draw(WbCanvas& canvas,
                       const gfx::Point& offset,
                       const WbPaintState& /*base_state*/) const {
  std::unique_ptr<base::ImageBuffer> picture = CreateImageBuffer();
  if (!picture)
    return;
  const gfx::Point start = GetStartPoint();
  const gfx::Point end = GetEndPoint();
  const gfx::Rect destination =
      RectSpannedBy(gfx::Point(gfx::SaturatedAdd(start.x(), offset.x()),
                               gfx::SaturatedAdd(start.y(), offset.y())),
                    gfx::Point(gfx::SaturatedAdd(end.x(), offset.x()),
                               gfx::SaturatedAdd(end.y(), offset.y())));
  canvas.DrawImageBuffer(destination, *picture,
                         gfx::Rect(0, 0, picture->width(), picture->height()));
}

std::unique_ptr<base::ImageBuffer> WbImageItem::CreateImageBuffer() const {
  WBItemPayloadInfo info = engineItem->GetPayloadInfo();
  int32_t format = info.primaryFormat;
  scoped_refptr<base::WrappedMemory> memory = info.primaryData;
  if (Unusable(format)) {
    format = info.secondaryFormat;
    memory = info.secondaryData;
    if (Unusable(format))
      return nullptr;
  }
  if (!memory)
    return nullptr;
  if (format == 0)
    return WrapRawPixels(std::move(memory), info);
  return DecodePicture(memory, format, info);
}

}  // namespace uibase
}  // namespace wb
