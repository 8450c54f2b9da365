// The page window's reactions to the UI document's page and item events:
// progress repaints only the placeholder, an item added on top is drawn
// into the cached image and repaints only its bounds, a move, a restyle, a
// deletion, a text edit or a new order renders again only the area where
// the changed items were and are, and an item added below others renders
// the page again.
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {
namespace uibase {

void WbWindow::RefreshPageNow(int32_t page) {
  PageEntry* entry = EntryAt(page);
  if (!entry || !entry->image)
    return;
  const bool dirty = entry->dirty;
  entry->dirty = true;
  if (painter_)
    painter_->Repaint();
  // The repaint may have rebuilt the layout.
  if (PageEntry* after = EntryAt(page))
    after->dirty = dirty;
}

void WbWindow::OnPageDownloadProgress(int32_t page,
                                      int32_t /*received*/,
                                      int32_t /*total*/,
                                      bool /*flag*/) {
  if (IsVisible(page) && painter_)
    painter_->RepaintRect(GetPlaceholderRect(page));
}

void WbWindow::OnPageLoaded(int32_t page) {
  if (!IsVisible(page))
    return;
  if (PageEntry* entry = EntryAt(page))
    entry->DropImage();
  OnPageReset(page);
  if (painter_)
    painter_->Update();
}

void WbWindow::OnItemAdded(int32_t page, IWBItem* /*anchor*/, IWBItem* item) {
  PageEntry* entry = EntryAt(page);
  if (!entry || !entry->image || !doc_)
    return;
  // Drawn over the cached image, the item must be the top one; an item a
  // peer placed below others needs the page rendered again.
  const auto& records = doc_->pages();
  if (static_cast<size_t>(page) >= records.size() ||
      records[page]->entries.empty() ||
      records[page]->entries.back().item->engine_item() != item) {
    RefreshPageNow(page);
    return;
  }
  const gfx::Rect in_cell = GetPageRectInCell(page);
  const int32_t width = doc_->GetPageWidth(page);
  const int32_t height = doc_->GetPageHeight(page);
  if (width > 0 && height > 0) {
    WbCanvas canvas(*entry->image);
    canvas.Translate(static_cast<float>(in_cell.x()),
                     static_cast<float>(in_cell.y()));
    canvas.Scale(
        static_cast<float>(in_cell.width()) / static_cast<float>(width),
        static_cast<float>(in_cell.height()) / static_cast<float>(height));
    doc_->DrawItem(page, item, canvas, ItemPaintState());
  }
  gfx::Rect bounds =
      PageToWindowRect(page, doc_->GetItemPaintBounds(page, item));
  bounds.Inset(-10, -10);
  if (painter_)
    painter_->RepaintRect(bounds);
}

void WbWindow::RefreshChangedArea(int32_t page) {
  RefreshPageArea(page, doc_ ? doc_->GetChangedArea(page) : gfx::Rect());
}

void WbWindow::OnItemsMoved(int32_t page,
                            IWBItem* const* /*items*/,
                            size_t /*count*/) {
  RefreshChangedArea(page);
}

void WbWindow::OnItemsDeleted(int32_t page,
                              IWBItem* const* items,
                              size_t count) {
  for (size_t i = 0; i < count; ++i)
    OnItemRemoved(page, items[i]);
  RefreshChangedArea(page);
}

void WbWindow::OnItemsUpdated(int32_t page,
                              IWBItem* const* /*items*/,
                              size_t /*count*/,
                              uint32_t /*mask*/) {
  if (reentrancyGuard_)
    return;
  RefreshChangedArea(page);
}

void WbWindow::OnTextEdited(int32_t page,
                            IWBItem* /*item*/,
                            const WBTextEdit& /*edit*/) {
  if (reentrancyGuard_)
    return;
  RefreshChangedArea(page);
}

void WbWindow::OnItemOrdered(int32_t page,
                             IWBItem* /*anchor*/,
                             IWBItem* /*item*/) {
  RefreshChangedArea(page);
}

}  // namespace uibase
}  // namespace wb
