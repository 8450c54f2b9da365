// WbWindow: the platform-neutral base of the windows that show the pages of
// one UI document (the main drawing window and the thumbnail strip). It
// stacks the pages one below the other in one tall content area that a
// scroll view scrolls, finds the pages on screen, renders each into a cached
// image of its whole cell (page background from the document's renderer,
// the UI items on top, the cell background and a soft drop shadow), paints
// the visible pages when the platform widget asks, converts between page
// and content coordinates, and keeps images and screen up to date as the
// document reports page and item events.
//
// The window is the scroll view's content widget: content coordinates are
// the widget's; view coordinates are content coordinates minus the scroll
// position. Page coordinates are the engine page's units. The layout works
// in layout pixels (the document page scaled to the fixed width, if any);
// the zoom turns them into content pixels.
//
// Subclasses decide the fixed page width and margins (PrepareLayout), the
// zoom (UpdateZoom), the vertical placement (UpdatePageOffset, GetPageTop),
// the scroll range and position, the drawing over a painted page, input and
// the reactions to edits. The platform side supplies the native painter
// (owned), whose paint event calls GetRenderer()'s Render, and hands the
// scroll view to GetScrollTarget(). Before destruction the window must be
// detached from its document (SetDocument(nullptr)) and from its scroll
// view (SetScrollView(nullptr)); the document, the scroll view and the view
// controller outlive it. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_WINDOW_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_WINDOW_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/weak_ptr.h"
#include "gfx/insets.h"
#include "gfx/point.h"
#include "gfx/rect.h"
#include "gfx/size.h"
#include "meeting/whiteboard/common/wb_view_state.h"
#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_scroll_view.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace base {
class ImageBuffer;
}

namespace wb {

class IWBItem;
class WindowShadowPainter;

namespace uibase {

class WbCanvas;
class WbImage;
class WbViews;

struct WbWindowConfig {
  // The band around every page that holds its drop shadow.
  gfx::Insets pageInsets;
  // The gap below every page's shadow band, counted in the page's cell.
  int32_t pageSpacing = 0;
  // Half the side of the square in which a page on its way shows its
  // placeholder.
  int32_t placeholderRadius = 0;
  // The placeholder's ring thickness.
  int32_t placeholderMargin = 0;
  // The placeholder text's size in pixels.
  float placeholderFontSize = 0.0f;
};

// The page cells' colour until the view controller sets another.
inline constexpr uint32_t kWbWindowBackgroundColor = 0xFF525659u;

// Cell images and their sides are never made larger than this (the codecs'
// and back ends' limit); a larger cell shows the background colour.
inline constexpr int32_t kWbMaxCellImageSide = 8192;

class WbWindow : public WbScrollView::Observer, public WbDoc::Observer {
 public:
  struct PageEntry {
    // Layout pixels relative to the content origin; the page size scaled to
    // the layout.
    gfx::Rect rect;
    // Extra cell height that centres the page in a cell of the document
    // page's height (slide play in the main window only).
    int32_t extra = 0;
    // The whole cell rendered at the current zoom; visible pages only.
    std::unique_ptr<WbImage> image;
    // Render the image again on the next paint (set only around a
    // synchronous repaint).
    bool dirty = false;
    // What the renderer left in `image` before the items were drawn over
    // it, over `backgroundRect` (the page in the cell, cut to the image):
    // where a repaint of part of the page starts. Only for the image it was
    // taken from (`backgroundOf`), and only once the renderer has drawn.
    std::unique_ptr<WbImage> background;
    gfx::Rect backgroundRect;
    const WbImage* backgroundOf = nullptr;

    // The image goes, and what was kept of it.
    void DropImage();
  };

  struct PageLayout {
    PageLayout();
    ~PageLayout();
    // Width: the cell width; height: all cells (layout pixels).
    gfx::Size contentSize;
    // The document page scaled to the layout, grown by the insets and the
    // spacing.
    gfx::Size cellSize;
    std::vector<std::unique_ptr<PageEntry>> pages;
  };

