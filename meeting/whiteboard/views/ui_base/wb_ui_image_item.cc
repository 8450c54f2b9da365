#include "meeting/whiteboard/views/ui_base/wb_ui_image_item.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/jbase/image_buffer.h"
#include "core/jbase/releasable_memory.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_kept_pictures.h"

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

bool DescribedWithinLimit(const WBItemPayloadInfo& info) {
  return info.width >= 1 && info.height >= 1 && info.width <= kMaxPictureSide &&
         info.height <= kMaxPictureSide;
}

// The encoded picture scaled into a picture of `size`.
std::unique_ptr<base::ImageBuffer> DecodePicture(
    const scoped_refptr<base::WrappedMemory>& memory,
    int32_t format,
    const gfx::Size& size_wanted) {
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  const int32_t size = memory->size();
  if (!engine || size <= 0 || size_wanted.IsEmpty())
    return nullptr;
  auto buffer = std::make_unique<base::ImageBuffer>(size_wanted.width(),
                                                    size_wanted.height());
  if (!buffer->pixels())
    return nullptr;
  // A picture that does not decode draws as transparent, not as whatever
  // the fresh memory held.
  std::memset(buffer->pixels(), 0,
              static_cast<size_t>(buffer->stride()) * buffer->height());
  base::ReleasableMemory access = memory->data();
  if (!access.data())
    return buffer;
  const gfx::Rect rect(0, 0, size_wanted.width(), size_wanted.height());
  engine->DrawEncodedImage(buffer.get(), &rect, access.data(), size, format);
  return buffer;
}

// The payload a picture is drawn from: the primary one unless its format
// is unusable, else the secondary one under the same rule. False when
// neither serves.
bool ChoosePayload(const WBItemPayloadInfo& info,
                   int32_t* format,
                   scoped_refptr<base::WrappedMemory>* memory) {
  *format = info.primaryFormat;
  *memory = info.primaryData;
  if (Unusable(*format)) {
    *format = info.secondaryFormat;
    *memory = info.secondaryData;
    if (Unusable(*format))
      return false;
  }
  return *memory != nullptr;
}

// Whether a picture decoded at `kept` serves one shown at `needed`: no
// smaller on either axis, and not more than four times its pixels.
bool Serves(const gfx::Size& kept, const gfx::Size& needed) {
  return kept.width() >= needed.width() && kept.height() >= needed.height() &&
         int64_t{kept.width()} * kept.height() <=
             4 * int64_t{needed.width()} * needed.height();
}

}  // namespace

WbImageItem::~WbImageItem() {
  WbKeptPictures::Get().Forget(this);
}

void WbImageItem::Draw(WbCanvas& canvas,
                       const gfx::Point& offset,
                       const WbPaintState& /*base_state*/) const {
  const gfx::Point start = GetStartPoint();
  const gfx::Point end = GetEndPoint();
  const gfx::Rect destination =
      RectSpannedBy(gfx::Point(gfx::SaturatedAdd(start.x(), offset.x()),
                               gfx::SaturatedAdd(start.y(), offset.y())),
                    gfx::Point(gfx::SaturatedAdd(end.x(), offset.x()),
                               gfx::SaturatedAdd(end.y(), offset.y())));
  std::shared_ptr<base::ImageBuffer> picture =
      PictureFor(gfx::Size(destination.width(), destination.height()));
  if (!picture)
    return;
  canvas.DrawImageBuffer(destination, *picture,
                         gfx::Rect(0, 0, picture->width(), picture->height()));
}

std::unique_ptr<base::ImageBuffer> WbImageItem::CreateImageBuffer() const {
  WBItemPayloadInfo info = engineItem->GetPayloadInfo();
  int32_t format = -1;
  scoped_refptr<base::WrappedMemory> memory;
  if (!ChoosePayload(info, &format, &memory))
    return nullptr;
  if (format == 0)
    return WrapRawPixels(std::move(memory), info);
  if (!DescribedWithinLimit(info))
    return nullptr;
  return DecodePicture(memory, format, gfx::Size(info.width, info.height));
}

std::shared_ptr<base::ImageBuffer> WbImageItem::PictureFor(
    const gfx::Size& shown) const {
  WbKeptPictures& kept = WbKeptPictures::Get();
  WBItemPayloadInfo info = engineItem->GetPayloadInfo();
  int32_t format = -1;
  scoped_refptr<base::WrappedMemory> memory;
  if (!ChoosePayload(info, &format, &memory)) {
    kept.Forget(this);
    return nullptr;
  }
  if (format == 0) {
    kept.Forget(this);
    return WrapRawPixels(std::move(memory), info);
  }
  if (!DescribedWithinLimit(info) || shown.IsEmpty()) {
    kept.Forget(this);
    return nullptr;
  }
  // Never more pixels than the picture says it has, nor than it shows.
  const gfx::Size needed(std::min(shown.width(), info.width),
                         std::min(shown.height(), info.height));
  const gfx::Size declared(info.width, info.height);
  if (memory == kept_payload_ && format == kept_format_ &&
      declared == kept_declared_) {
    std::shared_ptr<base::ImageBuffer> picture = kept.Find(this);
    if (picture &&
        Serves(gfx::Size(picture->width(), picture->height()), needed)) {
      return picture;
    }
  }
  std::shared_ptr<base::ImageBuffer> picture =
      DecodePicture(memory, format, needed);
  kept_payload_ = picture ? std::move(memory) : nullptr;
  kept_format_ = format;
  kept_declared_ = declared;
  kept.Keep(this, picture);
  return picture;
}

}  // namespace uibase
}  // namespace wb
