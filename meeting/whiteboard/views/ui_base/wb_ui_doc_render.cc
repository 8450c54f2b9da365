// The UI document's side of its renderer: page backgrounds handed over as
// pages load, pages rendered into the windows' images, the requested pages,
// the placeholders of pages still on their way, and slide play.
#include <algorithm>
#include <cstdio>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/ui_base/wb_brush.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_font.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_pen.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace wb {
namespace uibase {

namespace {

constexpr uint32_t kImageType = 10;
constexpr int kCentred = 132;
constexpr int kWhiteIndex = 3;
constexpr int kBlackIndex = 2;

// No format, GIF, icon and WebP have no decoder behind the renderers.
bool IsUsableFormat(int32_t format) {
  return format != -1 && format != 4 && format != 7 && format != 9;
}

float SmallAsZero(float v) {
  return v <= 1.0f / (1 << 20) ? 0.0f : v;
}

WbPaintState TextState(int32_t font_size) {
  WbPaintState state;
  state.SetPen(WbPen(WbColor::Named(kBlackIndex)));
  WBFontDesc font;
  font.family = "Times New Roman";
  font.pixelSize = static_cast<float>(font_size);
  state.SetFont(WbFont(font));
  return state;
}

base::string16 Ascii16(const char* text) {
  base::string16 out;
  for (const char* c = text; *c; ++c)
    out.push_back(static_cast<char16_t>(*c));
  return out;
}

}  // namespace

void WbDoc::LoadPageIntoRenderer(IWBPage* page) {
  if (!page || !renderer_ || page->GetItemCount() < 1)
    return;
  IWBItem* background = page->GetItemAt(0);
  if (!background)
    return;
  const WBItemPayloadInfo info = background->GetPayloadInfo();
  int32_t format = info.primaryFormat;
  scoped_refptr<base::WrappedMemory> data = info.primaryData;
  const bool image = static_cast<uint32_t>(info.type) == kImageType;
  if ((image && !IsUsableFormat(info.primaryFormat)) || info.type == -1) {
    if (!IsUsableFormat(info.secondaryFormat))
      return;
    format = info.secondaryFormat;
    data = info.secondaryData;
  }
  const int32_t index = page->GetIndex();
  renderer_->SetPageInfo(index, page->GetWidth(), page->GetHeight(),
                         page->GetSlideSteps().count, format, info.width,
                         info.height, info.stride);
  renderer_->SetPageData(index, data);
}

void WbDoc::RenderPage(int32_t page,
                       bool whole_page,
                       WbImage& target,
                       const gfx::Rect& rect,
                       PageReadyCallback ready,
                       bool* drawn) {
  if (!IsPageLoaded(page) || !renderer_) {
    WbCanvas canvas(target);
    WbPaintState white;
    white.SetPen(WbPen::NoPen());
    white.SetBrush(WbBrush::Named(kWhiteIndex));
    canvas.DrawRect(rect, white);
    if (drawn)
      *drawn = false;
    return;
  }
  std::unique_ptr<base::ImageBuffer> buffer = target.ToImageBuffer(rect);
  if (!buffer) {
    if (drawn)
      *drawn = false;
    return;
  }
  const gfx::Rect destination(std::max(rect.width(), 0),
                              std::max(rect.height(), 0));
  if (whole_page || !IsDocPlaying())
    renderer_->Render(page, &destination, buffer.get(), std::move(ready),
                      drawn);
  else
    renderer_->RenderPlay(&destination, buffer.get(), std::move(ready), drawn);
}

void WbDoc::RequestPageRender(int32_t page,
                              int32_t width,
                              int32_t height,
                              PreparedCallback prepared) {
  requested_.insert(page);
  if (renderer_)
    renderer_->PreparePage(page, width, height, std::move(prepared));
}

bool WbDoc::IsPageRequested(int32_t page) const {
  return requested_.count(page) != 0;
}

bool WbDoc::AreAllPagesRequested() const {
  return requested_.size() == pages_.size();
}

bool WbDoc::HasNoPageRequested() const {
  return requested_.empty();
}

void WbDoc::SetRenderViewport(int32_t width, int32_t height) {
  if (renderer_ && renderer_->SetCacheSize(width, height))
    requested_.clear();
}

void WbDoc::ClearRenderCache() {
  if (renderer_)
    renderer_->ClearCache();
  requested_.clear();
}

void WbDoc::DrawPagePlaceholder(int32_t page,
                                WbCanvas& canvas,
                                const WbPlaceholderLayout& layout) const {
  IWBPage* p = GetPage(page);
  const WbDocPageRecord* record = RecordAt(page);
  if (!p || !record)
    return;
  const gfx::Rect box(layout.x, layout.y, layout.width, layout.height);
  const int32_t state = p->GetState();
  if (state == kPageNoContent || state == kPageDataMissing) {
    canvas.Save();
    canvas.DrawText(box, kCentred, Ascii16("Waiting..."),
                    TextState(layout.fontSize));
    canvas.Restore();
    return;
  }
  if (record->total <= 0)
    return;
  const float f = std::clamp(
      static_cast<float>(record->received) / static_cast<float>(record->total),
      0.0f, 1.0f);
  const int angle = static_cast<int>(f * 360.0f);
  const int percent = static_cast<int>(f * 100.0f);
  char text[16];
  std::snprintf(text, sizeof(text), "%d%%", percent);

  canvas.Save();
  WbPaintState ring;
  ring.set_render_hint(1);
  ring.SetPen(WbPen::NoPen());
  ring.SetBrush(WbBrush(WbColor(0xFF617576u), 1));
  const gfx::RectF outer(static_cast<float>(layout.x),
                         static_cast<float>(layout.y),
                         SmallAsZero(static_cast<float>(layout.width)),
                         SmallAsZero(static_cast<float>(layout.height)));
  canvas.DrawEllipse(outer, ring);
  ring.SetBrush(WbBrush(WbColor(0xFFFF6B6Bu), 1));
  canvas.DrawArc(outer, 90 - angle, angle, ring);
  ring.SetBrush(WbBrush::Named(kWhiteIndex));
  const float margin = static_cast<float>(layout.margin);
  const gfx::RectF inner(
      static_cast<float>(layout.x) + margin,
      static_cast<float>(layout.y) + margin,
      SmallAsZero(static_cast<float>(layout.width) - 2 * margin),
      SmallAsZero(static_cast<float>(layout.height) - 2 * margin));
  canvas.DrawEllipse(inner, ring);
  canvas.DrawText(box, kCentred, Ascii16(text), TextState(layout.fontSize));
  canvas.Restore();
}

void WbDoc::StartSlidePlay(IWBRenderer::PlayClient* client,
                           int32_t width,
                           int32_t height) {
  if (playClient_ || !renderer_)
    return;
  playClient_ = client;
  renderer_->StartPlay(client, width, height);
}

void WbDoc::StopSlidePlay() {
  if (!playClient_)
    return;
  renderer_->StopPlay();
  playClient_ = nullptr;
}

void WbDoc::SetPlayTarget(int32_t width, int32_t height) {
  if (renderer_)
    renderer_->SetPlaySize(width, height);
}

bool WbDoc::IsSlideAnimating() const {
  return renderer_ && renderer_->IsAnimating();
}

void WbDoc::PlayPageStep(int32_t page, int32_t step) {
  if (IsPageLoaded(page) && renderer_)
    renderer_->PlayStep(page, step, 1);
}

int32_t WbDoc::GetNextStepPageIndex() const {
  IWBPage* current = doc_->GetActivePage();
  if (!current)
    return -1;
  const WBSlideStep& steps = current->GetSlideSteps();
  const int64_t next = static_cast<int64_t>(steps.current) + 1;
  return current->GetIndex() + (next >= steps.count ? 1 : 0);
}

void WbDoc::PlayNextStep() {
  const int32_t index = GetNextStepPageIndex();
  if (!IsValidPageIndex(index))
    return;
  IWBPage* page = GetPage(index);
  if (!page)
    return;
  const WBSlideStep& steps = page->GetSlideSteps();
  WBSlideStep next;
  next.count = steps.count;
  next.current = steps.current + 1;
  doc_->SwitchSlide(page, next);
}

void WbDoc::RestartPlay() {
  if (IWBPage* current = doc_->GetActivePage())
    current->ResetSlideStep();
  PlayNextStep();
}

void WbDoc::PlayPageFromStart(int32_t page) {
  IWBPage* p = GetPage(page);
  if (!p || p->GetSlideSteps().count < 1)
    return;
  WBSlideStep start;
  start.count = p->GetSlideSteps().count;
  start.current = 0;
  doc_->SwitchSlide(p, start);
}

}  // namespace uibase
}  // namespace wb