  // `views` may be null (tests); the painter is owned from now on and told
  // the render hook.
  WbWindow(WbViews* views,
           std::unique_ptr<WbNativePainter> painter,
           const WbWindowConfig& config,
           const gfx::Insets& margins);
  WbWindow(const WbWindow&) = delete;
  WbWindow& operator=(const WbWindow&) = delete;
  virtual ~WbWindow();

  // WbScrollView::Observer. The wheel, key and scroll-bar notifications are
  // left to the subclasses.
  void OnScrollViewResized(const gfx::Size& size) override;
  void OnScrollViewScrolled(int dx, int dy) override;
  void OnScrollViewMouseMove(const gfx::Point& /*point*/) override {}
  void OnScrollViewMousePress(const gfx::Point& /*point*/) override {}

  // 0 the main drawing window, 1 the thumbnail strip.
  virtual int32_t GetWindowType() const = 0;

  // The engine's document notifications the view controller forwards;
  // nothing here.
  virtual void OnDocViewZoomed(const WBZoom& /*old_zoom*/,
                               const WBZoom& /*new_zoom*/) {}
  virtual void OnDocViewRotated(int32_t /*old_rotation*/,
                                int32_t /*new_rotation*/) {}
  virtual void OnSlideShowChanged(int32_t /*old_page*/,
                                  const WBPlayState& /*old_state*/,
                                  int32_t /*new_page*/,
                                  const WBPlayState& /*new_state*/) {}
  virtual void OnCurrentPageChanged(int32_t /*old_page*/,
                                    int32_t /*new_page*/) {}
  virtual void OnViewPositionChanged(int32_t /*old_page*/,
                                     const WBDocView& /*old_view*/,
                                     int32_t /*new_page*/,
                                     const WBDocView& /*new_view*/) {}
  virtual void OnSlideStepChanged(int32_t /*old_page*/,
                                  const WBSlideStep& /*old_step*/,
                                  int32_t /*new_page*/,
                                  const WBSlideStep& /*new_step*/) {}
  // The tool bar's operations the view controller sends every window;
  // nothing here.
  virtual void ExecutePageCommand(int32_t /*command*/) {}
  virtual void ShowPage(int32_t /*page*/) {}
  virtual void ExecuteZoomCommand(int32_t /*command*/) {}
  virtual void SetZoom(const WBZoom& /*zoom*/) {}
  virtual void SetRotation(int32_t /*rotation*/) {}

  // WbDoc::Observer: the moving and deleting phases of the current page are
  // left to the subclasses.
  void OnPageDownloadProgress(int32_t page,
                              int32_t received,
                              int32_t total,
                              bool flag) override;
  void OnPageLoaded(int32_t page) override;
  void OnItemAdded(int32_t page, IWBItem* anchor, IWBItem* item) override;
  void OnItemsMoved(int32_t page, IWBItem* const* items, size_t count) override;
  void OnItemsDeleted(int32_t page,
                      IWBItem* const* items,
                      size_t count) override;
  void OnItemsUpdated(int32_t page,
                      IWBItem* const* items,
                      size_t count,
                      uint32_t mask) override;
  void OnTextEdited(int32_t page,
                    IWBItem* item,
                    const WBTextEdit& edit) override;
  void OnItemOrdered(int32_t page, IWBItem* anchor, IWBItem* item) override;

  // The hooks the platform side calls: the painter's paint event renders
  // through the first; the scroll view arrives through the second (a
  // second view is taken only after the first was cleared).
  WbRenderer* GetRenderer() const { return renderHook_.get(); }
  WbScrollTarget* GetScrollTarget() const { return scrollHook_.get(); }

