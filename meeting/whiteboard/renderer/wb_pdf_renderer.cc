#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/string_util.h"
#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

// The text of `size` bytes at `offset`, ending at the first NUL.
std::string FieldText(const WBDocAttributes& attributes,
                      size_t offset,
                      size_t size) {
  const char* begin = reinterpret_cast<const char*>(attributes.bytes) + offset;
  const char* end = std::find(begin, begin + size, '\0');
  return std::string(begin, end);
}

}  // namespace

constexpr char WBPdfRenderer::kVersion[];

WBPdfRenderer::PDFCacheRenderer::PDFCacheRenderer()
    : engine_(jpdf::PDFEngine::Create()) {}

WBPdfRenderer::PDFCacheRenderer::~PDFCacheRenderer() {
  // Normally gone already (the renderer deletes it); the engine must go
  // before the bytes it reads.
  if (engine_)
    jpdf::PDFEngine::Delete(engine_);
}

bool WBPdfRenderer::PDFCacheRenderer::IsReady() {
  base::AutoLock hold(lock_);
  return engine_ != nullptr;
}

bool WBPdfRenderer::PDFCacheRenderer::Render(int page,
                                             base::ImageBuffer* image) {
  base::AutoLock hold(lock_);
  return DrawLocked(page, nullptr, image);
}

int WBPdfRenderer::PDFCacheRenderer::ReadBlock(unsigned position,
                                               void* destination,
                                               unsigned count) {
  lock_.AssertAcquired();
  if (!data_ || uint64_t{position} + count > size_ || !destination)
    return 0;
  const base::ReleasableMemory bytes = data_->data();
  if (!bytes.data())
    return 0;
  std::memcpy(destination, bytes.data() + position, count);
  return 1;
}

unsigned WBPdfRenderer::PDFCacheRenderer::GetSize() {
  lock_.AssertAcquired();
  return size_;
}

const void* WBPdfRenderer::PDFCacheRenderer::GetData() {
  lock_.AssertAcquired();
  return nullptr;
}

int WBPdfRenderer::PDFCacheRenderer::Load(
    const scoped_refptr<base::WrappedMemory>& data,
    const std::string& password) {
  // The previous bytes stay alive until the engine has dropped the
  // document that reads them, which Load does first.
  scoped_refptr<base::WrappedMemory> previous_data;
  int result = jpdf::PDFEngine::kLoadFailed;
  {
    base::AutoLock hold(lock_);
    previous_data = std::move(data_);
    data_ = data;
    size_ = 0;
    if (data_) {
      const int32_t size = data_->size();
      size_ = size > 0 ? static_cast<unsigned>(size) : 0;
    }
    if (engine_)
      result = engine_->Load(this, password);
  }
  return result;
}

void WBPdfRenderer::PDFCacheRenderer::Draw(int page,
                                           const gfx::Rect* clip,
                                           base::ImageBuffer* target) {
  base::AutoLock hold(lock_);
  DrawLocked(page, clip, target);
}

bool WBPdfRenderer::PDFCacheRenderer::DrawLocked(int page,
                                                 const gfx::Rect* clip,
                                                 base::ImageBuffer* target) {
  // Without a document (page 0 not arrived, a file the engine cannot open,
  // a wrong password) the engine draws nothing at all.
  if (!engine_ || !target || !target->pixels() || page < 0 ||
      page >= engine_->GetPageCount()) {
    return false;
  }
  const gfx::Rect whole(std::max(target->width(), 0),
                        std::max(target->height(), 0));
  engine_->RenderPage(page, whole, clip ? *clip : whole, target->stride(), 0,
                      target->pixels());
  return true;
}

void WBPdfRenderer::PDFCacheRenderer::DeleteEngine() {
  base::AutoLock hold(lock_);
  if (engine_)
    jpdf::PDFEngine::Delete(engine_);
  engine_ = nullptr;
}

WBPdfRenderer::WBPdfRenderer()
    : cacheRenderer_(base::MakeRefCounted<PDFCacheRenderer>()) {
  SetCacheManager(std::make_unique<WBCacheManager>(cacheRenderer_));
}

WBPdfRenderer::~WBPdfRenderer() {
  // Render jobs still queued keep the cache renderer alive and find no
  // engine.
  cacheRenderer_->DeleteEngine();
  cacheRenderer_ = nullptr;
}

// static
std::string WBPdfRenderer::VersionText(const WBDocAttributes& attributes) {
  return FieldText(attributes, WBDocAttributes::kVersionOffset,
                   WBDocAttributes::kVersionSize);
}

// static
std::string WBPdfRenderer::PasswordText(const WBDocAttributes& attributes) {
  return FieldText(attributes, WBDocAttributes::kPasswordOffset,
                   WBDocAttributes::kPasswordSize);
}

bool WBPdfRenderer::SetPageData(
    int page,
    const scoped_refptr<base::WrappedMemory>& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (page != 0) {
    if (cache_manager())
      cache_manager()->MarkPageReady(page);
    return true;
  }
  if (!base::EqualsCaseInsensitiveASCII(VersionText(attributes()), kVersion))
    return false;
  if (!data)
    return false;
  const int result = cacheRenderer_->Load(data, PasswordText(attributes()));
  if (cache_manager())
    cache_manager()->MarkPageReady(0);
  return result == jpdf::PDFEngine::kLoadOk;
}

void WBPdfRenderer::SynchronousRender(int page,
                                      const gfx::Rect* rect,
                                      base::ImageBuffer* target) {
  cacheRenderer_->Draw(page, rect, target);
}

}  // namespace wb
