#include "meeting/whiteboard/renderer/wb_image_renderer.h"

#include <algorithm>

#include "core/jbase/image_buffer.h"
#include "core/jbase/releasable_memory.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace wb {

WBImageRenderer::ImageCacheRenderer::ImageCacheRenderer() = default;

WBImageRenderer::ImageCacheRenderer::~ImageCacheRenderer() = default;

bool WBImageRenderer::ImageCacheRenderer::IsReady() {
  base::AutoLock hold(lock_);
  return !records_.empty();
}

bool WBImageRenderer::ImageCacheRenderer::Render(int page,
                                                 base::ImageBuffer* image) {
  base::AutoLock hold(lock_);
  return DrawLocked(page, nullptr, image);
}

void WBImageRenderer::ImageCacheRenderer::Resize(int count) {
  base::AutoLock hold(lock_);
  records_.resize(static_cast<size_t>(std::max(count, 0)));
}

bool WBImageRenderer::ImageCacheRenderer::Describe(int page,
                                                   int kind,
                                                   int width,
                                                   int height,
                                                   int stride) {
  base::AutoLock hold(lock_);
  if (page < 0 || page >= static_cast<int>(records_.size()))
    return false;
  Record& record = records_[page];
  record.kind = kind;
  record.width = width;
  record.height = height;
  record.stride = stride;
  return true;
}

bool WBImageRenderer::ImageCacheRenderer::SetData(
    int page,
    const scoped_refptr<base::WrappedMemory>& data) {
  base::AutoLock hold(lock_);
  if (page < 0 || page >= static_cast<int>(records_.size()))
    return false;
  records_[page].data = data;
  return true;
}

void WBImageRenderer::ImageCacheRenderer::ReleaseAll() {
  base::AutoLock hold(lock_);
  records_.clear();
}

void WBImageRenderer::ImageCacheRenderer::Draw(int page,
                                               const gfx::Rect* rect,
                                               base::ImageBuffer* target) {
  base::AutoLock hold(lock_);
  if (rect)
    DrawLocked(page, rect, target);
}

bool WBImageRenderer::ImageCacheRenderer::DrawLocked(
    int page,
    const gfx::Rect* rect,
    base::ImageBuffer* target) {
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  if (!engine || !target || page < 0 ||
      page >= static_cast<int>(records_.size())) {
    return false;
  }
  const Record& record = records_[page];
  if (!record.data)
    return false;
  base::ReleasableMemory bytes = record.data->data();
  const int32_t size = record.data->size();
  if (!bytes.data() || size <= 0)
    return false;
  const gfx::Point origin;
  if (record.kind != 0) {
    if (rect)
      return engine->DrawEncodedImage(target, rect, bytes.data(), size,
                                      record.kind);
    return engine->DrawEncodedImageAt(target, &origin, bytes.data(), size,
                                      record.kind);
  }
  if (!RawPageFits(record.width, record.height, record.stride, size))
    return false;
  if (rect) {
    const gfx::Rect source(record.width, record.height);
    engine->DrawPixels(target, rect, bytes.data(), record.width, record.height,
                       record.stride, &source);
  } else {
    engine->DrawPixelsAt(target, &origin, bytes.data(), record.width,
                         record.height, record.stride);
  }
  return true;
}

// static
bool WBImageRenderer::RawPageFits(int width,
                                  int height,
                                  int stride,
                                  int64_t block_size) {
  if (width <= 0 || height <= 0 || int64_t{stride} < int64_t{width} * 4)
    return false;
  return (int64_t{height} - 1) * stride + int64_t{width} * 4 <= block_size;
}

WBImageRenderer::WBImageRenderer()
    : cacheRenderer_(base::MakeRefCounted<ImageCacheRenderer>()) {
  SetCacheManager(std::make_unique<WBCacheManager>(cacheRenderer_));
}

WBImageRenderer::~WBImageRenderer() {
  cacheRenderer_->ReleaseAll();
}

void WBImageRenderer::Initialize(int page_count,
                                 int page_width,
                                 int page_height,
                                 const WBDocAttributes* attributes) {
  cacheRenderer_->Resize(page_count);
  WBBasicRenderer::Initialize(page_count, page_width, page_height, attributes);
}

void WBImageRenderer::SetPageInfo(int page,
                                  int,
                                  int,
                                  int,
                                  int image_kind,
                                  int image_width,
                                  int image_height,
                                  int image_stride) {
  cacheRenderer_->Describe(page, image_kind, image_width, image_height,
                           image_stride);
}

bool WBImageRenderer::SetPageData(
    int page,
    const scoped_refptr<base::WrappedMemory>& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!data || page < 0 || page >= page_count())
    return false;
  if (!cacheRenderer_->SetData(page, data))
    return false;
  if (cache_manager())
    cache_manager()->MarkPageReady(page);
  return true;
}

void WBImageRenderer::SynchronousRender(int page,
                                        const gfx::Rect* rect,
                                        base::ImageBuffer* target) {
  cacheRenderer_->Draw(page, rect, target);
}

}  // namespace wb