  // Shows `doc` (or nothing): rebuilds the layout, zoom, scroll range and
  // position and the visible pages, and queues a repaint.
  void SetDocument(WbDoc* doc);
  WbDoc* GetDocument() const { return doc_; }
  WbViews* views() const { return views_; }
  WbNativePainter* painter() const { return painter_.get(); }
  WbScrollView* scroll_view() const { return scrollView_; }
  const WbWindowConfig& config() const { return config_; }
  const PageLayout& layout() const { return *layout_; }
  const std::vector<int32_t>& visible_pages() const { return visiblePages_; }
  int32_t anchor_page() const { return anchorPage_; }
  double zoom() const { return zoom_; }
  int32_t fixed_page_width() const { return fixedPageWidth_; }
  const gfx::Insets& margins() const { return margins_; }
  int32_t page_offset_y() const { return pageOffsetY_; }
  const WindowShadowPainter* shadow_painter() const {
    return shadowPainter_.get();
  }
  // ARGB; fills the page cells around the pages.
  uint32_t background_color() const { return backgroundColor_; }
  void SetBackgroundColor(uint32_t argb) { backgroundColor_ = argb; }
  bool reentrancy_guard() const { return reentrancyGuard_; }
  // Raised around the window's own engine calls whose notifications come
  // straight back; returns the previous value.
  bool SetReentrancyGuard(bool raised);

  // Rebuilds the layout from the document's page sizes.
  void LayoutPages();
  // Runs the layout hooks again after the viewport changed size.
  void Relayout();
  // Recomputes the visible pages and the anchor; pages leaving the view
  // lose their images.
  void UpdateVisiblePages();

  gfx::Size GetContentSize() const;
  // In view coordinates.
  gfx::Rect GetVisibleArea() const;
  // (0, 0) without a scroll view.
  gfx::Size GetViewportSize() const;
  gfx::Point GetScrollPosition() const;
  void SetScrollPosition(const gfx::Point& position);

  // Page indexes must be valid indexes of the layout.
  gfx::Rect GetPageCellRect(int32_t page) const;
  gfx::Rect GetPageCellViewRect(int32_t page) const;
  gfx::Rect GetPageRect(int32_t page) const;
  // The page within its cell image.
  gfx::Rect GetPageRectInCell(int32_t page) const;
  gfx::Rect GetPlaceholderRect(int32_t page) const;
  // Between page and content coordinates. A page of width or height 0
  // answers its origin.
  gfx::Rect PageToWindowRect(int32_t page, const gfx::Rect& rect) const;
  gfx::Point PageToWindowPoint(int32_t page, const gfx::Point& point) const;
  gfx::Point WindowToPagePoint(int32_t page, const gfx::Point& point) const;
  // The first visible page whose cell (page) holds the content point, or -1.
  int32_t HitTestPageCell(const gfx::Point& point) const;
  int32_t HitTestPage(const gfx::Point& point) const;

  // Paints the visible pages' parts within `rect` (content coordinates).
  void RenderPages(WbCanvas& canvas, const gfx::Rect& rect);

 protected:
  // The subclasses' share of the document change and page events.
  virtual void OnDocumentChanging(WbDoc* old_doc, WbDoc* new_doc) = 0;
  virtual void OnDocumentChanged(WbDoc* old_doc, WbDoc* new_doc) = 0;
  virtual void OnPageReset(int32_t page) = 0;
  // Draws over a painted page; `rect` is the painted part in content
  // coordinates.
  virtual void PaintPageOverlay(int32_t page,
                                WbCanvas& canvas,
                                const gfx::Rect& rect) = 0;
  // Called for each deleted item before the page is refreshed.
  virtual void OnItemRemoved(int32_t page, IWBItem* item) = 0;
  virtual void OnResized() = 0;
  virtual void OnScrolled() = 0;
  // Sets the fixed page width and the margins.
  virtual void PrepareLayout() = 0;
  // Sets the zoom.
  virtual void UpdateZoom() = 0;
  // Sets the page offset; `anchor` is the anchor page before the change.
  virtual void UpdatePageOffset(int32_t anchor) = 0;
  // The vertical position added to the page's cell.
  virtual int32_t GetPageTop(int32_t page) const = 0;
  // Passes GetContentSize to the scroll view.
  virtual void UpdateContentSize() = 0;
  virtual void ScrollToViewPosition() = 0;
  virtual void UpdateSlideShow() = 0;
  virtual void OnVisiblePagesChanged() = 0;

