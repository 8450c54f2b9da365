#include "meeting/whiteboard/views/ui_base/wb_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/renderer/window_shadow_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_window_geometry.h"

namespace wb {
namespace uibase {

namespace {

int Clamp64(int64_t value) {
  return gfx::ClampToInt(value);
}

int NonNegative(int64_t value) {
  return value < 0 ? 0 : Clamp64(value);
}

}  // namespace

class WbWindow::RenderImpl : public WbRenderer {
 public:
  explicit RenderImpl(WbWindow* window) : window_(window) {}
  void Render(WbCanvas& canvas, const gfx::Rect& rect) override {
    window_->RenderPages(canvas, rect);
  }

 private:
  WbWindow* const window_;
};

class WbWindow::ScrollTargetImpl : public WbScrollTarget {
 public:
  explicit ScrollTargetImpl(WbWindow* window) : window_(window) {}
  void SetScrollView(WbScrollView* view) override {
    window_->AttachScrollView(view);
  }

 private:
  WbWindow* const window_;
};

WbWindow::PageLayout::PageLayout() = default;
WbWindow::PageLayout::~PageLayout() = default;

void WbWindow::PageEntry::DropImage() {
  image.reset();
  background.reset();
  backgroundRect = gfx::Rect();
  backgroundOf = nullptr;
}

WbWindow::WbWindow(WbViews* views,
                   std::unique_ptr<WbNativePainter> painter,
                   const WbWindowConfig& config,
                   const gfx::Insets& margins)
    : views_(views),
      painter_(std::move(painter)),
      config_(config),
      margins_(margins),
      layout_(std::make_unique<PageLayout>()),
      renderHook_(std::make_unique<RenderImpl>(this)),
      scrollHook_(std::make_unique<ScrollTargetImpl>(this)) {
  if (painter_)
    painter_->SetRenderer(renderHook_.get());
}

WbWindow::~WbWindow() {
  // No completion reaches the window from here on (the weak pointers die
  // first), and the widget stops calling the render hook.
  weakFactory_.InvalidateWeakPtrs();
  if (painter_)
    painter_->SetRenderer(nullptr);
  shadowPainter_.reset();
  scrollHook_.reset();
  renderHook_.reset();
  visiblePages_.clear();
  layout_.reset();
  painter_.reset();
}

void WbWindow::AttachScrollView(WbScrollView* view) {
  // A second view replaces a first only after the first was cleared.
  if ((view == nullptr) == (scrollView_ == nullptr))
    return;
  if (view)
    view->AddObserver(this);
  else
    scrollView_->RemoveObserver(this);
  scrollView_ = view;
}

bool WbWindow::SetReentrancyGuard(bool raised) {
  const bool previous = reentrancyGuard_;
  reentrancyGuard_ = raised;
  return previous;
}

void WbWindow::SetZoomFactor(double zoom) {
  if (!std::isfinite(zoom) || zoom <= 0.0)
    return;
  zoom_ = zoom;
}

WbWindow::PageEntry* WbWindow::EntryAt(int32_t page) const {
  if (page < 0 || static_cast<size_t>(page) >= layout_->pages.size())
    return nullptr;
  return layout_->pages[page].get();
}

void WbWindow::SetDocument(WbDoc* doc) {
  if (doc == doc_)
    return;
  WbDoc* const old = doc_;
  OnDocumentChanging(old, doc);
  if (old)
    old->RemoveObserver(this);
  if (doc)
    doc->AddObserver(this);
  doc_ = doc;
  PrepareLayout();
  LayoutPages();
  UpdateZoom();
  UpdateContentSize();
  ScrollToViewPosition();
  UpdateSlideShow();
  UpdateVisiblePages();
  OnVisiblePagesChanged();
  OnDocumentChanged(old, doc);
  if (painter_)
    painter_->Update();
}

void WbWindow::LayoutPages() {
  anchorPage_ = -1;
  visiblePages_.clear();
  layout_ = std::make_unique<PageLayout>();
  if (!doc_)
    return;
  const int32_t doc_width = doc_->GetDocPageWidth();
  const int32_t doc_height = doc_->GetDocPageHeight();
  float scale = 1.0f;
  if (fixedPageWidth_ != -1) {
    // A document without width has nothing to scale to: its pages lay out
    // as empty cells.
    scale = doc_width > 0
                ? static_cast<float>(static_cast<double>(fixedPageWidth_) /
                                     doc_width)
                : 0.0f;
  }
  gfx::Size cell = ScaleSize(
      gfx::Size(std::max(0, doc_width), std::max(0, doc_height)), scale);
  const bool centre = GetWindowType() != 1 && doc_->IsDocPlaying();
  const gfx::Insets& insets = config_.pageInsets;
  int64_t height = 0;
  const int32_t count = doc_->GetPageCount();
  layout_->pages.reserve(std::max(0, count));
  for (int32_t i = 0; i < count; ++i) {
    const gfx::Size size =
        ScaleSize(gfx::Size(std::max(0, doc_->GetPageWidth(i)),
                            std::max(0, doc_->GetPageHeight(i))),
                  scale);
    auto entry = std::make_unique<PageEntry>();
    entry->extra = centre ? Clamp64(int64_t{cell.height()} - size.height()) : 0;
    const int64_t x =
        int64_t{insets.left()} + (int64_t{cell.width()} - size.width()) / 2;
    const int64_t y = height + entry->extra / 2 + insets.top();
    entry->rect =
        gfx::Rect(Clamp64(x), Clamp64(y), size.width(), size.height());
    height += NonNegative(int64_t{config_.pageSpacing} + insets.bottom() +
                          insets.top() + entry->extra + entry->rect.height());
    height = NonNegative(height);
    layout_->pages.push_back(std::move(entry));
  }
  cell.set_width(
      NonNegative(int64_t{cell.width()} +
                  NonNegative(int64_t{insets.left()} + insets.right())));
  cell.set_height(NonNegative(int64_t{cell.height()} +
                              NonNegative(int64_t{config_.pageSpacing} +
                                          insets.bottom() + insets.top())));
  layout_->cellSize = cell;
  layout_->contentSize = gfx::Size(cell.width(), Clamp64(height));
}

void WbWindow::Relayout() {
  const double zoom = zoom_;
  const int32_t width = fixedPageWidth_;
  const int32_t anchor = anchorPage_;
  PrepareLayout();
  const bool width_changed = fixedPageWidth_ != width;
  if (width_changed)
    LayoutPages();
  UpdateZoom();
  const bool zoom_changed = !(zoom_ == zoom);
  if (zoom_changed) {
    DropImages(visiblePages_);
    visiblePages_.clear();
    anchorPage_ = -1;
  }
  if (width_changed || zoom_changed) {
    UpdateContentSize();
    UpdatePageOffset(anchor);
  }
  UpdateVisiblePages();
}

void WbWindow::DropImages(const std::vector<int32_t>& pages) {
  for (int32_t page : pages) {
    if (PageEntry* entry = EntryAt(page))
      entry->DropImage();
  }
}

bool WbWindow::IsVisible(int32_t page) const {
  return std::binary_search(visiblePages_.begin(), visiblePages_.end(), page);
}

void WbWindow::UpdateVisiblePages() {
  std::vector<int32_t> old;
  old.swap(visiblePages_);
  std::vector<int32_t> now;
  bool found = false;
  const gfx::Rect area = GetVisibleArea();
  const int32_t count = static_cast<int32_t>(layout_->pages.size());
  // The walk starts at the anchor, so it costs the visible pages, not the
  // document's.
  for (int32_t i = std::min(anchorPage_, count - 1); i >= 0; --i) {
    if (GetPageCellViewRect(i).Intersects(area)) {
      now.push_back(i);
      found = true;
    } else if (found) {
      break;
    }
  }
  for (int32_t i = std::max(anchorPage_ + 1, 0); i < count; ++i) {
    if (GetPageCellViewRect(i).Intersects(area)) {
      now.push_back(i);
      found = true;
    } else if (found) {
      break;
    }
  }
  std::sort(now.begin(), now.end());
  for (int32_t page : old) {
    if (!std::binary_search(now.begin(), now.end(), page)) {
      if (PageEntry* entry = EntryAt(page))
        entry->DropImage();
    }
  }
  visiblePages_ = std::move(now);
  anchorPage_ = visiblePages_.empty() ? -1 : visiblePages_.front();
  if (anchorPage_ != -1 && anchorPage_ + 1 < count) {
    const gfx::Rect a =
        gfx::IntersectRects(area, GetPageCellViewRect(anchorPage_));
    const gfx::Rect b =
        gfx::IntersectRects(area, GetPageCellViewRect(anchorPage_ + 1));
    if (b.height() > a.height())
      ++anchorPage_;
  }
}

gfx::Size WbWindow::GetContentSize() const {
  if (!doc_)
    return gfx::Size();
  const gfx::Size& base = GetWindowType() != 1 && doc_->IsDocPlaying()
                              ? layout_->cellSize
                              : layout_->contentSize;
  const gfx::Size scaled = ScaleSize(base, static_cast<float>(zoom_));
  return gfx::Size(
      NonNegative(int64_t{scaled.width()} +
                  NonNegative(int64_t{margins_.left()} + margins_.right())),
      NonNegative(int64_t{scaled.height()} +
                  NonNegative(int64_t{margins_.top()} + margins_.bottom())));
}

gfx::Rect WbWindow::GetVisibleArea() const {
  const gfx::Size content = GetContentSize();
  const gfx::Size viewport = GetViewportSize();
  const int width = std::min(
      NonNegative(int64_t{content.width()} -
                  NonNegative(int64_t{margins_.left()} + margins_.right())),
      viewport.width());
  const int height = std::min(content.height(), viewport.height());
  return gfx::Rect(margins_.left(), 0, std::max(0, width), std::max(0, height));
}

gfx::Size WbWindow::GetViewportSize() const {
  return scrollView_ ? scrollView_->GetViewportSize() : gfx::Size();
}

gfx::Point WbWindow::GetScrollPosition() const {
  if (!scrollView_)
    return gfx::Point();
  WbScrollBar* horizontal = scrollView_->GetHorizontalScrollBar();
  WbScrollBar* vertical = scrollView_->GetVerticalScrollBar();
  return gfx::Point(horizontal ? horizontal->GetPosition() : 0,
                    vertical ? vertical->GetPosition() : 0);
}

void WbWindow::SetScrollPosition(const gfx::Point& position) {
  if (!scrollView_)
    return;
  if (WbScrollBar* horizontal = scrollView_->GetHorizontalScrollBar())
    horizontal->SetPosition(position.x());
  if (WbScrollBar* vertical = scrollView_->GetVerticalScrollBar())
    vertical->SetPosition(position.y());
}

gfx::Point WbWindow::ContentOrigin(int32_t page) const {
  return gfx::Point(margins_.left(),
                    gfx::SaturatedAdd(GetPageTop(page), pageOffsetY_));
}

gfx::Rect WbWindow::GetPageCellRect(int32_t page) const {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return gfx::Rect();
  const gfx::Insets& insets = config_.pageInsets;
  const gfx::Rect cell(
      0, Clamp64(int64_t{entry->rect.y()} - entry->extra / 2 - insets.top()),
      std::max(0, layout_->cellSize.width()),
      NonNegative(int64_t{entry->rect.height()} + config_.pageSpacing +
                  insets.bottom() + entry->extra + insets.top()));
  return ScaleRect(cell, zoom_, ContentOrigin(page));
}

gfx::Rect WbWindow::GetPageCellViewRect(int32_t page) const {
  gfx::Rect rect = GetPageCellRect(page);
  const gfx::Point scroll = GetScrollPosition();
  rect.Offset(gfx::SaturatedSub(0, scroll.x()),
              gfx::SaturatedSub(0, scroll.y()));
  return rect;
}

gfx::Rect WbWindow::GetPageRect(int32_t page) const {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return gfx::Rect();
  return ScaleRect(entry->rect, zoom_, ContentOrigin(page));
}

gfx::Rect WbWindow::GetPageRectInCell(int32_t page) const {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return gfx::Rect();
  const gfx::Insets& insets = config_.pageInsets;
  const int64_t x = int64_t{insets.left()} +
                    (int64_t{layout_->cellSize.width()} - entry->rect.width() -
                     insets.left() - insets.right()) /
                        2;
  const gfx::Rect rect(Clamp64(x),
                       Clamp64(int64_t{insets.top()} + entry->extra / 2),
                       entry->rect.width(), entry->rect.height());
  return ScaleRect(rect, zoom_, gfx::Point());
}

gfx::Rect WbWindow::GetPlaceholderRect(int32_t page) const {
  const gfx::Rect rect = GetPageRect(page);
  const int64_t side64 = int64_t{config_.placeholderRadius} * 2;
  const int side =
      side64 > std::numeric_limits<int>::max() || side64 < 0 ? 0 : side64;
  const int cx = Clamp64(int64_t{rect.x()} + rect.width() / 2);
  const int cy = Clamp64(int64_t{rect.y()} + rect.height() / 2);
  gfx::Rect square(Clamp64(int64_t{cx} - config_.placeholderRadius),
                   Clamp64(int64_t{cy} - config_.placeholderRadius), side,
                   side);
  square.Intersect(rect);
  return square;
}

double WbWindow::PageScale(int32_t page) const {
  const PageEntry* entry = EntryAt(page);
  if (!entry || !doc_)
    return 0.0;
  const int32_t width = doc_->GetPageWidth(page);
  const int32_t height = doc_->GetPageHeight(page);
  if (width <= 0 || height <= 0)
    return 0.0;
  return static_cast<double>(entry->rect.width()) / width;
}

gfx::Rect WbWindow::PageToWindowRect(int32_t page,
                                     const gfx::Rect& rect) const {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return gfx::Rect();
  const gfx::Rect in_layout =
      ScaleRect(rect, PageScale(page), entry->rect.origin());
  return ScaleRect(in_layout, zoom_, ContentOrigin(page));
}

gfx::Point WbWindow::PageToWindowPoint(int32_t page,
                                       const gfx::Point& point) const {
  const PageEntry* entry = EntryAt(page);
  if (!entry)
    return gfx::Point();
  gfx::Point p = ScalePoint(point, static_cast<float>(PageScale(page)));
  p.Offset(entry->rect.x(), entry->rect.y());
  p = ScalePoint(p, static_cast<float>(zoom_));
  const gfx::Point origin = ContentOrigin(page);
  p.Offset(origin.x(), origin.y());
  return p;
}

gfx::Point WbWindow::WindowToPagePoint(int32_t page,
                                       const gfx::Point& point) const {
  const gfx::Rect rect = GetPageRect(page);
  const gfx::Point p(gfx::SaturatedSub(point.x(), rect.x()),
                     gfx::SaturatedSub(point.y(), rect.y()));
  const double factor = PageScale(page) * zoom_;
  // A page without area maps everything to its origin.
  if (!(factor > 0.0))
    return gfx::Point();
  return ScalePoint(p, static_cast<float>(1.0 / factor));
}

int32_t WbWindow::HitTestPageCell(const gfx::Point& point) const {
  for (int32_t page : visiblePages_) {
    if (GetPageCellRect(page).Contains(point))
      return page;
  }
  return -1;
}

int32_t WbWindow::HitTestPage(const gfx::Point& point) const {
  for (int32_t page : visiblePages_) {
    if (GetPageRect(page).Contains(point))
      return page;
  }
  return -1;
}

void WbWindow::OnScrollViewResized(const gfx::Size& /*size*/) {
  if (!doc_)
    return;
  const bool repaint_now = repaintNow_;
  repaintNow_ = false;
  Relayout();
  OnResized();
  OnVisiblePagesChanged();
  repaintNow_ = repaint_now;
}

void WbWindow::OnScrollViewScrolled(int /*dx*/, int /*dy*/) {
  if (!doc_)
    return;
  UpdateVisiblePages();
  OnScrolled();
}

}  // namespace uibase
}  // namespace wb
