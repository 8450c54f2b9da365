#include "meeting/whiteboard/views/ui_base/wb_ui_image_item.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/task_runner_util.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/releasable_memory.h"
#include "core/jbase/wrapped_memory.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_kept_pictures.h"
#include "meeting/whiteboard/views/ui_base/wb_picture_header.h"

namespace wb {
namespace uibase {
namespace {

// Drawing happens on the UI thread alone.
int g_whole_pictures = 0;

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

// The encoded picture scaled into a picture of `size`, by `engine`.
std::unique_ptr<base::ImageBuffer> DecodePicture(
    DefaultRenderEngine* engine,
    const scoped_refptr<base::WrappedMemory>& memory,
    int32_t format,
    const gfx::Size& size_wanted) {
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

// On the picture thread: the decode, unless it is no longer wanted. The
// engine outlives the thread's tasks.
std::unique_ptr<base::ImageBuffer> DecodeIfWanted(
    DefaultRenderEngine* engine,
    std::shared_ptr<std::atomic<bool>> wanted,
    scoped_refptr<base::WrappedMemory> memory,
    int32_t format,
    gfx::Size size) {
  if (!wanted->load(std::memory_order_relaxed))
    return nullptr;
  return DecodePicture(engine, memory, format, size);
}

// Whether decoding the payload is long work: many bytes, or a header that
// names many pixels (what its description says does not count: the decode
// reads the bytes whatever it is told).
bool DecodesApart(const scoped_refptr<base::WrappedMemory>& memory) {
  const int32_t size = memory->size();
  if (size > kDecodeApartBytes)
    return true;
  base::ReleasableMemory access = memory->data();
  const std::optional<gfx::Size> named = ReadPictureHeaderSize(
      access.data(), size > 0 ? static_cast<size_t>(size) : 0);
  return named &&
         int64_t{named->width()} * named->height() > kDecodeApartPixels;
}

bool Covers(const gfx::Size& kept, const gfx::Size& needed) {
  return kept.width() >= needed.width() && kept.height() >= needed.height();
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
  return Covers(kept, needed) &&
         int64_t{kept.width()} * kept.height() <=
             4 * int64_t{needed.width()} * needed.height();
}

}  // namespace

WbScopedWholePictures::WbScopedWholePictures() {
  ++g_whole_pictures;
}

WbScopedWholePictures::~WbScopedWholePictures() {
  --g_whole_pictures;
}

// static
bool WbScopedWholePictures::Active() {
  return g_whole_pictures > 0;
}

WbImageItem::~WbImageItem() {
  CancelDecode();
  WbKeptPictures::Get().Forget(this);
}

void WbImageItem::SetRedrawRequest(std::function<void()> redraw) {
  redraw_ = std::move(redraw);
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
  if (!picture) {
    if (IsDecoding())
      canvas.FillRect(destination, WbColor(kPicturePlaceholderColor), -1);
    return;
  }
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
  return DecodePicture(GetDefaultRenderEngine(), memory, format,
                       gfx::Size(info.width, info.height));
}

std::shared_ptr<base::ImageBuffer> WbImageItem::PictureFor(
    const gfx::Size& shown) const {
  WbKeptPictures& kept = WbKeptPictures::Get();
  WBItemPayloadInfo info = engineItem->GetPayloadInfo();
  int32_t format = -1;
  scoped_refptr<base::WrappedMemory> memory;
  if (!ChoosePayload(info, &format, &memory)) {
    CancelDecode();
    kept.Forget(this);
    return nullptr;
  }
  if (format == 0) {
    CancelDecode();
    kept.Forget(this);
    return WrapRawPixels(std::move(memory), info);
  }
  if (!DescribedWithinLimit(info) || shown.IsEmpty()) {
    CancelDecode();
    kept.Forget(this);
    return nullptr;
  }
  // Never more pixels than the picture says it has, nor than it shows.
  const gfx::Size needed(std::min(shown.width(), info.width),
                         std::min(shown.height(), info.height));
  const gfx::Size declared(info.width, info.height);
  const bool apart = !WbScopedWholePictures::Active() && DecodesApart(memory);
  std::shared_ptr<base::ImageBuffer> kept_picture;
  if (memory == kept_payload_ && format == kept_format_ &&
      declared == kept_declared_) {
    kept_picture = kept.Find(this);
    // A large picture is not decoded again smaller: the one kept is drawn
    // scaled down, and the thumbnails and the page share it.
    if (kept_picture) {
      const gfx::Size kept_size(kept_picture->width(), kept_picture->height());
      if (Serves(kept_size, needed) || (apart && Covers(kept_size, needed)))
        return kept_picture;
    }
  }
  if (apart) {
    const bool under_way =
        pending_ && pending_payload_ == memory && pending_format_ == format &&
        pending_declared_ == declared && Covers(pending_size_, needed);
    if (under_way || StartDecode(memory, format, declared, needed))
      return kept_picture;
  }
  CancelDecode();
  std::shared_ptr<base::ImageBuffer> picture =
      DecodePicture(GetDefaultRenderEngine(), memory, format, needed);
  kept_payload_ = picture ? std::move(memory) : nullptr;
  kept_format_ = format;
  kept_declared_ = declared;
  kept.Keep(this, picture);
  return picture;
}

bool WbImageItem::StartDecode(scoped_refptr<base::WrappedMemory> memory,
                              int32_t format,
                              const gfx::Size& declared,
                              const gfx::Size& size) const {
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      GetPictureDecodeTaskRunner();
  if (!engine || !runner)
    return false;
  CancelDecode();
  auto wanted = std::make_shared<std::atomic<bool>>(true);
  if (!base::PostTaskAndReplyWithResult(
          runner.get(), FROM_HERE,
          base::BindOnce(&DecodeIfWanted, engine, wanted, memory, format, size),
          base::BindOnce(&WbImageItem::OnDecoded, weak_factory_.GetWeakPtr(),
                         wanted))) {
    return false;
  }
  pending_ = std::move(wanted);
  pending_payload_ = std::move(memory);
  pending_format_ = format;
  pending_declared_ = declared;
  pending_size_ = size;
  return true;
}

void WbImageItem::CancelDecode() const {
  if (!pending_)
    return;
  pending_->store(false, std::memory_order_relaxed);
  pending_.reset();
  pending_payload_ = nullptr;
}

void WbImageItem::OnDecoded(const std::shared_ptr<std::atomic<bool>>& wanted,
                            std::unique_ptr<base::ImageBuffer> picture) {
  // An answer to a decode given up or replaced since.
  if (wanted != pending_)
    return;
  pending_.reset();
  scoped_refptr<base::WrappedMemory> payload = std::move(pending_payload_);
  if (!picture)
    return;
  kept_payload_ = std::move(payload);
  kept_format_ = pending_format_;
  kept_declared_ = pending_declared_;
  WbKeptPictures::Get().Keep(
      this, std::shared_ptr<base::ImageBuffer>(std::move(picture)));
  if (redraw_)
    redraw_();
}

}  // namespace uibase
}  // namespace wb
