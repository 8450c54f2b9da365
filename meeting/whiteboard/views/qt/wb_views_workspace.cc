/*
 * Builds the scroll area around the main window and runs the floating bars over them. Mouse moves
 * from both observer interfaces end in HoverTest, which calls ShowBar to make the bar on first
 * use, slide it in and start its timer. When the timer expires, the countdown starts again or the
 * bar slides out, and the end of that slide hides the widget. A running timer is what marks a bar
 * as up. Notifications update bars that already exist; MakeBar reads the same state from the
 * target for a bar made later.
 */
#include "meeting/whiteboard/views/qt/wb_views_workspace.h"

#include <QBoxLayout>
#include <QCursor>
#include <QPropertyAnimation>
#include <QTimer>

#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "meeting/whiteboard/views/qt/wb_views_caption_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_scroll_area.h"
#include "meeting/whiteboard/views/qt/wb_views_updown_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_zoom_toolbar.h"
#include "meeting/whiteboard/views/ui_base/wb_views.h"
#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"

namespace wb {
namespace {

// The zoom the zoom bar's toggle stands for (fit the width).
constexpr int32_t kZoomModeFitWidth = 2;

}  // namespace

WBViewsWorkspace::WBViewsWorkspace(uibase::WbViews* views,
                                   bool floating_toolbars_off,
                                   QWidget* parent)
    : QWidget(parent),
      views_(views),
      floatingToolbarsOff_(floating_toolbars_off) {
  scrollArea_ = new WBViewsScrollArea(views_->back_color(), this);
  mainWindow_ = new WBViewsMainWindow(views_);
  // Without tracking, Qt reports moves only while a mouse button is held, and hovering could not
  // bring the bars in.
  mainWindow_->setMouseTracking(true);
  mainWindow_->setFocusPolicy(Qt::StrongFocus);
  scrollArea_->setWidget(mainWindow_);
  mainWindow_->GetScrollTarget()->SetScrollView(scrollArea_);
  scrollArea_->AddObserver(this);

  layout_ = new QHBoxLayout();
  // With no margins the scroll area fills the workspace, so the bars can be placed from the
  // workspace's own edges.
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->addWidget(scrollArea_);
  setLayout(layout_);
  // The workspace has two bases named Observer; the cast names the one meant, and the destructor
  // has to remove the same one.
  mainWindow_->AddObserver(static_cast<WBViewsMainWindow::Observer*>(this));
}

// The observers are removed first, so that nothing done while the windows are torn down calls back
// into a workspace that is half gone.
WBViewsWorkspace::~WBViewsWorkspace() {
  mainWindow_->RemoveObserver(static_cast<WBViewsMainWindow::Observer*>(this));
  scrollArea_->RemoveObserver(this);
  layout_->removeWidget(scrollArea_);
  // The area deletes the main window first, while it can still leave it.
  delete scrollArea_;
  scrollArea_ = nullptr;
  mainWindow_ = nullptr;
  delete layout_;
  // A bar that was never shown has three null pointers here, and deleting null does nothing.
  // Deleting a child by hand also takes it off its parent's list, so Qt does not delete it again.
  for (FloatingBar& bar : bars_) {
    delete bar.timer;
    delete bar.slide;
    delete bar.widget;
    bar = FloatingBar();
  }
}

QWidget* WBViewsWorkspace::toolbar(Bar bar) const {
  return Floating(bar).widget;
}

QTimer* WBViewsWorkspace::hide_timer(Bar bar) const {
  return Floating(bar).timer;
}

QPropertyAnimation* WBViewsWorkspace::slide(Bar bar) const {
  return Floating(bar).slide;
}

// In a workspace of 1000 by 700 the zoom bar stands at x = 1000 - 31 - 38 = 931 and y = 700 - 31 -
// 144 = 525, and the page bar at (931, 83). The side bars follow the workspace's size, the caption
// bar the viewport's width.
QRect WBViewsWorkspace::BarRect(Bar bar) const {
  switch (bar) {
    case kCaptionBar:
      return QRect(0, 0, scrollArea_->viewport()->width(), kCaptionHeight);
    case kZoomBar:
      if (floatingToolbarsOff_)
        return QRect();
      return QRect(width() - kSideBarRight - WBViewsZoomToolbar::kWidth,
                   height() - kZoomBarBottom - WBViewsZoomToolbar::kHeight,
                   WBViewsZoomToolbar::kWidth, WBViewsZoomToolbar::kHeight);
    case kUpDownBar:
      if (floatingToolbarsOff_)
        return QRect();
      return QRect(width() - kSideBarRight - WBViewsUpDownToolbar::kWidth,
                   kUpDownBarTop, WBViewsUpDownToolbar::kWidth,
                   WBViewsUpDownToolbar::kHeight);
  }
  return QRect();
}

// IWBToolBar.

void WBViewsWorkspace::SetTarget(Target* target) {
  // Kept only for GetTarget; the bars' requests and state come from ViewsTarget instead.
  target_ = target;
}

IWBToolBar::Target* WBViewsWorkspace::GetTarget() const {
  return target_;
}

void WBViewsWorkspace::OnShownDocChanged(const WBID& /*old_id*/,
                                         const WBID& new_id) {
  UpdateForDocument(new_id);
}

void WBViewsWorkspace::OnPageChanged(int32_t /*old_index*/, int32_t new_index) {
  // Before the caption bar exists there is nothing to update: MakeBar reads the current page when
  // it makes the bar.
  if (captionBar_)
    captionBar_->SetCurrentPage(new_index);
}

void WBViewsWorkspace::OnZoomChanged(const WbZoomState& /*old_zoom*/,
                                     const WbZoomState& new_zoom) {
  if (zoomBar_)
    zoomBar_->SetToggle(new_zoom.mode == kZoomModeFitWidth);
}

void WBViewsWorkspace::OnScaleChanged(double, double) {}

void WBViewsWorkspace::OnRunStateValues(int32_t, int32_t) {}

void WBViewsWorkspace::OnSlideShowChanged(bool playing) {
  if (floatingToolbarsOff_)
    return;
  if (!playing) {
    HideAtOnce(kCaptionBar);
    HideAtOnce(kZoomBar);
  }
  // The setter emits nothing, so following the show here sends no start or stop command back.
  if (upDownBar_)
    upDownBar_->SetFirstToggle(playing);
}

void WBViewsWorkspace::OnThumbViewShown(bool) {}

// The marker toggle depends on the tool, the item type and whether drawing
// is on: a right-click ends drawing without touching the other two, so the
// toggle follows all three.
void WBViewsWorkspace::OnToolChanged(int32_t, int32_t) {
  UpdateMarkerToggle();
}

void WBViewsWorkspace::OnDrawingStarted() {
  UpdateMarkerToggle();
}

void WBViewsWorkspace::OnDrawingStopped() {
  UpdateMarkerToggle();
}

void WBViewsWorkspace::OnItemTypeChanged(int32_t, int32_t) {
  UpdateMarkerToggle();
}

// uibase::WbScrollView::Observer.

void WBViewsWorkspace::OnScrollViewResized(const gfx::Size& /*size*/) {
  if (floatingToolbarsOff_)
    return;
  // Shown bars, also while the workspace itself is hidden: a window laid
  // out before it shows takes its bars along.
  if (captionBar_ && !captionBar_->isHidden()) {
    // Only the width follows the viewport. The position is kept, so a slide in progress, which
    // animates nothing but the position, carries on undisturbed.
    const QRect current = captionBar_->geometry();
    captionBar_->setGeometry(current.x(), current.y(),
                             scrollArea_->viewport()->width(),
                             current.height());
  }
  for (Bar bar : {kZoomBar, kUpDownBar}) {
    const FloatingBar& floating = Floating(bar);
    // A bar sliding keeps the slide's position.
    if (floating.widget && !floating.widget->isHidden() &&
        floating.slide->state() != QAbstractAnimation::Running) {
      floating.widget->setGeometry(BarRect(bar));
    }
  }
}

void WBViewsWorkspace::OnScrollViewScrolled(int, int) {}

void WBViewsWorkspace::OnScrollViewMouseMove(const gfx::Point& point) {
  HoverTest(FromViewport(point));
}

void WBViewsWorkspace::OnScrollViewMousePress(const gfx::Point&) {}

void WBViewsWorkspace::OnScrollViewWheel(const uibase::WbWheelEvent&, bool*) {}

void WBViewsWorkspace::OnScrollViewKeyPress(const uibase::WbKeyEvent&, bool*) {}

void WBViewsWorkspace::OnScrollBarPressed() {}

void WBViewsWorkspace::OnScrollBarReleased() {}

// WBViewsMainWindow::Observer.

void WBViewsWorkspace::OnMouseMove(const gfx::Point& point) {
  HoverTest(FromViewport(point));
}

void WBViewsWorkspace::OnMousePress(const gfx::Point&) {}

// Slots.

void WBViewsWorkspace::OnTimeWithHideCaptionToolbar() {
  HideTimerExpired(kCaptionBar);
}

void WBViewsWorkspace::OnTimeWithHideZoomToolbar() {
  HideTimerExpired(kZoomBar);
}

void WBViewsWorkspace::OnTimeWithHideUpDownToolbar() {
  HideTimerExpired(kUpDownBar);
}

void WBViewsWorkspace::OnCaptionToolbarAnimFinished() {
  SlideFinished(kCaptionBar);
}

void WBViewsWorkspace::OnZoomToolbarAnimFinished() {
  SlideFinished(kZoomBar);
}

void WBViewsWorkspace::OnUpDownToolbarAnimFinished() {
  SlideFinished(kUpDownBar);
}

void WBViewsWorkspace::OnCaptionToolbarPageChanged(int page_index) {
  if (floatingToolbarsOff_)
    return;
  Target* target = ViewsTarget();
  // Asking for the page already shown is dropped before it reaches the target.
  if (!target || page_index == target->GetCurrentPageIndex())
    return;
  target->ShowPage(page_index);
  // repaint() paints before returning, where update() would wait for the event loop.
  if (captionBar_)
    captionBar_->repaint();
}

void WBViewsWorkspace::OnZoomToolbarTypeChanged(int command) {
  if (floatingToolbarsOff_)
    return;
  if (Target* target = ViewsTarget())
    target->ExecuteZoomCommand(command);
}

void WBViewsWorkspace::OnUpDownToolbarTypeChanged(int command) {
  if (floatingToolbarsOff_)
    return;
  if (Target* target = ViewsTarget())
    target->ExecutePageCommand(command);
}

// Helpers.

IWBToolBar::Target* WBViewsWorkspace::ViewsTarget() const {
  IWBViews* views = views_->GetViews();
  return views ? views->GetToolBarTarget() : nullptr;
}

// A bar sliding out already counts as down because its timer has stopped, so the pointer can bring
// it back before it is gone. A bar not made yet has no timer and is down too.
bool WBViewsWorkspace::IsUp(Bar bar) const {
  const QTimer* timer = Floating(bar).timer;
  return timer && timer->isActive();
}

bool WBViewsWorkspace::IsDocumentPlaying() const {
  const Target* target = ViewsTarget();
  return target && target->IsSlidePlaying();
}

QPoint WBViewsWorkspace::FromViewport(const gfx::Point& point) const {
  return scrollArea_->viewport()->mapTo(this, QPoint(point.x(), point.y()));
}

// Zones are tested in a fixed order, and the caption's and the zoom bar's end the test when hit.
// While slides play, both are skipped. A move over a bar that is up does not restart its timer,
// since HideTimerExpired looks at the pointer itself.
void WBViewsWorkspace::HoverTest(const QPoint& point) {
  if (floatingToolbarsOff_ || !mainWindow_->GetDocument())
    return;
  if (!IsDocumentPlaying()) {
    // The zone is shallower than the bar: row 25 brings the 53-pixel caption bar in, row 26 does
    // not.
    const QRect caption_zone(0, 0, scrollArea_->viewport()->width(),
                             kCaptionZoneHeight);
    if (caption_zone.contains(point)) {
      if (!IsUp(kCaptionBar))
        ShowBar(kCaptionBar);
      return;
    }
    if (BarRect(kZoomBar).contains(point)) {
      if (!IsUp(kZoomBar))
        ShowBar(kZoomBar);
      return;
    }
  }
  if (BarRect(kUpDownBar).contains(point) && !IsUp(kUpDownBar))
    ShowBar(kUpDownBar);
}

void WBViewsWorkspace::UpdateForDocument(const WBID& id) {
  if (floatingToolbarsOff_)
    return;
  // An id with the number -1 or without an owner means no document is shown, so all three bars go
  // without a slide.
  if (id.number == -1 || id.owner.empty()) {
    HideAtOnce(kCaptionBar);
    HideAtOnce(kZoomBar);
    HideAtOnce(kUpDownBar);
    return;
  }
  Target* target = ViewsTarget();
  if (!target)
    return;
  const bool playing = target->IsSlidePlaying();
  // Bars not made yet are passed over; ShowBar below makes them, already filled in.
  if (captionBar_)
    ShowDocumentInCaption(*target);
  if (zoomBar_)
    zoomBar_->SetToggle(target->GetZoom().mode == kZoomModeFitWidth);
  if (upDownBar_) {
    upDownBar_->SetFirstToggle(playing);
    UpdateMarkerToggle();
  }
  if (playing) {
    HideAtOnce(kCaptionBar);
    HideAtOnce(kZoomBar);
  } else {
    // A bar that is already up keeps its place and its running countdown instead of sliding in
    // again.
    if (!IsUp(kCaptionBar))
      ShowBar(kCaptionBar);
    if (!IsUp(kZoomBar))
      ShowBar(kZoomBar);
  }
  if (!IsUp(kUpDownBar))
    ShowBar(kUpDownBar);
}

// Needs captionBar_ to be set: one caller checks it, the other has just made the bar.
void WBViewsWorkspace::ShowDocumentInCaption(const Target& target) {
  captionBar_->SetTitle(QString::fromStdString(target.GetDocName()));
  captionBar_->SetPageCount(target.GetDocPageCount());
  captionBar_->SetCurrentPage(target.GetCurrentPageIndex());
}

void WBViewsWorkspace::UpdateMarkerToggle() {
  if (floatingToolbarsOff_ || !upDownBar_)
    return;
  const Target* target = ViewsTarget();
  // All three conditions must hold; without a target the toggle is off.
  upDownBar_->SetSecondToggle(target && target->GetTool() == kToolSelect &&
                              target->GetItemType() == kItemMarker &&
                              target->IsDrawing());
  upDownBar_->update();
}

void WBViewsWorkspace::ShowBar(Bar bar) {
  if (floatingToolbarsOff_)
    return;
  FloatingBar& floating = Floating(bar);
  // MakeBar fills the same array entry this reference names, so widget, slide and timer are all
  // set from here on.
  if (!floating.widget)
    MakeBar(bar);
  const QRect shown = BarRect(bar);
  // Sets the size as well; the slide after it moves only the position.
  floating.widget->setGeometry(shown);
  // Ends a slide out that may still be running. Stopped short of its end, an animation does not
  // emit finished, so SlideFinished is not called.
  floating.slide->stop();
  floating.slide->setDuration(kSlideMs);
  floating.slide->setStartValue(HiddenPos(bar, shown.topLeft()));
  floating.slide->setEndValue(shown.topLeft());
  // Started before show(), which puts the bar at its hidden position first, so it does not flash
  // at its final place.
  floating.slide->start();
  floating.widget->show();
  // Puts the bar above its sibling widgets, the scroll area among them.
  floating.widget->raise();
  // Also marks the bar as up. The countdown has to be running when the slide in ends, or
  // SlideFinished would hide the bar.
  floating.timer->start(kHideDelayMs);
}

// Runs once for each bar. The new bar takes its state from the target, since notifications that
// came before it existed were not kept for it; without a target it starts with its defaults.
void WBViewsWorkspace::MakeBar(Bar bar) {
  FloatingBar& floating = Floating(bar);
  const Target* target = ViewsTarget();
  switch (bar) {
    case kCaptionBar:
      captionBar_ =
          new WBViewsCaptionToolbar(this, ToQColor(views_->back_color()));
      if (target)
        ShowDocumentInCaption(*target);
      connect(captionBar_, &WBViewsCaptionToolbar::pageChanged, this,
              &WBViewsWorkspace::OnCaptionToolbarPageChanged);
      floating.widget = captionBar_;
      break;
    case kZoomBar:
      zoomBar_ = new WBViewsZoomToolbar(this);
      zoomBar_->SetToggle(target &&
                          target->GetZoom().mode == kZoomModeFitWidth);
      connect(zoomBar_, &WBViewsZoomToolbar::zoomTypeChanged, this,
              &WBViewsWorkspace::OnZoomToolbarTypeChanged);
      floating.widget = zoomBar_;
      break;
    case kUpDownBar:
      upDownBar_ = new WBViewsUpDownToolbar(this);
      upDownBar_->SetFirstToggle(target && target->IsSlidePlaying());
      connect(upDownBar_, &WBViewsUpDownToolbar::updownTypeChanged, this,
              &WBViewsWorkspace::OnUpDownToolbarTypeChanged);
      floating.widget = upDownBar_;
      // Has to come after upDownBar_ is set, as it returns at once while that is null.
      UpdateMarkerToggle();
      break;
  }
  floating.slide = new QPropertyAnimation(floating.widget, "pos", this);
  floating.timer = new QTimer(this);
  // Both tables are indexed by the Bar value, so their order must match the enum: caption, zoom,
  // page bar.
  static constexpr void (WBViewsWorkspace::*kFinished[])() = {
      &WBViewsWorkspace::OnCaptionToolbarAnimFinished,
      &WBViewsWorkspace::OnZoomToolbarAnimFinished,
      &WBViewsWorkspace::OnUpDownToolbarAnimFinished};
  static constexpr void (WBViewsWorkspace::*kExpired[])() = {
      &WBViewsWorkspace::OnTimeWithHideCaptionToolbar,
      &WBViewsWorkspace::OnTimeWithHideZoomToolbar,
      &WBViewsWorkspace::OnTimeWithHideUpDownToolbar};
  connect(floating.slide, &QPropertyAnimation::finished, this, kFinished[bar]);
  connect(floating.timer, &QTimer::timeout, this, kExpired[bar]);
}

// The caption bar hides at (0, -53), whatever `shown` is. A side bar moves 69 pixels right, its
// width of 38 plus the 31 beside it: from x = 931 to 1000 in a workspace 1000 wide, just past the
// edge.
QPoint WBViewsWorkspace::HiddenPos(Bar bar, const QPoint& shown) const {
  if (bar == kCaptionBar)
    return QPoint(0, -kCaptionHeight);
  return shown + QPoint(kSideSlide, 0);
}

// The pointer is looked at only when the countdown ends. If it leaves a bar 7000 ms after the bar
// came up, the check at 5000 ms has started a new countdown and the one at 10000 ms slides the bar
// out, 3000 ms after the pointer left.
void WBViewsWorkspace::HideTimerExpired(Bar bar) {
  FloatingBar& floating = Floating(bar);
  if (floating.widget) {
    // The bar's geometry is in workspace coordinates, so the global cursor position is mapped to
    // them first.
    const bool pointer_over =
        floating.widget->geometry().contains(mapFromGlobal(QCursor::pos()));
    if (pointer_over ||
        (bar == kCaptionBar && captionBar_->IsPageEditFocused())) {
      floating.timer->start(kHideDelayMs);
      return;
    }
    const QPoint shown =
        bar == kCaptionBar ? QPoint(0, 0) : floating.widget->pos();
    floating.slide->stop();
    floating.slide->setDuration(kSlideMs);
    floating.slide->setStartValue(shown);
    floating.slide->setEndValue(HiddenPos(bar, shown));
    floating.slide->start();
  }
  // The timer repeats by default. Left running, it would keep IsUp true, and SlideFinished would
  // not hide the bar after its slide out.
  if (floating.timer)
    floating.timer->stop();
}

// Slides in and out both end here. Telling them apart relies on the countdown of 5000 ms
// outlasting the 500 ms slide in.
void WBViewsWorkspace::SlideFinished(Bar bar) {
  const FloatingBar& floating = Floating(bar);
  // Only a slide out ends with the timer stopped.
  if (floating.widget && !IsUp(bar))
    floating.widget->hide();
}

// MakeBar creates widget, timer and slide together, so checking the widget covers all three. With
// the timer stopped the bar counts as down, and the next hover or document change can show it
// again.
void WBViewsWorkspace::HideAtOnce(Bar bar) {
  const FloatingBar& floating = Floating(bar);
  if (!floating.widget)
    return;
  floating.timer->stop();
  floating.widget->hide();
  floating.slide->stop();
}

}  // namespace wb