  // For the hooks. -1 is the natural width.
  void set_fixed_page_width(int32_t width) { fixedPageWidth_ = width; }
  void set_margins(const gfx::Insets& margins) { margins_ = margins; }
  void set_page_offset_y(int32_t offset) { pageOffsetY_ = offset; }
  // A zoom that is not finite or not above 0 keeps the previous one.
  void SetZoomFactor(double zoom);
  bool repaint_now() const { return repaintNow_; }
  PageEntry* EntryAt(int32_t page) const;

  // Marks the page's image for rendering and repaints the whole widget at
  // once, which renders it again.
  void RefreshPageNow(int32_t page);
  // Renders again, in place, only the part of the page's image that `area`
  // (page coordinates) and the items' pixels next to it cover, and
  // repaints that part at once: the same picture as RefreshPageNow, for
  // the cost of the items there. Renders the whole page where the part
  // cannot be had alone (no background kept, slide play, an empty area).
  void RefreshPageArea(int32_t page, const gfx::Rect& area);
  // RefreshPageArea with the area the UI document reports changed.
  void RefreshChangedArea(int32_t page);
  // Renders the page's whole cell at the current zoom, or null when the
  // cell is empty or too large for an image.
  std::unique_ptr<WbImage> RenderPageImage(int32_t page);
  void PaintPageItems(int32_t page, WbCanvas& canvas);
  // Both paint only within `clip` (cell image pixels), the whole image
  // without one.
  void PaintCellBackground(int32_t page, WbImage& image);
  void PaintCellBackground(int32_t page, WbImage& image, const gfx::Rect& clip);
  void PaintPageShadow(int32_t page, WbImage& image);
  void PaintPageShadow(int32_t page, WbImage& image, const gfx::Rect& clip);
  // The completion of an asynchronous render.
  void OnPageRendered(int32_t page,
                      const base::ImageBuffer* pixels,
                      bool failed);

 private:
  class RenderImpl;
  class ScrollTargetImpl;

  void AttachScrollView(WbScrollView* view);
  void DropImages(const std::vector<int32_t>& pages);
  bool IsVisible(int32_t page) const;
  // The page's layout-to-page factor: its layout width over its page width,
  // or 0 when either side of the page is 0.
  double PageScale(int32_t page) const;
  gfx::Point ContentOrigin(int32_t page) const;
  WbPaintState ItemPaintState() const;
  // Keeps what the renderer left in the page's image before the items.
  void KeepBackground(int32_t page, WbImage& image);

  WbViews* const views_;
  std::unique_ptr<WbNativePainter> painter_;
  const WbWindowConfig config_;
  WbScrollView* scrollView_ = nullptr;
  WbDoc* doc_ = nullptr;
  int32_t fixedPageWidth_ = -1;
  gfx::Insets margins_;
  int32_t anchorPage_ = -1;
  int32_t pageOffsetY_ = 0;
  double zoom_ = 1.0;
  std::unique_ptr<WindowShadowPainter> shadowPainter_;
  bool repaintNow_ = true;
  bool reentrancyGuard_ = false;
  std::unique_ptr<PageLayout> layout_;
  std::vector<int32_t> visiblePages_;
  uint32_t backgroundColor_ = kWbWindowBackgroundColor;
  std::unique_ptr<WbRenderer> renderHook_;
  std::unique_ptr<WbScrollTarget> scrollHook_;
  base::WeakPtrFactory<WbWindow> weakFactory_{this};
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_WINDOW_H_
