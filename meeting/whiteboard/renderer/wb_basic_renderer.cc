#include "meeting/whiteboard/renderer/wb_basic_renderer.h"

#include <algorithm>

#include "base/bind.h"
#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace wb {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

PlayPaintScope::PlayPaintScope(IWBRenderer::PlayClient* client,
                               int page,
                               const gfx::Rect& dirty)
    : client_(client), page_(page), dirty_(dirty) {
  if (client_)
    buffer_ = client_->BeginPaint(page_);
}

PlayPaintScope::~PlayPaintScope() {
  delete buffer_;
}

void PlayPaintScope::Commit() {
  if (!buffer_)
    return;
  base::ImageBuffer* buffer = buffer_;
  buffer_ = nullptr;
  client_->EndPaint(page_, buffer, &dirty_);
}

WBBasicRenderer::WBBasicRenderer() = default;

WBBasicRenderer::~WBBasicRenderer() = default;

void WBBasicRenderer::SetCacheManager(std::unique_ptr<WBCacheManager> manager) {
  cacheManager_ = std::move(manager);
}

void WBBasicRenderer::Initialize(int page_count,
                                 int page_width,
                                 int page_height,
                                 const WBDocAttributes* attributes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pageCount_ = page_count;
  pageWidth_ = page_width;
  pageHeight_ = page_height;
  attributes_ = attributes ? *attributes : WBDocAttributes();
  if (cacheManager_)
    cacheManager_->SetPageCount(page_count, 0, 0);
}

void WBBasicRenderer::SetPageInfo(int, int, int, int, int, int, int, int) {}

bool WBBasicRenderer::SetCacheSize(int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return cacheManager_ && cacheManager_->SetSize(width, height);
}

void WBBasicRenderer::PreparePage(int page,
                                  int width,
                                  int height,
                                  PreparedCallback prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cacheManager_)
    cacheManager_->Prepare(page, width, height, std::move(prepared));
}

void WBBasicRenderer::ClearCache() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cacheManager_)
    cacheManager_->Clear();
}

void WBBasicRenderer::Render(int page,
                             const gfx::Rect* rect,
                             base::ImageBuffer* target,
                             PageReadyCallback ready,
                             bool* drawn) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!cacheManager_ || !cacheManager_->has_cache_renderer()) {
    SynchronousRender(page, rect, target);
    if (drawn)
      *drawn = true;
    return;
  }
  std::unique_ptr<base::ImageBuffer> image =
      cacheManager_->GetPage(page, std::move(ready));
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  if (image) {
    const gfx::Rect source(std::max(image->width(), 0),
                           std::max(image->height(), 0));
    if (engine)
      engine->DrawImage(target, rect, image.get(), &source);
    if (drawn)
      *drawn = true;
    return;
  }
  if (engine)
    engine->FillRect(target, rect, kWhite);
  if (drawn)
    *drawn = false;
}

void WBBasicRenderer::StartPlay(PlayClient* client, int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (playClient_)
    return;
  playClient_ = client;
  playWidth_ = width;
  playHeight_ = height;
}

void WBBasicRenderer::StopPlay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  playClient_ = nullptr;
}

void WBBasicRenderer::FinishStep() {}

void WBBasicRenderer::PlayStep(int page, int step, int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!playClient_ || step > 0)
    return;
  playPage_ = page;
  RefreshPlay();
}

void WBBasicRenderer::RenderPlay(const gfx::Rect* rect,
                                 base::ImageBuffer* target,
                                 PageReadyCallback ready,
                                 bool* drawn) {
  if (HasPlayContent()) {
    Render(playPage_, rect, target, std::move(ready), drawn);
    return;
  }
  if (drawn)
    *drawn = false;
}

void WBBasicRenderer::SetPlaySize(int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!playClient_ || (width == playWidth_ && height == playHeight_))
    return;
  playWidth_ = width;
  playHeight_ = height;
  RefreshPlay();
}

bool WBBasicRenderer::IsPlaying() {
  return playClient_ != nullptr;
}

bool WBBasicRenderer::HasPlayContent() {
  return playClient_ != nullptr;
}

bool WBBasicRenderer::IsAnimating() {
  return false;
}

std::string WBBasicRenderer::GetText() {
  return std::string();
}

void WBBasicRenderer::RefreshPlay() {
  PlayPaintScope scope(playClient_, playPage_, gfx::Rect());
  base::ImageBuffer* buffer = scope.buffer();
  if (buffer) {
    const gfx::Rect whole(std::max(buffer->width(), 0),
                          std::max(buffer->height(), 0));
    DefaultRenderEngine* engine = GetDefaultRenderEngine();
    if (cacheManager_ && cacheManager_->has_cache_renderer()) {
      // The manager dies with this renderer and drops the callback with it.
      std::unique_ptr<base::ImageBuffer> image = cacheManager_->GetPage(
          playPage_, base::BindRepeating(&WBBasicRenderer::OnPlayPageReady,
                                         base::Unretained(this), playPage_,
                                         playWidth_, playHeight_));
      const gfx::Point origin;
      if (engine && image)
        engine->DrawImageAt(buffer, &origin, image.get());
      else if (engine)
        engine->FillRect(buffer, &whole, kWhite);
    } else {
      SynchronousRender(playPage_, &whole, buffer);
    }
  }
  scope.Commit();
}

void WBBasicRenderer::OnPlayPageReady(int bound_page,
                                      int bound_width,
                                      int bound_height,
                                      int,
                                      const base::ImageBuffer* image,
                                      bool cancelled) {
  if (cancelled || bound_page != playPage_ || bound_width != playWidth_ ||
      bound_height != playHeight_) {
    return;
  }
  PlayPaintScope scope(playClient_, playPage_, gfx::Rect());
  DefaultRenderEngine* engine = GetDefaultRenderEngine();
  const gfx::Point origin;
  if (scope.buffer() && image && engine)
    engine->DrawImageAt(scope.buffer(), &origin, image);
  scope.Commit();
}

}  // namespace wb
