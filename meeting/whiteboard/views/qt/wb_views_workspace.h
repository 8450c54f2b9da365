// WBViewsWorkspace: the right-hand part of the document view. It holds the
// main drawing window inside its scroll area and, unless the host switched
// them off, three floating tool bars over it: the caption bar across the
// top (the document's title, page number and page count), the zoom bar
// near the bottom-right corner and the page bar near the top-right corner.
// A bar slides in over 500 ms when the pointer enters its zone or the
// shown document changes, stays while the pointer is over it (the caption
// bar also while its page-number field has the focus) and slides away
// 5000 ms after the pointer left it. While the document plays its slides
// only the page bar comes.
//
// The workspace is also the views' own tool bar (`IWBToolBar`): the
// controller tells it of document, page, zoom and tool changes. The bars'
// requests go to the tool-bar target the controller's host-facing views
// answer, so they reach whichever tool bar the controller uses. With the
// floating bars off no bar is ever made and the tool-bar notifications
// change nothing visible.
//
// The main window is detached from the controller's window list before
// the workspace goes; the workspace outlives neither the controller nor
// Qt's application object. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_WORKSPACE_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_WORKSPACE_H_

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/ui_base/wb_scroll_view.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

class QHBoxLayout;
class QPropertyAnimation;
class QTimer;

namespace wb {

class WBViewsCaptionToolbar;
class WBViewsScrollArea;
class WBViewsUpDownToolbar;
class WBViewsZoomToolbar;

namespace uibase {
class WbViews;
}

class WBViewsWorkspace : public QWidget,
                         public uibase::WbScrollView::Observer,
                         public WBViewsMainWindow::Observer,
                         public IWBToolBar {
  Q_OBJECT

 public:
  // The floating bars.
  enum Bar { kCaptionBar, kZoomBar, kUpDownBar };
  // How long a slide takes and how long a bar stays without the pointer.
  static constexpr int kSlideMs = 500;
  static constexpr int kHideDelayMs = 5000;
  // The caption bar's height and the rows at the top that bring it.
  static constexpr int kCaptionHeight = 53;
  static constexpr int kCaptionZoneHeight = 26;
  // How far the side bars stand from the right edge (to their right-hand
  // side), and how far a side bar slides out to the right.
  static constexpr int kSideBarRight = 31;
  static constexpr int kSideSlide = 69;
  // The zoom bar's distance from the bottom, the page bar's from the top.
  static constexpr int kZoomBarBottom = 31;
  static constexpr int kUpDownBarTop = 83;

  // `views` outlives the workspace.
  WBViewsWorkspace(uibase::WbViews* views,
                   bool floating_toolbars_off,
                   QWidget* parent = nullptr);
  WBViewsWorkspace(const WBViewsWorkspace&) = delete;
  WBViewsWorkspace& operator=(const WBViewsWorkspace&) = delete;
  ~WBViewsWorkspace() override;

  WBViewsScrollArea* scroll_area() const { return scrollArea_; }
  WBViewsMainWindow* main_window() const { return mainWindow_; }
  bool floating_toolbars_off() const { return floatingToolbarsOff_; }
  // Null until the bar was first shown.
  QWidget* toolbar(Bar bar) const;
  // Counting down exactly while the bar is up.
  QTimer* hide_timer(Bar bar) const;
  QPropertyAnimation* slide(Bar bar) const;
  // Where each bar stands when shown, in workspace pixels; the side bars'
  // are empty while the floating bars are off.
  QRect BarRect(Bar bar) const;

  // IWBToolBar.
  void SetTarget(Target* target) override;
  Target* GetTarget() const override;
  void OnShownDocChanged(const WBID& old_id, const WBID& new_id) override;
  void OnPageChanged(int32_t old_index, int32_t new_index) override;
  void OnZoomChanged(const WbZoomState& old_zoom,
                     const WbZoomState& new_zoom) override;
  void OnScaleChanged(double old_scale, double new_scale) override;
  void OnRunStateValues(int32_t first, int32_t second) override;
  void OnSlideShowChanged(bool playing) override;
  void OnThumbViewShown(bool shown) override;
  void OnToolChanged(int32_t old_tool, int32_t new_tool) override;
  void OnDrawingStarted() override;
  void OnDrawingStopped() override;
  void OnItemTypeChanged(int32_t old_type, int32_t new_type) override;

  // uibase::WbScrollView::Observer: resizes lay the bars out, moves test
  // the hover zones.
  void OnScrollViewResized(const gfx::Size& size) override;
  void OnScrollViewScrolled(int dx, int dy) override;
  void OnScrollViewMouseMove(const gfx::Point& point) override;
  void OnScrollViewMousePress(const gfx::Point& point) override;
  void OnScrollViewWheel(const uibase::WbWheelEvent& event,
                         bool* handled) override;
  void OnScrollViewKeyPress(const uibase::WbKeyEvent& event,
                            bool* handled) override;
  void OnScrollBarPressed() override;
  void OnScrollBarReleased() override;

  // WBViewsMainWindow::Observer: moves test the hover zones.
  void OnMouseMove(const gfx::Point& point) override;
  void OnMousePress(const gfx::Point& point) override;

 private Q_SLOTS:
  void OnTimeWithHideCaptionToolbar();
  void OnTimeWithHideZoomToolbar();
  void OnTimeWithHideUpDownToolbar();
  void OnCaptionToolbarAnimFinished();
  void OnZoomToolbarAnimFinished();
  void OnUpDownToolbarAnimFinished();
  void OnCaptionToolbarPageChanged(int page_index);
  void OnZoomToolbarTypeChanged(int command);
  void OnUpDownToolbarTypeChanged(int command);

 private:
  struct FloatingBar {
    QWidget* widget = nullptr;
    QTimer* timer = nullptr;
    QPropertyAnimation* slide = nullptr;
  };

  // The target the controller's host-facing views answer; null without one.
  Target* ViewsTarget() const;
  FloatingBar& Floating(Bar bar) { return bars_[bar]; }
  const FloatingBar& Floating(Bar bar) const { return bars_[bar]; }
  bool IsUp(Bar bar) const;
  bool IsDocumentPlaying() const;
  // A point of the scroll area's viewport in workspace pixels.
  QPoint FromViewport(const gfx::Point& point) const;
  void HoverTest(const QPoint& point);
  void UpdateForDocument(const WBID& id);
  // The document's name, page count and current page.
  void ShowDocumentInCaption(const Target& target);
  void UpdateMarkerToggle();

  // Makes the bar on first use, then slides it in and starts its timer.
  void ShowBar(Bar bar);
  void MakeBar(Bar bar);
  QPoint HiddenPos(Bar bar, const QPoint& shown) const;
  // The timer ran out: keeps the bar while the pointer is over it (or the
  // caption's page field has the focus), otherwise slides it out.
  void HideTimerExpired(Bar bar);
  void SlideFinished(Bar bar);
  void HideAtOnce(Bar bar);

  uibase::WbViews* const views_;
  const bool floatingToolbarsOff_;
  Target* target_ = nullptr;
  WBViewsScrollArea* scrollArea_ = nullptr;
  WBViewsMainWindow* mainWindow_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
  WBViewsCaptionToolbar* captionBar_ = nullptr;
  WBViewsZoomToolbar* zoomBar_ = nullptr;
  WBViewsUpDownToolbar* upDownBar_ = nullptr;
  FloatingBar bars_[3];
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_WORKSPACE_H_
