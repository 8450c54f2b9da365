// The page window's painting: cell images rendered on demand, copied to the
// widget, completed when an asynchronous render arrives, and rendered again
// in part where items changed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

// Cell pixels a part rendered again reaches past the change it was asked
// for: the anti-aliased edge pixels of the items there, which the change's
// bounds hold in page units, fewer pixels than that on a page drawn
// smaller.
constexpr int kPartMargin = 2;

// The widget is repainted this much around a part rendered again: the
// selection frames and handles the window draws over the page reach this
// far past their items.
constexpr int kDecorationMargin = 10;

int ClampToInt(double v) {
  if (!(v > std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (!(v < std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// The rectangle from `left` to `right` and `top` to `bottom`, each rounded
// outwards and clamped to the int range.
gfx::Rect OutwardRect(double left, double top, double right, double bottom) {
  gfx::Rect rect;
  rect.SetByBounds(ClampToInt(std::floor(left)), ClampToInt(std::floor(top)),
                   ClampToInt(std::ceil(right)), ClampToInt(std::ceil(bottom)));
  return rect;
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
  if (PageEntry* entry = EntryAt(page)) {
    entry->background.reset();
    entry->backgroundOf = nullptr;
  }
  if (rendered) {
    KeepBackground(page, *image);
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
    KeepBackground(page, *entry->image);
    PaintPageItems(page, canvas);
  }
  // Items reaching past the page are cut by the cell's background and
  // shadow as in an image rendered at once, so that any part rendered again
  // later matches the rest.
  PaintCellBackground(page, *entry->image);
  PaintPageShadow(page, *entry->image);
  if (painter_)
    painter_->Repaint();
}

void WbWindow::KeepBackground(int32_t page, WbImage& image) {
  PageEntry* entry = EntryAt(page);
  if (!entry)
    return;
  const gfx::Rect rect =
      gfx::IntersectRects(GetPageRectInCell(page), gfx::Rect(image.GetSize()));
  if (IsEmptyRect(rect)) {
    entry->background.reset();
    entry->backgroundOf = nullptr;
    return;
  }
  entry->background = std::make_unique<WbImage>(WbImage::MakeView(image, rect));
  entry->backgroundRect = rect;
  entry->backgroundOf = &image;
}

void WbWindow::RefreshPageArea(int32_t page, const gfx::Rect& area) {
  PageEntry* entry = EntryAt(page);
  if (!entry || !entry->image)
    return;
  WbImage& image = *entry->image;
  // Slide play draws its frames into the image, over what was kept.
  if (!doc_ || IsEmptyRect(area) || !entry->background ||
      entry->backgroundOf != &image ||
      (GetWindowType() != 1 && doc_->IsDocPlaying())) {
    RefreshPageNow(page);
    return;
  }
  const gfx::Rect in_cell = GetPageRectInCell(page);
  const int32_t width = std::max(0, doc_->GetPageWidth(page));
  const int32_t height = std::max(0, doc_->GetPageHeight(page));
  // As PaintPageItems scales the items.
  const float sx = width > 0 ? static_cast<float>(in_cell.width()) /
                                   static_cast<float>(width)
                             : 0.0f;
  const float sy = height > 0 ? static_cast<float>(in_cell.height()) /
                                    static_cast<float>(height)
                              : 0.0f;
  if (!(sx > 0.0f) || !(sy > 0.0f) || !std::isfinite(sx) ||
      !std::isfinite(sy)) {
    RefreshPageNow(page);
    return;
  }
  const double fx = sx;
  const double fy = sy;
  gfx::Rect part = OutwardRect(
      in_cell.x() + area.x() * fx - kPartMargin,
      in_cell.y() + area.y() * fy - kPartMargin,
      in_cell.x() + (static_cast<double>(area.x()) + area.width()) * fx +
          kPartMargin,
      in_cell.y() + (static_cast<double>(area.y()) + area.height()) * fy +
          kPartMargin);
  part.Intersect(gfx::Rect(image.GetSize()));
  // Nothing of the change shows in this image.
  if (IsEmptyRect(part))
    return;
  // Every item whose pixels may reach into the part, in page coordinates.
  const gfx::Rect reach = OutwardRect(
      (part.x() - kPartMargin - in_cell.x()) / fx,
      (part.y() - kPartMargin - in_cell.y()) / fy,
      (static_cast<double>(part.right()) + kPartMargin - in_cell.x()) / fx,
      (static_cast<double>(part.bottom()) + kPartMargin - in_cell.y()) / fy);
  // The items are drawn into a picture that holds the part and every item
  // of a pen no wider than a pixel whole: the back end draws such a line
  // cut at the edge of its target or of a clip with other edge pixels than
  // the same line drawn whole, so none may be cut where the image would not
  // cut it. Wider pens, fills and texts come out the same cut or not: they
  // are drawn into the part alone, as a target of its own, so that the back
  // end works over no more than what is kept. The
  // picture goes through what the image went through when it was rendered:
  // white, the renderer's page, the items; then the part of it comes back
  // into the image, and the cell's background and the shadow go over it.
  IWBPage* engine_page = doc_->GetPage(page);
  // The first item is the page background, which the renderer paints.
  const bool with_items = engine_page && engine_page->GetItemCount() >= 2;
  gfx::Rect drawn = part;
  // A little more than the back end's own bound for its thin-line path.
  const float thin = 1.01f / std::min(sx, sy);
  const WbPaintState paint = ItemPaintState();
  std::vector<const WbItem*> items;
  if (with_items) {
    gfx::Rect ink;
    items = doc_->GetItemsShownIn(page, reach, GetWindowType() == 1,
                                  !paint.composition_mode(),
                                  1.0f / std::min(sx, sy), thin, &ink);
    if (!IsEmptyRect(ink)) {
      drawn.Union(OutwardRect(
          in_cell.x() + ink.x() * fx - kPartMargin,
          in_cell.y() + ink.y() * fy - kPartMargin,
          in_cell.x() + (static_cast<double>(ink.x()) + ink.width()) * fx +
              kPartMargin,
          in_cell.y() + (static_cast<double>(ink.y()) + ink.height()) * fy +
              kPartMargin));
      drawn.Intersect(gfx::Rect(image.GetSize()));
    }
  }
  {
    WbImage picture(drawn.size());
    picture.Fill(WbColor(0xFFFFFFFFu));
    // Only the part comes back, and drawing a pixel reads that pixel alone:
    // what lies below the items matters within the part only.
    const gfx::Rect kept = gfx::IntersectRects(part, entry->backgroundRect);
    if (!IsEmptyRect(kept)) {
      gfx::Rect from = kept;
      from.Offset(-entry->backgroundRect.x(), -entry->backgroundRect.y());
      gfx::Rect to = kept;
      to.Offset(-drawn.x(), -drawn.y());
      const WbImage source = WbImage::MakeView(*entry->background, from);
      WbImage target = WbImage::MakeView(picture, to);
      CopyPixels(source, target);
    }
    gfx::Rect from = part;
    from.Offset(-drawn.x(), -drawn.y());
    if (!items.empty()) {
      WbCanvas whole(picture);
      whole.Translate(static_cast<float>(in_cell.x() - drawn.x()),
                      static_cast<float>(in_cell.y() - drawn.y()));
      whole.Scale(sx, sy);
      if (from == gfx::Rect(picture.GetSize())) {
        // No thin line widened the picture: the part is all of it, and a
        // second canvas on the same picture would not draw (a Qt image takes
        // one painter at a time).
        WbDoc::DrawShownItems(items, whole, whole, paint, thin);
      } else {
        WbImage part_view = WbImage::MakeView(picture, from);
        WbCanvas cut(part_view);
        cut.Translate(static_cast<float>(in_cell.x() - part.x()),
                      static_cast<float>(in_cell.y() - part.y()));
        cut.Scale(sx, sy);
        WbDoc::DrawShownItems(items, whole, cut, paint, thin);
      }
    }
    const WbImage source = WbImage::MakeView(picture, from);
    WbImage target = WbImage::MakeView(image, part);
    CopyPixels(source, target);
  }
  PaintCellBackground(page, image, part);
  PaintPageShadow(page, image, part);
  if (!painter_)
    return;
  gfx::Rect shown = part;
  const gfx::Rect cell = GetPageCellRect(page);
  shown.Offset(cell.x(), cell.y());
  shown.Inset(-kDecorationMargin, -kDecorationMargin);
  painter_->RepaintRect(shown);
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
  PaintCellBackground(page, image, gfx::Rect(image.GetSize()));
}

void WbWindow::PaintCellBackground(int32_t page,
                                   WbImage& image,
                                   const gfx::Rect& clip) {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return;
  const gfx::Insets& insets = config_.pageInsets;
  const gfx::Rect bounds =
      gfx::IntersectRects(clip, gfx::Rect(image.GetSize()));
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
  PaintPageShadow(page, image, gfx::Rect(image.GetSize()));
}

void WbWindow::PaintPageShadow(int32_t page,
                               WbImage& image,
                               const gfx::Rect& clip) {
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
  shadowPainter_->Paint(pixels.get(), outer, inner,
                        gfx::IntersectRects(clip, gfx::Rect(image.GetSize())));
}

}  // namespace uibase
}  // namespace wb
