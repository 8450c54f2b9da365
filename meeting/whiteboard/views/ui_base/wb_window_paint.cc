// The page window's painting: cell images rendered on demand, copied to the
// widget, and completed when an asynchronous render arrives.
#include <algorithm>
#include <cmath>

#include "base/bind.h"
#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/renderer/window_shadow_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"
#include "meeting/whiteboard/views/ui_base/wb_window_geometry.h"

namespace wb {
namespace uibase {

namespace {

bool IsEmptyRect(const gfx::Rect& rect) {
  return rect.width() <= 0 || rect.height() <= 0;
}

}  // namespace

WbPaintState WbWindow::ItemPaintState() const {
  WbPaintState state;
  state.set_render_hint(kRenderHintAntialiasing);
  return state;
}

void WbWindow::RenderPages(WbCanvas& canvas, const gfx::Rect& rect) {
  if (!doc_)
    return;
  gfx::Rect remaining = rect;
  int handled = 0;
  // The list is copied: a page's painting may not change it, but a
  // subclass's overlay is free to.
  const std::vector<int32_t> pages = visiblePages_;
  for (int32_t page : pages) {
    PageEntry* entry = EntryAt(page);
    if (!entry)
      continue;
    const gfx::Rect cell = GetPageCellRect(page);
    const gfx::Rect part = gfx::IntersectRects(cell, remaining);
    if (IsEmptyRect(part))
      continue;
    if (!entry->image || entry->dirty) {
      std::unique_ptr<WbImage> image = RenderPageImage(page);
      entry = EntryAt(page);
      if (!entry)
        continue;
      entry->image = std::move(image);
    }
    if (entry->image) {
      gfx::Rect source = part;
      source.Offset(-cell.x(), -cell.y());
      canvas.DrawImage(part, *entry->image, source);
    } else {
      // No image for an empty or oversized cell: it shows the background.
      canvas.FillRect(part, WbColor(backgroundColor_), -1);
    }
    PaintPageOverlay(page, canvas, part);
    if (doc_ && doc_->IsPageWaiting(page)) {
      const gfx::Rect square = GetPlaceholderRect(page);
      if (square.Intersects(part)) {
        doc_->DrawPagePlaceholder(
            page, canvas,
            WbPlaceholderLayout{square.x(), square.y(), square.width(),
                                square.height(), config_.placeholderMargin,
                                static_cast<int32_t>(
                                    std::lround(config_.placeholderFontSize))});
      }
    }
    if (handled == 0)
      remaining.Subtract(
          gfx::Rect(part.x(), 0, part.width(), std::max(0, part.y())));
    remaining.Subtract(part);
    ++handled;
  }
}

std::unique_ptr<WbImage> WbWindow::RenderPageImage(int32_t page) {
  const gfx::Rect cell = GetPageCellRect(page);
  if (IsEmptyRect(cell) || cell.width() > kWbMaxCellImageSide ||
      cell.height() > kWbMaxCellImageSide)
    return nullptr;
  auto image = std::make_unique<WbImage>(cell.size());
  // Whatever the renderer leaves undrawn shows white, never stale memory.
  image->Fill(WbColor(0xFFFFFFFFu));
  const gfx::Rect in_cell = GetPageRectInCell(page);
  if (GetWindowType() == 0 && !doc_->IsPageRequested(page))
    doc_->RequestPageRender(page, in_cell.width(), in_cell.height(),
                            PreparedCallback());
  bool rendered = false;
  if (!IsEmptyRect(in_cell)) {
    doc_->RenderPage(page, GetWindowType() == 1, *image, in_cell,
                     base::BindRepeating(&WbWindow::OnPageRendered,
                                         weakFactory_.GetWeakPtr()),
                     &rendered);
  }
  if (rendered) {
    WbCanvas canvas(*image);
    PaintPageItems(page, canvas);
  }
  PaintCellBackground(page, *image);
  PaintPageShadow(page, *image);
  return image;
}

void WbWindow::OnPageRendered(int32_t page,
                              const base::ImageBuffer* pixels,
                              bool failed) {
  if (failed || !pixels || page < 0 ||
      static_cast<size_t>(page) >= layout_->pages.size())
    return;
  PageEntry* entry = EntryAt(page);
  if (!entry->image)
    return;
  {
    WbCanvas canvas(*entry->image);
    canvas.DrawImageBuffer(GetPageRectInCell(page), *pixels);
    PaintPageItems(page, canvas);
  }
  if (painter_)
    painter_->Repaint();
}

void WbWindow::PaintPageItems(int32_t page, WbCanvas& canvas) {
  if (!doc_)
    return;
  IWBPage* engine_page = doc_->GetPage(page);
  // The first item is the page background, which the renderer paints.
  if (!engine_page || engine_page->GetItemCount() < 2)
    return;
  const gfx::Rect in_cell = GetPageRectInCell(page);
  const int32_t width = std::max(0, doc_->GetPageWidth(page));
  const int32_t height = std::max(0, doc_->GetPageHeight(page));
  // A page without area has no place to draw its items at.
  if (width == 0 || height == 0)
    return;
  canvas.Save();
  canvas.Translate(static_cast<float>(in_cell.x()),
                   static_cast<float>(in_cell.y()));
  canvas.Scale(
      static_cast<float>(in_cell.width()) / static_cast<float>(width),
      static_cast<float>(in_cell.height()) / static_cast<float>(height));
  doc_->DrawItems(page, canvas, GetWindowType() == 1, ItemPaintState());
  canvas.Restore();
}

void WbWindow::PaintCellBackground(int32_t page, WbImage& image) {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return;
  const gfx::Insets& insets = config_.pageInsets;
  const gfx::Size size = image.GetSize();
  const gfx::Rect bounds(size);
  const int64_t px = int64_t{insets.left()} +
                     (int64_t{layout_->cellSize.width()} - entry->rect.width() -
                      insets.left() - insets.right()) /
                         2;
  const int64_t py = int64_t{insets.top()} + entry->extra / 2;
  const int64_t pw = entry->rect.width();
  const int64_t ph = entry->rect.height();
  const int64_t band_height = std::max<int64_t>(
      0, int64_t{config_.pageSpacing} + insets.bottom() + ph + insets.top());
  auto clamp = [](int64_t v) { return gfx::ClampToInt(v); };
  std::vector<gfx::Rect> parts;
  if (py - insets.top() > 0)
    parts.emplace_back(0, 0,
                       clamp(std::max<int64_t>(
                           0, int64_t{insets.left()} + pw + insets.right())),
                       clamp(py - insets.top()));
  if (px > 0)
    parts.emplace_back(0, clamp(py - insets.top()),
                       clamp(std::max<int64_t>(0, px - insets.left())),
                       clamp(band_height));
  if (px + pw < layout_->contentSize.width())
    parts.emplace_back(
        clamp(px + pw + insets.right()), clamp(py - insets.top()),
        clamp(std::max<int64_t>(0, int64_t{layout_->contentSize.width()} -
                                       insets.right() - insets.left() - pw)),
        clamp(band_height));
  parts.emplace_back(
      clamp(px - insets.left()), clamp(py + ph + insets.bottom()),
      clamp(std::max<int64_t>(0, int64_t{insets.left()} + pw + insets.right())),
      std::max(0, config_.pageSpacing));
  WbCanvas canvas(image);
  for (const gfx::Rect& part : parts) {
    const gfx::Rect fill =
        gfx::IntersectRects(ScaleRect(part, zoom_, gfx::Point()), bounds);
    if (!IsEmptyRect(fill))
      canvas.FillRect(fill, WbColor(backgroundColor_), -1);
  }
}

void WbWindow::PaintPageShadow(int32_t page, WbImage& image) {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return;
  const gfx::Insets& insets = config_.pageInsets;
  const int64_t px = int64_t{insets.left()} +
                     (int64_t{layout_->cellSize.width()} - entry->rect.width() -
                      insets.left() - insets.right()) /
                         2;
  const int64_t py = int64_t{insets.top()} + entry->extra / 2;
  const gfx::Rect grown(gfx::ClampToInt(px - insets.left()),
                        gfx::ClampToInt(py - insets.top()),
                        gfx::ClampToInt(int64_t{entry->rect.width()} +
                                        insets.left() + insets.right()),
                        gfx::ClampToInt(int64_t{entry->rect.height()} +
                                        insets.top() + insets.bottom()));
  const gfx::Rect outer = ScaleRect(grown, zoom_, gfx::Point());
  auto zoomed = [this](int side) {
    return gfx::ClampToInt(std::ceil(static_cast<double>(side) * zoom_));
  };
  gfx::Rect inner = outer;
  inner.Inset(zoomed(insets.left()), zoomed(insets.top()),
              zoomed(insets.right()), zoomed(insets.bottom()));
  const int distance = std::max({inner.x() - outer.x(), inner.y() - outer.y(),
                                 outer.right() - inner.right(),
                                 outer.bottom() - inner.bottom()});
  const unsigned size =
      static_cast<unsigned>(std::max(0, distance)) * 3u / 2u + 1u;
  if (!shadowPainter_ || shadowPainter_->size() != size)
    shadowPainter_ =
        std::make_unique<WindowShadowPainter>(size, 0.5, backgroundColor_);
  std::unique_ptr<base::ImageBuffer> pixels = image.ToImageBuffer();
  if (!pixels)
    return;
  shadowPainter_->Paint(pixels.get(), outer, inner, gfx::Rect(image.GetSize()));
}

}  // namespace uibase
}  // namespace wb
