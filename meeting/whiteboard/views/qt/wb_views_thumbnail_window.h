// The whiteboard's page strip: a column of small pictures of the shown
// document's pages, each with its number "(n)" below it and a blue frame
// round the current page's. A click on another page's picture, or Page Up
// and Page Down, makes that page current (in slide play the page is played
// from its first step, and a page without steps stays as it is). The
// platform-neutral page window lays the pages out, renders and caches the
// pictures and scrolls; this widget picks the picture width from its
// viewport (three quarters of it, never wider than the document's pages),
// paints through a Qt canvas and drops every picture while it is hidden.
//
// The window is the content widget of a WBViewsScrollArea: the owner puts
// it into the area (setWidget) and hands the area to GetScrollTarget().
// Deleting the area deletes the window with it; a window deleted alone
// leaves its area and document first. Its native painter has no event
// target: input arrives through the Qt handlers and the area. UI thread
// only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_THUMBNAIL_WINDOW_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_THUMBNAIL_WINDOW_H_

#include <QWidget>
#include <cstdint>

#include "gfx/rect.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {

// The frame round the current page's picture (opaque RGB).
inline constexpr uint32_t kThumbnailFrameColor = 0xFF0680E8u;
// How far the frame reaches outside the picture, in pixels.
inline constexpr int kThumbnailFrameReach = 3;

class WBViewsThumbnailWindow : public QWidget, public uibase::WbWindow {
  Q_OBJECT

 public:
  // `views` may be null (the window then serves its own tests).
  explicit WBViewsThumbnailWindow(uibase::WbViews* views);
  WBViewsThumbnailWindow(const WBViewsThumbnailWindow&) = delete;
  WBViewsThumbnailWindow& operator=(const WBViewsThumbnailWindow&) = delete;
  ~WBViewsThumbnailWindow() override;

  // uibase::WbScrollView::Observer. Wheel turns are left to the area, which
  // scrolls; every key is reported handled, navigation key or not.
  void OnScrollViewWheel(const uibase::WbWheelEvent& /*event*/,
                         bool* /*handled*/) override {}
  void OnScrollViewKeyPress(const uibase::WbKeyEvent& event,
                            bool* handled) override;
  void OnScrollBarPressed() override {}
  void OnScrollBarReleased() override {}

  // 1: the thumbnail strip.
  int32_t GetWindowType() const override;
  // Repaints both pages' pictures with their frames at once, in play mode
  // as well.
  void OnCurrentPageChanged(int32_t old_page, int32_t new_page) override;

  // uibase::WbDoc::Observer: moving and deleting need nothing here.
  void OnItemsMoving(int32_t /*page*/,
                     IWBItem* const* /*items*/,
                     size_t /*count*/) override {}
  void OnItemsMoveFinished(int32_t /*page*/) override {}
  void OnItemsDeleting(int32_t /*page*/,
                       IWBItem* const* /*items*/,
                       size_t /*count*/) override {}
  void OnItemsDeleteFinished(int32_t /*page*/) override {}

  // The band of page `page`'s cell below its picture, where its number
  // goes (content pixels).
  gfx::Rect GetCaptionRect(int32_t page) const;

 protected:
  void OnDocumentChanging(uibase::WbDoc* /*old_doc*/,
                          uibase::WbDoc* /*new_doc*/) override {}
  void OnDocumentChanged(uibase::WbDoc* /*old_doc*/,
                         uibase::WbDoc* /*new_doc*/) override {}
  void OnPageReset(int32_t /*page*/) override {}
  // The frame round the current page and the page's number.
  void PaintPageOverlay(int32_t page,
                        uibase::WbCanvas& canvas,
                        const gfx::Rect& rect) override;
  void OnItemRemoved(int32_t /*page*/, IWBItem* /*item*/) override {}
  void OnResized() override {}
  void OnScrolled() override {}
  // The picture width: three quarters of the viewport less the paddings
  // and page margins, at most the document's page width, at least 0.
  void PrepareLayout() override;
  // Pictures are never zoomed or shifted.
  void UpdateZoom() override;
  void UpdatePageOffset(int32_t anchor) override;
  // The top padding, for every page.
  int32_t GetPageTop(int32_t page) const override;
  void UpdateContentSize() override;
  void ScrollToViewPosition() override {}
  void UpdateSlideShow() override {}
  void OnVisiblePagesChanged() override {}

  // QWidget.
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Makes page `page` current, or in play mode plays it from its start.
  void SwitchToPage(int32_t page);
  // Repaints the page's picture and frame at once when it is on screen.
  void RepaintPicture(int32_t page);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_THUMBNAIL_WINDOW_H_
