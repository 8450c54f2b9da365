/*
 * Turns mouse, key, scroll and engine events for the shown document into drawing, selecting, text
 * editing, page switches, zooming and slide play. A press picks a gesture from the current tool
 * and the last hit test and starts a rubber band, moves feed that band, and the release converts
 * its ends to page coordinates and asks the document to change the page. The hit, the gesture, the
 * text editor and the resized item are shared between these steps, so code that removes an item or
 * swaps the document has to clear them. Scrolls made by code run with interactive_ off, and the
 * re-entrancy guard marks changes this window starts itself, so that neither is handled as if it
 * came from outside. Layout, zoom and render requests for the pages are worked out here as well,
 * with separate rules for editing and for a running show.
 */
#include "meeting/whiteboard/views/ui_base/wb_main_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/bind.h"
#include "core/jbase/image_buffer.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_text_editor.h"
#include "meeting/whiteboard/views/ui_base/wb_views.h"

namespace wb {
namespace uibase {
namespace {

// A text box's height and its distance from the right page edge.
constexpr int32_t kTextBoxHeight = 65535;
constexpr int32_t kTextBoxEdgeGap = 50;
// Added on each side after a page area has been converted to window coordinates, so the margin
// stays the same at any zoom.
constexpr int kSelectionRepaintMargin = 10;
constexpr int kPopupAnchorGap = 20;
constexpr int64_t kPopupDelayMs = 500;

// Passed with the text kind's config when StartTextBox sets up a new item. It is the same value
// that PopupMaskFor gives for text.
constexpr uint32_t kTextConfigMask = 0x59;

// The pop-up's attribute mask by item type; 0 offers none.
int32_t PopupMaskFor(uint32_t type) {
  switch (type) {
    case kItemLine:
      return 0x27;
    case kItemCurve:
    case kItemMarker:
      return 0x03;
    case kItemRectangle:
    case kItemRoundRectangle:
    case kItemRhombus:
    case kItemEllipse:
      return 0x1F;
    case kItemText:
      return 0x59;
    // kItemImage has no case above, so a selected picture gets 0 and ShowItemPopup returns without
    // showing the menu.
    default:
      return 0;
  }
}

// Stands for a document or page that does not exist, so that observers can be given an id even
// when a page index is out of range or no document is shown.
WBID NoId() {
  return WBID(-1, std::string());
}

}  // namespace

// The base starts with the normal margins; PrepareLayout later switches between the two stored
// sets. The event, pop-up and play targets are owned here and point back to this window, so they
// are of no use once it is gone.
WbMainWindow::WbMainWindow(WbViews* views,
                           std::unique_ptr<WbNativePainter> painter,
                           const WbWindowConfig& config,
                           const gfx::Insets& normal_margins,
                           const gfx::Insets& fit_margins)
    : WbWindow(views, std::move(painter), config, normal_margins),
      normalMargins_(normal_margins),
      fitMargins_(fit_margins),
      eventTarget_(std::make_unique<WbEventTargetImpl>(this)),
      popupTarget_(std::make_unique<PopupMenuTargetImpl>(this)),
      playClient_(std::make_unique<PlayClientImpl>(this)) {
  // The parameter has been moved into the base by now and hides the accessor of the same name,
  // which is why the call needs this->.
  this->painter()->SetEventTarget(eventTarget_.get());
}

// The painter was handed to the base and outlives this class's members, so it must not keep
// pointing to eventTarget_. The check leaves a target that somebody else has set since then in
// place.
WbMainWindow::~WbMainWindow() {
  if (painter()->GetEventTarget() == eventTarget_.get())
    painter()->SetEventTarget(nullptr);
  gesture_.band.reset();
  hit_.reset();
  handMove_.reset();
}

// The window keeps ownership of this object, as it does of those returned by the two getters
// below.
WbEventTarget* WbMainWindow::event_target() const {
  return eventTarget_.get();
}

IWBPopupMenu::Target* WbMainWindow::popup_target() const {
  return popupTarget_.get();
}

IWBRenderer::PlayClient* WbMainWindow::play_client() const {
  return playClient_.get();
}

// Null and an observer that is already listed are ignored, so adding one twice does not bring it
// two notices for one change.
void WbMainWindow::AddObserver(IWBViews::DocRunStateChangeObserver* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void WbMainWindow::RemoveObserver(
    IWBViews::DocRunStateChangeObserver* observer) {
  observers_.RemoveObserver(observer);
}

// The old menu is let go only if it still points to this window's target; if it has been given
// another target in the meantime, that one stays. Null just detaches the window from its menu.
void WbMainWindow::SetPopupMenu(IWBPopupMenu* popup) {
  if (popup_ && popup_->GetTarget() == popupTarget_.get())
    popup_->SetTarget(nullptr);
  popup_ = popup;
  if (popup_)
    popup_->SetTarget(popupTarget_.get());
}

// State helpers.

bool WbMainWindow::IsPlaying() const {
  return GetDocument() && GetDocument()->IsDocPlaying();
}

// Gives -1 without a document. PageLoaded and ResetPageEditing turn negative pages away, so the
// result can be passed on to them unchecked.
int32_t WbMainWindow::CurrentPage() const {
  return GetDocument() ? GetDocument()->GetCurrentPageIndex() : -1;
}

WBID WbMainWindow::DocId() const {
  return GetDocument() ? GetDocument()->GetDoc()->GetId() : NoId();
}

// Without views this and the next three helpers fall back to the hand tool, no drawing, the
// rectangle kind and a default config, so callers need no null check of their own.
int32_t WbMainWindow::Tool() const {
  return views() ? views()->GetTool() : kToolHand;
}

bool WbMainWindow::DrawFlag() const {
  return views() && views()->IsDrawing();
}

int32_t WbMainWindow::ItemKind() const {
  return views() ? views()->GetItemType() : int32_t{kItemRectangle};
}

WBItemDrawConfig WbMainWindow::KindConfig(int32_t kind) const {
  return views() ? views()->GetItemDrawConfig(kind) : WBItemDrawConfig();
}

// HitTestPage gives a negative page for a point outside the pages, and that is refused before the
// document is asked. Presses that start a gesture rely on this check.
bool WbMainWindow::PageLoaded(int32_t page) const {
  return page >= 0 && GetDocument() && GetDocument()->IsPageLoaded(page);
}

WBPoint WbMainWindow::ToPage(int32_t page, const gfx::Point& view_point) const {
  const gfx::Point p = WindowToPagePoint(page, view_point);
  return WBPoint{p.x(), p.y()};
}

// Builds the conversions that items and the text editor use for one page. They are worked out at
// each call, so they follow later zooming, scrolling and layout. The editor that keeps such a
// mapping is owned by the document, not by this window, hence the weak pointer: once the window is
// gone, points come back unchanged.
WbPageMapping WbMainWindow::MakePageMapping(int32_t page) const {
  WbPageMapping mapping;
  base::WeakPtr<WbMainWindow> self =
      const_cast<WbMainWindow*>(this)->weakFactory_.GetWeakPtr();
  mapping.viewToPage = base::BindRepeating(
      [](base::WeakPtr<WbMainWindow> w, int32_t pg, const gfx::Point& p) {
        return w ? w->WindowToPagePoint(pg, p) : p;
      },
      self, page);
  mapping.pageToView = base::BindRepeating(
      [](base::WeakPtr<WbMainWindow> w, int32_t pg, const gfx::Point& p) {
        return w ? w->PageToWindowPoint(pg, p) : p;
      },
      self, page);
  // The margin is applied after the conversion: a view rectangle at (10, 10) of 50 by 20 becomes
  // one at (0, 0) of 70 by 40.
  mapping.pageRectToViewGrown = base::BindRepeating(
      [](base::WeakPtr<WbMainWindow> w, int32_t pg, const gfx::Rect& r) {
        gfx::Rect v = w ? w->PageToWindowRect(pg, r) : r;
        v.Inset(-kSelectionRepaintMargin, -kSelectionRepaintMargin);
        return v;
      },
      self, page);
  mapping.pageRectToView = base::BindRepeating(
      [](base::WeakPtr<WbMainWindow> w, int32_t pg, const gfx::Rect& r) {
        return w ? w->PageToWindowRect(pg, r) : r;
      },
      self, page);
  return mapping;
}

// Frees the band without calling its End() and leaves resizedItem_ alone. Callers that need the
// band's points must copy them first, and those that end a resize clear the item themselves.
void WbMainWindow::DropGesture() {
  gesture_.mode = kGestureNone;
  gesture_.page = -1;
  gesture_.band.reset();
}

// An empty area, a negative page or a page without a layout entry is ignored, so the areas
// returned by the document's selection calls can be passed in as they are.
void WbMainWindow::UpdatePageArea(int32_t page, const gfx::Rect& area) {
  if (area.IsEmpty() || page < 0 || !EntryAt(page))
    return;
  gfx::Rect view = PageToWindowRect(page, area);
  view.Inset(-kSelectionRepaintMargin, -kSelectionRepaintMargin);
  painter()->UpdateRect(view);
}

void WbMainWindow::ClearSelectionAndRepaint(int32_t page) {
  if (GetDocument())
    UpdatePageArea(page, GetDocument()->ClearSelection(page));
}

void WbMainWindow::SelectAndRepaint(int32_t page, IWBItem* item) {
  if (GetDocument())
    UpdatePageArea(page, GetDocument()->SelectItem(page, item));
}

// Scroll view.

void WbMainWindow::OnScrollViewWheel(const WbWheelEvent& event, bool* handled) {
  // Without Ctrl the handled flag is left as the caller set it. With Ctrl the event is claimed
  // even during a show or without a document, where no zooming takes place.
  if (!(event.GetModifiers() & kModifierControl))
    return;
  if (GetDocument() && !IsPlaying()) {
    const int units =
        event.GetUnitsPerNotch() > 0 ? event.GetUnitsPerNotch() : 120;
    // The product is formed in 64 bits and before the division, so that finer wheels zoom by part
    // of a step: a delta of 60 with 120 units per notch gives half of kZoomStep.
    const int64_t delta = int64_t{event.GetDelta()} * kZoomStep / units;
    ZoomBy(gfx::ClampToInt(delta));
  }
  if (handled)
    *handled = true;
}

void WbMainWindow::OnScrollViewKeyPress(const WbKeyEvent& event,
                                        bool* handled) {
  // Every key is reported as handled, including those that are then ignored here.
  if (handled)
    *handled = true;
  const int key = event.GetKey();
  if (key != kKeyPageUp && key != kKeyPageDown)
    return;
  // The page must not change under an open editor, a hand drag or a gesture, all of which are tied
  // to what is on screen now.
  if (!GetDocument() || textEditor_ || handMove_ ||
      gesture_.mode != kGestureNone)
    return;
  if (IsPlaying()) {
    if (key == kKeyPageDown)
      PlayNext();
    else
      PlayPrevious();
    return;
  }
  // A step past the first or last page needs no check here, since GoToPage ignores an invalid
  // index.
  GoToPage(CurrentPage() + (key == kKeyPageDown ? 1 : -1));
}

// While the bar is held, OnScrolled returns at once, so a drag of the bar does not save a view
// position for each small move. OnScrollBarReleased saves the final one.
void WbMainWindow::OnScrollBarPressed() {
  interactive_ = false;
  HidePopup();
}

void WbMainWindow::OnScrollBarReleased() {
  interactive_ = true;
  SaveViewPosition();
  ShowItemPopup();
}

// Scrolls without OnScrolled taking it for the user's doing. The old flag is put back rather than
// set to true, because a hand drag or an outer caller may have turned it off already. Negative
// positions are cut to 0, so (-15, 40) becomes (0, 40).
void WbMainWindow::SetScrollSilently(const gfx::Point& position) {
  const bool was = interactive_;
  interactive_ = false;
  SetScrollPosition(
      gfx::Point(std::max(0, position.x()), std::max(0, position.y())));
  interactive_ = was;
}

// Engine events.

void WbMainWindow::OnDocViewZoomed(const WBZoom& old_zoom,
                                   const WBZoom& new_zoom) {
  const WBID id = DocId();
  for (auto& observer : observers_)
    observer.OnZoomChanged(id, old_zoom, new_zoom);
  HidePopup();
  // Keep the page point under the centre of the view where it is.
  const gfx::Rect visible = GetVisibleArea();
  const gfx::Point scroll = GetScrollPosition();
  // The visible area's centre is shifted by the scroll position, which gives the coordinates that
  // the page hit test works with.
  const gfx::Point centre(visible.CenterPoint().x() + scroll.x(),
                          visible.CenterPoint().y() + scroll.y());
  const int32_t page = HitTestPage(centre);
  const gfx::Point page_point =
      page >= 0 ? WindowToPagePoint(page, centre) : gfx::Point();
  // The page point under the centre has to be taken before this call, since the relayout changes
  // how points convert. If the centre lay on no page, the view is laid out anew without any
  // scrolling.
  Relayout();
  OnVisiblePagesChanged();
  if (page >= 0 && EntryAt(page)) {
    const gfx::Point moved = PageToWindowPoint(page, page_point);
    const gfx::Rect now = GetVisibleArea();
    // If the kept point now lies at x 900 and the visible area's centre is at x 300, the view
    // scrolls to x 600, which puts the point under the centre again.
    SetScrollSilently(gfx::Point(moved.x() - now.CenterPoint().x(),
                                 moved.y() - now.CenterPoint().y()));
  }
  ShowItemPopup();
}

void WbMainWindow::OnSlideShowChanged(int32_t old_page,
                                      const WBPlayState& old_state,
                                      int32_t new_page,
                                      const WBPlayState& new_state) {
  const WBID id = DocId();
  IWBDoc* doc = GetDocument() ? GetDocument()->GetDoc() : nullptr;
  // Gives NoId() for an index that has no page, which can happen on either side of a change.
  auto page_id = [doc](int32_t index) {
    IWBPage* page = doc ? doc->GetPage(index) : nullptr;
    return page ? page->GetId() : NoId();
  };
  for (auto& observer : observers_) {
    observer.OnSlideShowChanged(id, old_page, page_id(old_page),
                                old_state.playing, new_page, page_id(new_page),
                                new_state.playing);
  }
  HidePopup();
  // Editing and selection end before the layout changes, as they belong to the page as it was
  // shown before the show started or stopped.
  ResetPageEditing(CurrentPage());
  Relayout();
  // Must follow the relayout: the size handed to slide play comes from PlayArea, which reads the
  // cell size of the current layout.
  UpdateSlideShow();
  const bool was = interactive_;
  interactive_ = false;
  ScrollToViewPosition();
  interactive_ = was;
  OnVisiblePagesChanged();
}

void WbMainWindow::OnCurrentPageChanged(int32_t old_page, int32_t new_page) {
  const WBID id = DocId();
  IWBDoc* doc = GetDocument() ? GetDocument()->GetDoc() : nullptr;
  auto page_id = [doc](int32_t index) {
    IWBPage* page = doc ? doc->GetPage(index) : nullptr;
    return page ? page->GetId() : NoId();
  };
  for (auto& observer : observers_)
    observer.OnPageChanged(id, old_page, page_id(old_page), new_page,
                           page_id(new_page));
  HidePopup();
  ResetPageEditing(old_page);
  // A drag on the page left behind (the sync user may switch pages under
  // it) would end on a page no longer in front: it ends here, sending
  // nothing.
  if (gesture_.mode != kGestureNone && gesture_.page == old_page) {
    DropGesture();
    resizedItem_ = nullptr;
  }
  // SelectPage switches pages with the guard set. The page was picked by a press on it, and
  // scrolling now would move it away from under the pointer.
  if (!reentrancy_guard()) {
    const bool was = interactive_;
    interactive_ = false;
    ScrollToViewPosition();
    interactive_ = was;
  }
  ShowItemPopup();
}

void WbMainWindow::OnViewPositionChanged(int32_t /*old_page*/,
                                         const WBDocView& /*old_view*/,
                                         int32_t /*new_page*/,
                                         const WBDocView& /*new_view*/) {
  // Set while SaveViewPosition reports the user's own scrolling. Without this check the position
  // just saved would be scrolled to again.
  if (reentrancy_guard())
    return;
  HidePopup();
  const bool was = interactive_;
  interactive_ = false;
  ScrollToViewPosition();
  interactive_ = was;
  ShowItemPopup();
}

void WbMainWindow::OnSlideStepChanged(int32_t old_page,
                                      const WBSlideStep& old_step,
                                      int32_t new_page,
                                      const WBSlideStep& new_step) {
  WbDoc* doc = GetDocument();
  // Steps count only once UpdateSlideShow has attached the play client; before that, nothing here
  // could show them.
  if (!doc || !doc->HasPlayClient())
    return;
  IWBDoc* engine_doc = doc->GetDoc();
  auto page_id = [engine_doc](int32_t index) {
    IWBPage* page = engine_doc->GetPage(index);
    return page ? page->GetId() : NoId();
  };
  const WBID id = DocId();
  for (auto& observer : observers_) {
    observer.OnSlideStepChanged(id, old_page, page_id(old_page),
                                old_step.current, new_page, page_id(new_page),
                                new_step.current);
  }
  HidePopup();
  // The offset brings the new page into the viewport, so it has to be set before the visible pages
  // are worked out and the step is drawn.
  UpdatePageOffset(new_page);
  UpdateVisiblePages();
  // A step is played only on a loaded page and while no animation runs; otherwise the window is
  // just repainted as it stands.
  if (doc->IsPageLoaded(new_page) && !doc->IsSlideAnimating())
    doc->PlayPageStep(new_page, new_step.current);
  else
    painter()->Repaint();
  ShowItemPopup();
}

// Tool-bar commands.

void WbMainWindow::ExecutePageCommand(int32_t command) {
  WbDoc* doc = GetDocument();
  switch (command) {
    case kPageCommandPrevious:
      if (IsPlaying())
        PlayPrevious();
      else
        GoToPage(CurrentPage() - 1);
      break;
    case kPageCommandNext:
      if (IsPlaying())
        PlayNext();
      else
        GoToPage(CurrentPage() + 1);
      break;
    case kPageCommandStartShow:
      if (doc) {
        WBPlayState state;
        state.playing = 1;
        state.param1 = 0;
        state.param2 = 1;
        state.startPage = NoId();
        doc->GetDoc()->PlaySlide(state);
      }
      break;
    case kPageCommandStopShow:
      if (doc)
        doc->GetDoc()->StopSlide();
      break;
    case kPageCommandMarkerOn:
      // A press draws only with the select tool and the drawing flag on, so both are set along
      // with the marker kind.
      if (views()) {
        views()->SetTool(kToolSelect);
        views()->StartDrawing();
        views()->SetItemType(kItemMarker);
      }
      break;
    case kPageCommandMarkerOff:
      // Drawing stops only if the marker is the current kind, so that drawing some other shape is
      // not cut short.
      if (views() && views()->GetItemType() == kItemMarker)
        views()->StopDrawing();
      break;
    default:
      break;
  }
}

void WbMainWindow::ShowPage(int32_t page) {
  if (!IsPlaying())
    GoToPage(page);
}

void WbMainWindow::ExecuteZoomCommand(int32_t command) {
  if (!GetDocument() || IsPlaying())
    return;
  // The first number of a WBZoom is the mode that UpdateZoom reads: 1 fits the whole page, 2 fits
  // the width, and with 0 the second number is the zoom in thousandths, so 1000 means a factor of
  // 1.0. A command without its own case ends up fitting the width.
  switch (command) {
    case kZoomCommandIn:
      ZoomBy(kZoomStep);
      break;
    case kZoomCommandOut:
      ZoomBy(-kZoomStep);
      break;
    case kZoomCommandFitPage:
      SetZoom(WBZoom(1, 0));
      break;
    case kZoomCommandActualSize:
      SetZoom(WBZoom(0, 1000));
      break;
    default:
      SetZoom(WBZoom(2, 0));
      break;
  }
}

// Only tells the engine. The factor this window draws with is worked out from the document's
// setting in UpdateZoom. Zoom cannot be changed during a show, where pages are sized to the
// viewport.
void WbMainWindow::SetZoom(const WBZoom& zoom) {
  if (!GetDocument() || IsPlaying() || !views())
    return;
  views()->engine()->SetZoom(GetDocument()->GetDoc(), zoom);
}

void WbMainWindow::SetRotation(int32_t rotation) {
  if (!GetDocument() || IsPlaying() || !views())
    return;
  views()->engine()->SetRotation(GetDocument()->GetDoc(), rotation);
}

// The result has mode 0, so stepping leaves the fit modes. From a fit mode the step starts at the
// factor now on screen, because the stored value plays no part there. Otherwise the delta is added
// to the stored value: 1000 with a delta of 50 gives 1050, if the limits allow it. The 64-bit sum
// cannot overflow before it is clamped.
void WbMainWindow::ZoomBy(int32_t delta) {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  const WBZoom current = doc->GetViewSetting();
  WBZoom next(0, 0);
  if (current.mode == 1 || current.mode == 2) {
    next.value = SteppedFitZoom(zoom(), delta);
  } else {
    next.value = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{current.value} + delta, kMinZoom, kMaxZoom));
  }
  SetZoom(next);
}

// An invalid index and the current page are both ignored, so callers may pass the current page
// plus or minus one without looking at the ends.
void WbMainWindow::GoToPage(int32_t page) {
  WbDoc* doc = GetDocument();
  if (!doc || !doc->IsValidPageIndex(page) || page == CurrentPage())
    return;
  doc->GetDoc()->SwitchPage(page, true);
}

// Makes the page under the pointer the current one. The guard keeps OnCurrentPageChanged from
// scrolling, while observers are still told and editing on the page left behind still ends.
void WbMainWindow::SelectPage(int32_t page) {
  WbDoc* doc = GetDocument();
  if (!doc || !doc->IsValidPageIndex(page) || page == CurrentPage())
    return;
  // The previous value is kept and put back, so that a call made while the guard is already set
  // does not clear it too early.
  const bool was = SetReentrancyGuard(true);
  doc->GetDoc()->SwitchPage(page, false);
  SetReentrancyGuard(was);
}

// Goes one step on, which may be on the same page or the next. When no valid page holds a next
// step, the show stops. Requests during an animation are dropped, not queued.
void WbMainWindow::PlayNext() {
  WbDoc* doc = GetDocument();
  if (!doc || doc->IsSlideAnimating())
    return;
  const int32_t next = doc->GetNextStepPageIndex();
  if (!doc->IsValidPageIndex(next)) {
    doc->GetDoc()->StopSlide();
    return;
  }
  // Selection and editing survive a step within the page and are dropped only when the step leaves
  // it.
  if (next != CurrentPage())
    ResetPageEditing(CurrentPage());
  doc->PlayNextStep();
}

// Goes back by a whole page, not by a step: from page 3 its steps are reset and page 2 plays from
// its start. On page 0 the show stops instead.
void WbMainWindow::PlayPrevious() {
  WbDoc* doc = GetDocument();
  if (!doc || doc->IsSlideAnimating())
    return;
  const int32_t current = CurrentPage();
  if (current <= 0) {
    doc->GetDoc()->StopSlide();
    return;
  }
  ResetPageEditing(current);
  if (IWBPage* page = doc->GetPage(current))
    page->ResetSlideStep();
  doc->PlayPageFromStart(current - 1);
}

// Reports the top-left corner of what is seen of the first visible page. With a page rectangle
// starting at (20, 1000) and a visible area starting at (0, 1200), the overlap begins at (20,
// 1200), and that point is converted to page coordinates. Nothing is saved if the two do not
// overlap. The guard keeps OnViewPositionChanged from scrolling in answer.
void WbMainWindow::SaveViewPosition() {
  WbDoc* doc = GetDocument();
  if (!doc || visible_pages().empty())
    return;
  const int32_t page = visible_pages().front();
  gfx::Rect visible = GetVisibleArea();
  visible.Offset(GetScrollPosition().x(), GetScrollPosition().y());
  gfx::Rect shown = GetPageRect(page);
  shown.Intersect(visible);
  if (shown.IsEmpty())
    return;
  const WBPoint point = ToPage(page, shown.origin());
  const bool was = SetReentrancyGuard(true);
  doc->SyncDocView(page, point);
  SetReentrancyGuard(was);
}

// Pop-up.

void WbMainWindow::ShowItemPopup() {
  // Callers hide the menu before a change and call this after it without checking anything, so the
  // conditions are gathered here: a menu that is not shown yet, the current page in view, an item
  // found selected on it and a mask other than 0.
  WbDoc* doc = GetDocument();
  if (!popup_ || popup_->IsShown() || !doc)
    return;
  const int32_t page = CurrentPage();
  const auto& visible = visible_pages();
  if (std::find(visible.begin(), visible.end(), page) == visible.end())
    return;
  WbItem* item = doc->FindSelectedImageItem(page);
  if (!item)
    return;
  const int32_t mask = PopupMaskFor(item->engine_item()->GetType());
  if (mask == 0)
    return;
  const gfx::Rect rect = PageToWindowRect(page, item->GetRect());
  const gfx::Size size = GetViewSize();
  // Anchored to the right of the item at its top edge: an item whose right edge is at 300 and top
  // at 80 gives (320, 80). The view's size is passed along as the bounds.
  popup_->Show(GetNativeWidget(), gfx::Rect(size.width(), size.height()),
               gfx::Point(rect.right() + kPopupAnchorGap, rect.y()), mask,
               item->engine_item()->GetDrawConfig(),
               base::TimeDelta::FromMilliseconds(kPopupDelayMs));
}

void WbMainWindow::HidePopup() {
  if (popup_ && popup_->IsShown())
    popup_->Hide();
}

void WbMainWindow::ApplyItemDrawConfig(int32_t flags,
                                       const WBItemDrawConfig& config) {
  WbDoc* doc = GetDocument();
  if (!doc || !views())
    return;
  const int32_t page = CurrentPage();
  WbItem* item = doc->FindSelectedImageItem(page);
  if (!item)
    return;
  IWBItem* engine_item = item->engine_item();
  const int32_t type = static_cast<int32_t>(engine_item->GetType());
  // The flagged fields are laid over the config stored for this item kind and saved, so that items
  // of the kind drawn later start with them. The selected item itself gets just the flagged fields
  // from config.
  WBItemDrawConfig merged = KindConfig(type);
  if (flags & kDrawFlagPenColor)
    merged.penColor = config.penColor;
  if (flags & kDrawFlagPenWidth)
    merged.penWidth = config.penWidth;
  if (flags & kDrawFlagPenStyle)
    merged.penStyle = config.penStyle;
  if (flags & kDrawFlagBrushColor)
    merged.brushColor = config.brushColor;
  if (flags & kDrawFlagBrushStyle)
    merged.brushStyle = config.brushStyle;
  if (flags & kDrawFlagArrowType)
    merged.arrowType = config.arrowType;
  if (flags & kDrawFlagTextStyle)
    merged.font = config.font;
  views()->SetItemDrawConfig(type, merged);
  const bool editing = textEditor_ && textEditor_->engine_item() == engine_item;
  // The guard is raised only while this very item is being edited. In the other case its present
  // value is read, so putting it back below changes nothing.
  const bool was = editing ? SetReentrancyGuard(true) : reentrancy_guard();
  doc->UpdateItems(page, {engine_item}, static_cast<uint32_t>(flags), config);
  SetReentrancyGuard(was);
}

// Hit tests and text editing.

int WbMainWindow::HitTestSelection(int32_t page, const gfx::Point& point) {
  // The old hit is replaced even if nothing is found, and the page and selected items are recorded
  // for a press to use. Only selected items are tested, so a selection has to be made before this
  // call to be seen by it.
  hit_ = std::make_unique<SelectionHit>();
  hit_->page = page;
  WbDoc* doc = GetDocument();
  if (!doc)
    return 0;
  hit_->selected = doc->GetSelectionWithBounds(page, &hit_->bounds);
  if (hit_->bounds.IsEmpty())
    return 0;
  const WbPageMapping mapping = MakePageMapping(page);
  // Handles of all selected items are tried before the body of any, so a handle that lies over a
  // neighbouring item can still be grabbed.
  for (WbItem* item : hit_->selected) {
    const int code = item->HitTestHandle(point, mapping);
    if (code != 0) {
      hit_->code = code;
      hit_->item = item;
      return code;
    }
  }
  for (WbItem* item : hit_->selected) {
    if (item->HitTest(point, mapping)) {
      hit_->code = kHitMove;
      hit_->item = item;
      return kHitMove;
    }
  }
  return 0;
}

void WbMainWindow::StartTextEditing(int32_t page, IWBItem* item) {
  WbDoc* doc = GetDocument();
  if (!doc || !item)
    return;
  if (textEditor_ && textEditor_->engine_item() == item &&
      textEditor_->page_index() == page)
    return;
  // At most one editor is open, and the old one is closed before the new one is made. If the new
  // one then fails to begin, textEditor_ stays null, which is what EditTextAt checks.
  StopTextEditing();
  base::WeakPtr<WbMainWindow> self = weakFactory_.GetWeakPtr();
  // Edits reach the document through this window with the guard set, so they are marked as its own
  // changes. The weak pointer covers an editor that is still there when the window is not.
  auto commit = base::BindRepeating(
      [](base::WeakPtr<WbMainWindow> w, int32_t pg, IWBItem* edited,
         const WBTextEdit& edit) {
        if (!w || !w->GetDocument())
          return;
        const bool was = w->SetReentrancyGuard(true);
        w->GetDocument()->EditItemText(pg, edited, edit);
        w->SetReentrancyGuard(was);
      },
      self, page);
  auto editor = std::make_unique<WbTextEditor>(
      painter(), page, item, MakePageMapping(page), std::move(commit));
  WbTextEditor* raw = editor.get();
  // The editor takes the place of the item's view object in the document, so hit_ must not hold on
  // to the old object across the call. RetakeHitItem puts in the object that is there afterwards.
  const HitHold hold = ReleaseHitItem(page, item);
  const bool begun = doc->BeginTextEdit(page, std::move(editor));
  RetakeHitItem(page, item, hold);
  if (!begun)
    return;
  // The document owns the editor from here on; this pointer is only borrowed and has to be cleared
  // when the editing ends or the item is removed.
  textEditor_ = raw;
  painter()->Update();
  EnableTextInput();
}

void WbMainWindow::StopTextEditing() {
  if (!textEditor_)
    return;
  WbDoc* doc = GetDocument();
  // Page and item are read first because they come from the editor, which must not be used after
  // EndTextEdit.
  const int32_t page = textEditor_->page_index();
  IWBItem* item = textEditor_->engine_item();
  // Cleared before the document is called, so that anything those calls set off here finds no open
  // editor.
  textEditor_ = nullptr;
  DisableTextInput();
  bool ended = false;
  if (doc) {
    // As the item is deselected first, RetakeHitItem will usually not find it again and then
    // clears the hit code if the hit was on this item.
    doc->DeselectItem(page, item);
    const HitHold hold = ReleaseHitItem(page, item);
    ended = doc->EndTextEdit(page, item);
    RetakeHitItem(page, item, hold);
  }
  // The page's cached image was drawn without the text while it was being
  // edited: it is rendered again with it.
  if (ended)
    RefreshPageNow(page);
  else
    painter()->Update();
}

// Takes the pointers to an item's view object out of hit_ before the document replaces that
// object. The returned HitHold notes whether it was the hit item, one of the selected ones or
// both, so that RetakeHitItem restores just that. A hit on another page is left alone.
WbMainWindow::HitHold WbMainWindow::ReleaseHitItem(int32_t page,
                                                   IWBItem* item) {
  HitHold hold;
  if (!hit_ || hit_->page != page)
    return hold;
  if (hit_->item && hit_->item->engine_item() == item) {
    hit_->item = nullptr;
    hold.item = true;
  }
  auto& selected = hit_->selected;
  const auto kept =
      std::remove_if(selected.begin(), selected.end(),
                     [item](WbItem* ui) { return ui->engine_item() == item; });
  // Has to be read before the erase, which makes the iterator invalid.
  hold.selected = kept != selected.end();
  selected.erase(kept, selected.end());
  return hold;
}

// Looks the item up again by its engine item, since the view object may be a new one. If it is
// still selected, the places noted in the hold are filled with the new pointer; in the selected
// list it goes to the end.
void WbMainWindow::RetakeHitItem(int32_t page,
                                 IWBItem* item,
                                 const HitHold& hold) {
  WbDoc* doc = GetDocument();
  if (!hit_ || !doc || !(hold.item || hold.selected))
    return;
  WbItem* now = nullptr;
  for (WbItem* ui : doc->GetSelectedItems(page)) {
    if (ui->engine_item() == item)
      now = ui;
  }
  if (!now) {
    // No longer selected: the hit keeps no item and no handle.
    if (hold.item)
      hit_->code = 0;
    return;
  }
  if (hold.item)
    hit_->item = now;
  if (hold.selected)
    hit_->selected.push_back(now);
}

// Ends text editing only if it is on this page, then drops the page's selection. A negative page
// is ignored, as a page change may have no old page.
void WbMainWindow::ResetPageEditing(int32_t page) {
  if (page < 0)
    return;
  if (textEditor_ && textEditor_->page_index() == page)
    StopTextEditing();
  ClearSelectionAndRepaint(page);
}

// Mouse.

void WbMainWindow::OnMousePress(const WbMouseEvent& event) {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  const gfx::Point point = event.GetPosition();
  const int32_t page = HitTestPage(point);
  // The pressed page becomes current before any tool acts, so that pop-up, keys and clipboard work
  // on the same page as the mouse. During a show a press must not switch pages this way.
  if (page >= 0 && !IsPlaying())
    SelectPage(page);
  // The menu stays open if the last hit test found the pointer inside an item's text.
  if (!(hit_ && hit_->code == kHitInsideText))
    HidePopup();
  switch (Tool()) {
    case kToolHand:
      if (IsPlaying()) {
        PlayNext();
        return;
      }
      // A second button pressed during a hand drag must not restart it.
      if (page < 0 || handMove_)
        return;
      // Stays off until OnMouseRelease, so the many small scrolls of the drag are not saved one by
      // one.
      interactive_ = false;
      handMove_ = CreateHandMove();
      handMove_->start = handMove_->last = point;
      return;
    case kToolEraser:
      // A gesture that is already running keeps its band; a further press is ignored until the
      // release.
      if (!PageLoaded(page) || gesture_.mode != kGestureNone)
        return;
      gesture_.band =
          std::make_unique<WbNormalRubberBand>(painter(), kItemRectangle, 0);
      gesture_.mode = kGestureErase;
      gesture_.page = page;
      gesture_.band->Begin(point);
      return;
    case kToolSelect:
      // With the select tool a click moves the show on, as with the hand tool, unless the user is
      // drawing or editing text on the slide.
      if (IsPlaying() && !DrawFlag() && !textEditor_) {
        PlayNext();
        return;
      }
      if (!PageLoaded(page) || gesture_.mode != kGestureNone)
        return;
      if (DrawFlag())
        PressDrawing(page, event);
      else
        PressSelecting(page, event);
      return;
    default:
      return;
  }
}

void WbMainWindow::PressDrawing(int32_t page, const WbMouseEvent& event) {
  const gfx::Point point = event.GetPosition();
  ClearSelectionAndRepaint(page);
  StopTextEditing();
  const int32_t kind = ItemKind();
  const WBItemDrawConfig config = KindConfig(kind);
  if (kind == kItemCurve || kind == kItemMarker) {
    const int32_t page_width = GetDocument()->GetPageWidth(page);
    // The pen width is in page units while the stroke is previewed in window units. A page 1000
    // wide shown 1500 wide gives 1.5, so a pen of 4 is previewed with 6. An unknown page width
    // falls back to 1.
    const double scale =
        page_width > 0
            ? static_cast<double>(GetPageRect(page).width()) / page_width
            : 1.0;
    gesture_.band = std::make_unique<WbCurveRubberBand>(
        painter(), kind, static_cast<float>(config.penWidth * scale),
        WbColor(static_cast<uint32_t>(config.penColor)));
    gesture_.mode = kGestureStroke;
  } else if (kind == kItemText) {
    // Text needs no drag: the box is created at the press and its editor opens, so no band is
    // started and the gesture stays empty.
    StartTextBox(page, event);
    return;
  } else {
    gesture_.band =
        std::make_unique<WbNormalRubberBand>(painter(), kind, config.arrowType);
    gesture_.mode = kGestureShape;
  }
  gesture_.page = page;
  gesture_.band->Begin(point);
}

// Creates a text box at the pressed point and opens its editor. views() needs no check, because
// without views ItemKind() gives the rectangle and this is not reached.
void WbMainWindow::StartTextBox(int32_t page, const WbMouseEvent& event) {
  WbDoc* doc = GetDocument();
  const WBPoint p = ToPage(page, event.GetPosition());
  const int32_t page_width = doc->GetPageWidth(page);
  const int64_t room = int64_t{page_width} - p.x;
  // Keeps the gap to the right edge only if that leaves the box some width. On a page 1000 wide, a
  // press at x 900 ends the box at 950, while one at x 960 has just 40 left and ends it at 1000.
  const int32_t x2 =
      room >= kTextBoxEdgeGap + 1 ? page_width - kTextBoxEdgeGap : page_width;
  const WBPoint end{x2, gfx::SaturatedAdd(p.y, kTextBoxHeight)};
  IWBItem* item = views()->engine()->CreateItem(kItemText);
  if (!item)
    return;
  item->SetCorners(p, end);
  item->SetDrawConfig(kTextConfigMask, KindConfig(kItemText));
  IWBPage* engine_page = doc->GetPage(page);
  if (!engine_page || engine_page->AddItem(item) != 0) {
    // The page did not take the item, so it still belongs to this method and has to be destroyed
    // here.
    views()->engine()->DestroyItem(&item);
    return;
  }
  // One box per command: the next press selects or edits instead of creating another box.
  views()->StopDrawing();
  EditTextAt(page, item, event);
}

// Opens the editor and then hands it the same press, so that one click both starts the editing and
// reaches the text. The item is selected before the hit test, which looks at selected items only.
// Returns false if the editing could not begin.
bool WbMainWindow::EditTextAt(int32_t page,
                              IWBItem* item,
                              const WbMouseEvent& event) {
  StartTextEditing(page, item);
  if (!textEditor_)
    return false;
  SelectAndRepaint(page, item);
  SetCursorShape(HitTestSelection(page, event.GetPosition()));
  textEditor_->OnMousePress(event);
  return true;
}

void WbMainWindow::PressSelecting(int32_t page, const WbMouseEvent& event) {
  WbDoc* doc = GetDocument();
  const gfx::Point point = event.GetPosition();
  const bool ctrl = (event.GetModifiers() & kModifierControl) != 0;
  // Uses the hit left by the last move or hit test; one from another page counts as none. With
  // Ctrl held, the moving, text and handle cases are all skipped and the press starts a selection
  // band.
  const int code = hit_ && hit_->page == page ? hit_->code : 0;
  if (!ctrl && code == kHitMove) {
    auto band = std::make_unique<WbMoveItemsRubberBand>(painter());
    const WbPageMapping mapping = MakePageMapping(page);
    // The band gets its own outlines in window coordinates. The items themselves are not changed
    // until the release.
    for (WbItem* item : hit_->selected) {
      band->AddItem(static_cast<int>(item->engine_item()->GetType()),
                    item->engine_item()->GetArrowType(),
                    PageToWindowRect(page, item->GetRect()),
                    item->GetViewPoints(mapping));
    }
    gesture_.band = std::move(band);
    gesture_.mode = kGestureMove;
    gesture_.page = page;
    gesture_.band->Begin(point);
    // Builds a new hit_, so it must come after the loop that reads the old one's selected items.
    SetCursorShape(HitTestSelection(page, point));
    return;
  }
  if (!ctrl && code == kHitInsideText && hit_->item) {
    IWBItem* item = hit_->item->engine_item();
    if (!(textEditor_ && textEditor_->engine_item() == item &&
          textEditor_->page_index() == page)) {
      // Clearing the selection can change the view objects, so the engine item was fetched before
      // it and is what the editor is opened for.
      ClearSelectionAndRepaint(page);
      EditTextAt(page, item, event);
    } else {
      textEditor_->OnMousePress(event);
    }
    return;
  }
  // Relies on the handle codes from kHandleTopLeft to kHandleLineEnd lying in one unbroken range.
  if (!ctrl && code >= kHandleTopLeft && code <= kHandleLineEnd && hit_->item) {
    WbItem* item = hit_->item;
    gesture_.band = std::make_unique<WbSizeRubberBand>(
        painter(), static_cast<int>(item->engine_item()->GetType()),
        item->engine_item()->GetArrowType(), code,
        PageToWindowPoint(page, item->GetStartPoint()),
        PageToWindowPoint(page, item->GetEndPoint()));
    gesture_.mode = kGestureResize;
    gesture_.page = page;
    // The engine item is kept rather than the view object from hit_, since hit_ is rebuilt two
    // lines below and again by later moves. OnItemRemoved clears it if the item goes away during
    // the drag.
    resizedItem_ = item->engine_item();
    gesture_.band->Begin(point);
    SetCursorShape(HitTestSelection(page, point));
    return;
  }
  // Without Ctrl the old selection is dropped, and a text item under the pointer goes straight
  // into editing. With Ctrl it is kept, so that the release can toggle items in it.
  if (!ctrl) {
    ClearSelectionAndRepaint(page);
    const gfx::Point page_point = WindowToPagePoint(page, point);
    IWBItem* hit = doc->HitTestItem(page, page_point);
    if (hit && hit->GetType() == kItemText) {
      EditTextAt(page, hit, event);
      return;
    }
  }
  StopTextEditing();
  // Other items are not selected at the press. A click without a drag also takes this way, and the
  // selection is made in ReleaseSelecting.
  gesture_.band =
      std::make_unique<WbNormalRubberBand>(painter(), kItemRectangle, 0);
  gesture_.mode = kGestureSelect;
  gesture_.page = page;
  gesture_.band->Begin(point);
}

void WbMainWindow::OnMouseMove(const WbMouseEvent& event) {
  WbDoc* doc = GetDocument();
  // An old hit must not outlive the pointer's position. It is set again below only with the select
  // tool, no gesture, no drawing and no Ctrl.
  hit_.reset();
  if (!doc)
    return;
  const gfx::Point point = event.GetPosition();
  if (Tool() == kToolHand) {
    if (!handMove_)
      return;
    const gfx::Point scroll = GetScrollPosition();
    // The content follows the pointer, so the scroll goes the other way: from x 200, a pointer
    // move of 15 to the right leads to 185. The difference is taken from the last position, not
    // from the start of the drag.
    SetScrollPosition(
        gfx::Point(scroll.x() - (point.x() - handMove_->last.x()),
                   scroll.y() - (point.y() - handMove_->last.y())));
    handMove_->last = point;
    return;
  }
  const int32_t page = HitTestPage(point);
  if (page < 0)
    return;
  if (gesture_.mode != kGestureNone) {
    // Over another page the band stays where it was, which keeps both its ends on the page where
    // the gesture began.
    if (page == gesture_.page && gesture_.band)
      gesture_.band->Move(point);
    return;
  }
  if (Tool() != kToolSelect || DrawFlag())
    return;
  const bool ctrl = (event.GetModifiers() & kModifierControl) != 0;
  SetCursorShape(ctrl ? 0 : HitTestSelection(page, point));
  // With the left button held, moves inside the edited text go on to the editor, as long as they
  // stay within its rectangle on its own page.
  if (textEditor_ && (event.GetButtons() & kMouseButtonLeft) &&
      textEditor_->page_index() == page &&
      textEditor_->GetRect().Contains(WindowToPagePoint(page, point))) {
    textEditor_->OnMouseMove(event);
  }
}

void WbMainWindow::OnMouseRelease(const WbMouseEvent& event) {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  if (Tool() == kToolHand) {
    if (handMove_) {
      handMove_.reset();
      interactive_ = true;
      // The whole hand drag is saved as one view position, after the flag is back on.
      SaveViewPosition();
    }
  } else if (gesture_.mode == kGestureErase) {
    const int32_t page = gesture_.page;
    // Both ends are converted before DropGesture frees the band that holds them.
    const gfx::Point a = WindowToPagePoint(page, gesture_.band->start);
    const gfx::Point b = WindowToPagePoint(page, gesture_.band->current);
    gesture_.band->End();
    DropGesture();
    const bool was = SetReentrancyGuard(true);
    doc->DeleteItemsInRect(page, a, b);
    SetReentrancyGuard(was);
  } else if (gesture_.mode == kGestureShape ||
             gesture_.mode == kGestureStroke) {
    ReleaseDrawing(event);
  } else if (gesture_.mode != kGestureNone) {
    ReleaseSelecting(event);
  }
  ShowItemPopup();
}

void WbMainWindow::ReleaseDrawing(const WbMouseEvent& /*event*/) {
  WbDoc* doc = GetDocument();
  const int32_t page = gesture_.page;
  if (gesture_.mode == kGestureShape) {
    WbRubberBand* band = gesture_.band.get();
    const WBPoint start = ToPage(page, band->start);
    const WBPoint end = ToPage(page, band->current);
    const int kind = band->type;
    band->End();
    DropGesture();
    // A click without a drag gives two equal page points, and no item is created from it.
    if (start == end)
      return;
    const WBItemDrawConfig config = KindConfig(kind);
    switch (kind) {
      case kItemRectangle:
      case kItemRoundRectangle:
      case kItemRhombus:
      case kItemEllipse:
      case kItemText:
      case kItemImage:
        doc->AddRectItem(page, static_cast<uint32_t>(kind), start, end, config);
        break;
      case kItemLine:
        doc->AddLineItem(page, kItemLine, start, end, config);
        break;
      default:
        break;
    }
    return;
  }
  // The cast holds because PressDrawing sets kGestureStroke only together with a
  // WbCurveRubberBand.
  auto* band = static_cast<WbCurveRubberBand*>(gesture_.band.get());
  std::vector<WBPoint> points;
  points.reserve(band->strokePoints.size());
  for (const gfx::Point& p : band->strokePoints)
    points.push_back(ToPage(page, p));
  const int kind = band->type;
  band->End();
  // Its last paint goes with it.
  painter()->UpdateRect(band->repaintArea);
  DropGesture();
  // A single point makes no curve, so a mere click with the pen or marker adds nothing.
  if (points.size() >= 2)
    doc->AddCurveItem(page, static_cast<uint32_t>(kind), points,
                      KindConfig(kind));
}

void WbMainWindow::ReleaseSelecting(const WbMouseEvent& event) {
  WbDoc* doc = GetDocument();
  const int32_t page = gesture_.page;
  const int32_t mode = gesture_.mode;
  WbRubberBand* band = gesture_.band.get();
  // The ends are copied and the gesture is dropped before the document is changed, so that
  // OnItemRemoved and the like find no gesture in progress while it works.
  const gfx::Point start_view = band->start;
  const gfx::Point end_view = band->current;
  band->End();
  DropGesture();
  const gfx::Point point = event.GetPosition();
  if (mode == kGestureSelect) {
    // Toggling asks for Ctrl alone. With a further modifier the items are selected without
    // toggling, but the hit is still dropped below, as handles are not offered while Ctrl is held.
    const bool toggle = event.GetModifiers() == kModifierControl;
    UpdatePageArea(page, doc->SelectItemsInRect(
                             page, WindowToPagePoint(page, start_view),
                             WindowToPagePoint(page, end_view), toggle));
    if (event.GetModifiers() & kModifierControl) {
      hit_.reset();
      SetCursorShape(0);
    } else {
      SetCursorShape(HitTestSelection(page, point));
    }
  } else if (mode == kGestureMove) {
    const gfx::Point a = WindowToPagePoint(page, start_view);
    const gfx::Point b = WindowToPagePoint(page, end_view);
    if (a != b) {
      const bool was = SetReentrancyGuard(true);
      // The items move by the difference in page units: from (100, 100) to (130, 90) means 30 and
      // -10. A drag that ends on the page point where it began changes nothing.
      doc->MoveSelectedItems(page, gfx::SaturatedSub(b.x(), a.x()),
                             gfx::SaturatedSub(b.y(), a.y()));
      SetReentrancyGuard(was);
    }
    SetCursorShape(HitTestSelection(page, point));
  } else if (mode == kGestureResize) {
    IWBItem* item = resizedItem_;
    resizedItem_ = nullptr;
    // The band's two ends are taken as the item's new corners, so a band shrunk to a single point
    // is not applied.
    if (item && start_view != end_view) {
      doc->SetItemCorners(page, item, ToPage(page, start_view),
                          ToPage(page, end_view));
    }
    // The item may lie elsewhere now, so the hit and the cursor are worked out anew for the
    // pointer's position.
    SetCursorShape(HitTestSelection(page, point));
  }
}

// Keys.

void WbMainWindow::OnKeyPress(const WbKeyEvent& event) {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  // While Ctrl is down a press would select instead of grabbing a handle, so the cursor goes back
  // to 0. The hit itself is kept, and OnKeyRelease restores the cursor from its code.
  if (event.GetKey() == kKeyControl && hit_ && hit_->code != 0 &&
      gesture_.mode != kGestureMove)
    SetCursorShape(0);
  if (Tool() != kToolSelect)
    return;
  // An open editor gets all keys, so Delete, the arrows and the shortcuts below act on the text
  // and not on the selected items.
  if (textEditor_) {
    textEditor_->OnKeyPress(event);
    return;
  }
  if (DrawFlag() || gesture_.mode != kGestureNone)
    return;
  HidePopup();
  const int32_t page = CurrentPage();
  const int key = event.GetKey();
  if (key == kKeyDelete || key == kKeyLeft || key == kKeyRight ||
      key == kKeyUp || key == kKeyDown) {
    if (!doc->HasSelection(page))
      return;
    // With the guard set, OnItemsMoving and OnItemsDeleting leave the pop-up alone. It was hidden
    // above and comes back when the key is released.
    const bool was = SetReentrancyGuard(true);
    if (key == kKeyDelete) {
      doc->DeleteSelectedItems(page);
    } else {
      // An arrow key moves the selection by one page unit, whatever the zoom.
      const int dx = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
      const int dy = key == kKeyUp ? -1 : key == kKeyDown ? 1 : 0;
      doc->MoveSelectedItems(page, dx, dy);
    }
    SetReentrancyGuard(was);
    return;
  }
  if (event.Matches(kStandardKeySelectAll))
    UpdatePageArea(page, doc->SelectAll(page));
  else if (event.Matches(kStandardKeyCopy))
    CopySelection();
  else if (event.Matches(kStandardKeyPaste))
    PasteClipboard();
}

void WbMainWindow::OnKeyRelease(const WbKeyEvent& event) {
  if (!GetDocument())
    return;
  if (event.GetKey() == kKeyControl && hit_ && hit_->code != 0 &&
      gesture_.mode != kGestureMove)
    SetCursorShape(hit_->code);
  // Matches the conditions under which OnKeyPress hides the menu, so it does not appear in the
  // middle of drawing, typing or a gesture.
  if (Tool() == kToolSelect && !textEditor_ && !DrawFlag() &&
      gesture_.mode == kGestureNone)
    ShowItemPopup();
}

void WbMainWindow::CopySelection() {
  IWBClipboard* clipboard = GetClipboard();
  WbDoc* doc = GetDocument();
  if (!clipboard || !doc)
    return;
  // Nothing is copied unless the document finds a selected item here; the clipboard then keeps
  // what it held.
  WbItem* item = doc->FindSelectedImageItem(CurrentPage());
  if (!item)
    return;
  std::unique_ptr<base::ImageBuffer> picture = item->CreateImageBuffer();
  if (!picture || picture->width() <= 0 || picture->height() <= 0)
    return;
  clipboard->SetImage(picture->width(), picture->height(), picture->stride(),
                      picture->pixels());
}

void WbMainWindow::PasteClipboard() {
  IWBClipboard* clipboard = GetClipboard();
  WbDoc* doc = GetDocument();
  if (!clipboard || !doc)
    return;
  std::unique_ptr<base::ImageBuffer> picture = clipboard->GetImage();
  if (!picture || picture->width() <= 0 || picture->height() <= 0 ||
      !picture->pixels())
    return;
  // The clipboard's bitmap is 32-bit; its own row length says where each
  // row starts.
  const int64_t row_bytes = picture->stride();
  // A row must hold at least its pixels: a picture 100 wide needs 400 bytes. Longer rows are fine,
  // as the row length is passed on. A shorter or negative one is refused, since reading the rows
  // would leave the bitmap.
  if (row_bytes < int64_t{picture->width()} * 4)
    return;
  doc->InsertImagePixels(
      CurrentPage(), reinterpret_cast<const uint8_t*>(picture->pixels()),
      picture->width(), picture->height(), static_cast<int32_t>(row_bytes));
}

// WbDoc::Observer phases.

void WbMainWindow::OnItemsMoving(int32_t page,
                                 IWBItem* const* items,
                                 size_t n) {
  // Changes this window makes itself are skipped, because its mouse and key handlers already take
  // care of the menu.
  if (reentrancy_guard() || !GetDocument())
    return;
  WbItem* only = GetDocument()->FindSelectedImageItem(page);
  // The menu belongs to the selected item, so it is hidden only if that item is among those being
  // moved.
  if (only && std::find(items, items + n, only->engine_item()) != items + n)
    HidePopup();
}

void WbMainWindow::OnItemsMoveFinished(int32_t /*page*/) {
  if (!reentrancy_guard())
    ShowItemPopup();
}

void WbMainWindow::OnItemsDeleting(int32_t page,
                                   IWBItem* const* items,
                                   size_t n) {
  OnItemsMoving(page, items, n);
}

void WbMainWindow::OnItemsDeleteFinished(int32_t page) {
  OnItemsMoveFinished(page);
}

// Page window hooks.

void WbMainWindow::OnDocumentChanging(WbDoc* old_doc, WbDoc* /*new_doc*/) {
  // Clears whatever refers to the old document's items before the new one is shown. The editor is
  // ended on old_doc directly, without the repaint and reselection steps of StopTextEditing, since
  // the pages are about to be replaced anyway.
  HidePopup();
  if (textEditor_ && old_doc) {
    const int32_t page = textEditor_->page_index();
    IWBItem* item = textEditor_->engine_item();
    textEditor_ = nullptr;
    DisableTextInput();
    old_doc->EndTextEdit(page, item);
  }
  textEditor_ = nullptr;
  DropGesture();
  resizedItem_ = nullptr;
  handMove_.reset();
  hit_.reset();
  // A zero size makes OnVisiblePagesChanged treat the next document as a first batch and request
  // its pages even if the window's size is the same.
  targetWidth_ = targetHeight_ = 0;
}

void WbMainWindow::OnDocumentChanged(WbDoc* old_doc, WbDoc* new_doc) {
  const WBID old_id = old_doc ? old_doc->GetDoc()->GetId() : NoId();
  const WBID new_id = new_doc ? new_doc->GetDoc()->GetId() : NoId();
  for (auto& observer : observers_)
    observer.OnShownDocChanged(old_id, new_id);
  ShowItemPopup();
}

// When the page being shown is reset during the show, its steps start over and the next step is
// played. Other pages, and resets outside a show, need nothing here.
void WbMainWindow::OnPageReset(int32_t page) {
  WbDoc* doc = GetDocument();
  if (!IsPlaying() || page != CurrentPage())
    return;
  if (IWBPage* engine_page = doc->GetPage(page))
    engine_page->ResetSlideStep();
  doc->PlayNextStep();
}

// Paints over the page in a fixed order: the edited text, then the selection marks, then the
// rubber band, which therefore lies on top of the others.
void WbMainWindow::PaintPageOverlay(int32_t page,
                                    WbCanvas& canvas,
                                    const gfx::Rect& rect) {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  if (textEditor_ && textEditor_->page_index() == page)
    textEditor_->Paint(canvas, rect);
  const WbPageMapping mapping = MakePageMapping(page);
  for (WbItem* item : doc->GetSelectedItems(page)) {
    // The editor can itself be among the selected items and has been painted above already.
    if (item != textEditor_)
      item->DrawSelection(canvas, rect, mapping);
  }
  if (gesture_.band && gesture_.page == page)
    gesture_.band->Draw(canvas, rect, WbPaintState());
}

// Drops the pointers to an item that is going away. It asks the view objects in hit_ for their
// engine item, so it has to run while those objects still exist.
void WbMainWindow::OnItemRemoved(int32_t page, IWBItem* item) {
  if (textEditor_ && textEditor_->engine_item() == item)
    textEditor_ = nullptr;
  if (hit_ && hit_->page == page) {
    if (hit_->item && hit_->item->engine_item() == item) {
      hit_->item = nullptr;
      hit_->code = 0;
    }
    hit_->selected.erase(
        std::remove_if(
            hit_->selected.begin(), hit_->selected.end(),
            [item](WbItem* ui) { return ui->engine_item() == item; }),
        hit_->selected.end());
  }
  if (resizedItem_ == item && gesture_.page == page) {
    resizedItem_ = nullptr;
    // The band would resize nothing.
    if (gesture_.mode == kGestureResize)
      DropGesture();
  }
  // The move band holds outlines taken at the press, so any removal on its page ends the drag,
  // whichever item was removed.
  if (gesture_.mode == kGestureMove && gesture_.page == page)
    DropGesture();
}

void WbMainWindow::OnResized() {
  HidePopup();
  if (IsPlaying()) {
    const gfx::Size area = PlayArea();
    GetDocument()->SetPlayTarget(area.width(), area.height());
  }
  ShowItemPopup();
}

// Only scrolling by the user gets past the flag; scrolls made by code, by a held scroll bar or by
// a hand drag do not save a position here.
void WbMainWindow::OnScrolled() {
  if (!interactive_)
    return;
  HidePopup();
  SaveViewPosition();
  ShowItemPopup();
}

// The part of a cell left for the page itself. A cell of 1000 by 800 with insets of 10 on all
// sides and a spacing of 20 gives 980 by 760. Very small cells give 0, not a negative size.
gfx::Size WbMainWindow::PlayArea() const {
  const gfx::Size cell = layout().cellSize;
  const gfx::Insets& insets = config().pageInsets;
  return gfx::Size(std::max(0, cell.width() - insets.left() - insets.right()),
                   std::max(0, cell.height() - insets.top() - insets.bottom() -
                                   config().pageSpacing));
}

void WbMainWindow::PrepareLayout() {
  WbDoc* doc = GetDocument();
  if (!doc || !IsPlaying()) {
    // Outside a show -1 means that no width is forced on the pages. The fit margins are used only
    // in mode 1, which fits the whole page.
    set_fixed_page_width(-1);
    const bool fit_page = doc && doc->GetViewSetting().mode == 1;
    set_margins(fit_page ? fitMargins_ : normalMargins_);
    return;
  }
  set_margins(fitMargins_);
  const gfx::Size viewport = GetViewportSize();
  const gfx::Insets& insets = config().pageInsets;
  const int32_t doc_width = doc->GetDocPageWidth();
  const int32_t doc_height = doc->GetDocPageHeight();
  if (doc_width <= 0 || doc_height <= 0) {
    set_fixed_page_width(-1);
    return;
  }
  // The page is first fitted to the width and then made smaller if it is too high. A page of 1600
  // by 1200 with 1200 by 600 available gets 0.75, which would be 900 high, so the factor drops to
  // 0.5 and the width becomes 800.
  double factor = static_cast<double>(viewport.width() - fitMargins_.left() -
                                      fitMargins_.right() - insets.left() -
                                      insets.right()) /
                  doc_width;
  const double room = viewport.height() - fitMargins_.top() -
                      fitMargins_.bottom() - insets.top() - insets.bottom() -
                      config().pageSpacing;
  if (std::ceil(doc_height * factor) > room)
    factor = room / doc_height;
  set_fixed_page_width(std::max(0, gfx::ClampToInt(doc_width * factor)));
}

void WbMainWindow::UpdateZoom() {
  WbDoc* doc = GetDocument();
  const double old_factor = zoom();
  double factor = 1.0;
  // During a show the factor stays 1.0, because PrepareLayout has already fixed the page width to
  // fill the viewport.
  if (doc && !IsPlaying()) {
    const WBZoom setting = doc->GetViewSetting();
    const gfx::Size viewport = GetViewportSize();
    const gfx::Insets m = margins();
    const gfx::Insets& insets = config().pageInsets;
    if (setting.mode == 2) {
      const int width = layout().contentSize.width();
      if (width > 0)
        factor = static_cast<double>(viewport.width() - m.left() - m.right()) /
                 width;
    } else if (setting.mode == 1) {
      const WbWindow::PageEntry* first = EntryAt(0);
      if (first) {
        // Fits the first page with its insets and spacing to the height, then checks the width.
        // With 1000 by 900 available and a cell of 1600 by 1200, the height gives 0.75, but that
        // would be 1200 wide, so the factor becomes 0.625.
        const int cell_height = first->rect.height() + insets.top() +
                                insets.bottom() + config().pageSpacing;
        if (cell_height > 0)
          factor =
              static_cast<double>(viewport.height() - m.top() - m.bottom()) /
              cell_height;
        const int page_width =
            first->rect.width() + insets.left() + insets.right();
        const double available = viewport.width() - m.left() - m.right();
        if (page_width > 0 && std::ceil(page_width * factor) > available)
          factor = available / page_width;
      }
    } else {
      factor = setting.value / 1000.0;
    }
    // Limits the longer side of a zoomed page to kMaxZoomedPageSide. Fitting the whole page is
    // left out, as it is already bounded by the viewport.
    if (setting.mode != 1) {
      const int32_t side =
          std::max(doc->GetDocPageWidth(), doc->GetDocPageHeight());
      if (side > 0 && side * factor > kMaxZoomedPageSide)
        factor = static_cast<double>(kMaxZoomedPageSide) / side;
    }
  }
  // Written as a negated test so that NaN is caught too. A viewport smaller than its margins would
  // give zero or a negative factor and falls back to 1.0.
  if (!(factor > 0.0) || !std::isfinite(factor))
    factor = 1.0;
  SetZoomFactor(factor);
  // The factor is read back after being set, so observers hear of a change only if the zoom in use
  // really differs.
  if (zoom() != old_factor) {
    const WBID id = DocId();
    for (auto& observer : observers_)
      observer.OnScaleChanged(id, old_factor, zoom());
  }
}

// During a show the pages are shifted up so that the given one lies in the viewport. With cells
// 600 high and margins of 10 above and below, page 3 needs an offset of -1860.
void WbMainWindow::UpdatePageOffset(int32_t page) {
  WbDoc* doc = GetDocument();
  if (IsPlaying() && doc->IsValidPageIndex(page)) {
    const int64_t cell = int64_t{GetPageCellRect(page).height()} +
                         margins().top() + margins().bottom();
    set_page_offset_y(gfx::ClampToInt(-(int64_t{page} * cell)));
  } else {
    set_page_offset_y(0);
  }
}

// During a show each page has its own top and bottom margin, matching the cell height used in
// UpdatePageOffset: with margins of 10 and 10, page 3 gets 3 * 20 + 10 = 70. Otherwise the top
// margin counts once.
int32_t WbMainWindow::GetPageTop(int32_t page) const {
  WbDoc* doc = GetDocument();
  if (doc && doc->IsDocPlaying() && doc->IsValidPageIndex(page)) {
    return gfx::ClampToInt(int64_t{page} *
                               (int64_t{margins().top()} + margins().bottom()) +
                           margins().top());
  }
  return margins().top();
}

void WbMainWindow::UpdateContentSize() {
  if (!scroll_view())
    return;
  const bool was = interactive_;
  // A new content size can move the scroll position, and that must not be saved as if the user had
  // scrolled.
  interactive_ = false;
  scroll_view()->SetContentSize(GetContentSize());
  interactive_ = was;
}

// The counterpart of SaveViewPosition: scrolls so that the document's stored page point comes to
// the view's corner. During a show, or if the stored page is invalid or not laid out, the view
// goes to the origin.
void WbMainWindow::ScrollToViewPosition() {
  WbDoc* doc = GetDocument();
  if (!doc || IsPlaying() || !doc->IsValidPageIndex(doc->GetViewPage()) ||
      !EntryAt(doc->GetViewPage())) {
    SetScrollSilently(gfx::Point());
    return;
  }
  const int32_t page = doc->GetViewPage();
  const WBDocView view = doc->GetViewPosition();
  const gfx::Insets& insets = config().pageInsets;
  // With reset set, the stored point is ignored and the corner of the page's cell is used, which
  // lies before the page by the insets.
  const gfx::Point page_point = view.reset != 0
                                    ? gfx::Point(-insets.left(), -insets.top())
                                    : gfx::Point(view.x, view.y);
  const gfx::Point p = PageToWindowPoint(page, page_point);
  // Leaves the margins visible before the point: a window point of (210, 1010) with margins of 10
  // scrolls to (200, 1000).
  SetScrollSilently(
      gfx::Point(p.x() - margins().left(), p.y() - margins().top()));
}

void WbMainWindow::UpdateSlideShow() {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  // Compares the document's play state with whether a client is attached, so a call when both
  // already agree does nothing and play is not started twice.
  if (IsPlaying() && !doc->HasPlayClient()) {
    const gfx::Size area = PlayArea();
    doc->StartSlidePlay(playClient_.get(), area.width(), area.height());
    // The reset has to come before PlayNextStep, so that the show opens with the page's first
    // step.
    if (IWBPage* page = doc->GetPage(CurrentPage()))
      page->ResetSlideStep();
    doc->PlayNextStep();
  } else if (!IsPlaying() && doc->HasPlayClient()) {
    doc->StopSlidePlay();
    set_page_offset_y(0);
  }
}

// Requests page images when the render size has changed; with an unchanged size it returns early,
// so plain scrolling costs nothing here.
void WbMainWindow::OnVisiblePagesChanged() {
  WbDoc* doc = GetDocument();
  if (!doc)
    return;
  const gfx::Size area = PlayArea();
  const int32_t width =
      gfx::ClampToInt(std::round(static_cast<float>(area.width()) * zoom()));
  const int32_t height =
      gfx::ClampToInt(std::round(static_cast<float>(area.height()) * zoom()));
  if (width <= 0 || height <= 0)
    return;
  if (width == targetWidth_ && height == targetHeight_)
    return;
  // Has to be read before targetWidth_ is overwritten below, since a width of 0 is one of the
  // signs of a first batch.
  const bool first_batch = doc->HasNoPageRequested() || targetWidth_ == 0;
  targetWidth_ = width;
  targetHeight_ = height;
  doc->SetRenderViewport(width, height);
  const int32_t n = doc->GetPageCount();
  int32_t c = anchor_page() >= 0 ? anchor_page() : CurrentPage();
  if (n <= 0)
    return;
  c = std::clamp(c, 0, n - 1);
  // The first batch spreads out as a chain instead of asking for all pages at once. With ten pages
  // and page 4 current, pages 4, 3 and 5 are requested; OnRendered then goes on from 3 downwards
  // and from 5 upwards. At either end of the document there is just one chain.
  if (first_batch) {
    if (c > 0 && c < n - 1) {
      RequestRender(c, 0);
      RequestRender(c - 1, -1);
      RequestRender(c + 1, 1);
    } else if (c == 0) {
      RequestRender(0, n == 1 ? 0 : 1);
    } else {
      RequestRender(c, -1);
    }
    return;
  }
  // The visible pages outward from the current one, then the rest.
  const std::vector<int32_t>& visible = visible_pages();
  int32_t low = c;
  int32_t high = c;
  // With a size change all pages are requested in one go, nearest first. For eight pages, page 4
  // current and 3 to 6 visible, the order is 4, 3, 5, 6, 2, 7, 1, 0.
  RequestRender(c, 0);
  const int32_t first = visible.empty() ? c : std::min(visible.front(), c);
  const int32_t last = visible.empty() ? c : std::max(visible.back(), c);
  while (low > first || high < last) {
    if (low > first)
      RequestRender(--low, 0);
    if (high < last)
      RequestRender(++high, 0);
  }
  while (low > 0 || high < n - 1) {
    if (low > 0)
      RequestRender(--low, 0);
    if (high < n - 1)
      RequestRender(++high, 0);
  }
}

// A direction of 0 asks for this page alone; -1 or 1 makes OnRendered continue with the next page
// that way. The callback holds the window weakly, as a render may finish after the window is gone.
void WbMainWindow::RequestRender(int32_t page, int direction) {
  WbDoc* doc = GetDocument();
  if (!doc || !doc->IsValidPageIndex(page))
    return;
  PreparedCallback done;
  if (direction != 0) {
    done = base::BindRepeating(&WbMainWindow::OnRendered,
                               weakFactory_.GetWeakPtr(), doc, direction);
  }
  doc->RequestPageRender(page, targetWidth_, targetHeight_, std::move(done));
}

void WbMainWindow::OnRendered(const WbDoc* doc, int direction, int32_t page) {
  WbDoc* shown = GetDocument();
  // The bound document is only compared, not used, because it may have been replaced by the time
  // the render is done. The chain ends there.
  if (!shown || shown != doc)
    return;
  const int32_t n = shown->GetPageCount();
  // Pages that were requested by other means are skipped: coming from page 3 downwards with page 2
  // already requested, page 1 is next. The last page in the direction is requested with 0, which
  // ends the chain.
  for (int32_t next = page + direction; next >= 0 && next < n;
       next += direction) {
    if (shown->IsPageRequested(next))
      continue;
    const bool more = direction < 0 ? next > 0 : next < n - 1;
    RequestRender(next, more ? direction : 0);
    return;
  }
}

// Slide play.

base::ImageBuffer* WbMainWindow::GetPageImage(int32_t page) {
  // Gives slide play a buffer over the page's part of the cell image, so frames land directly in
  // what the window paints. The caller gets the new buffer object, which OnPlayFrame takes over
  // again, while the pixels stay with the entry's image. Returns null if there is no entry, image
  // or overlap.
  PageEntry* entry = GetDocument() ? EntryAt(page) : nullptr;
  if (!entry)
    return nullptr;
  // The frames are drawn into the page's cell image, which the window
  // paints; a page without one gets it now, white with its page rendered in.
  if (!entry->image) {
    std::unique_ptr<WbImage> image = RenderPageImage(page);
    // Looked up again, since rendering may have changed the page entries and made the old pointer
    // stale.
    entry = EntryAt(page);
    if (!entry)
      return nullptr;
    entry->image = std::move(image);
  }
  if (!entry->image)
    return nullptr;
  // What the renderer had drawn there no longer holds once frames are
  // drawn over it.
  entry->background.reset();
  entry->backgroundOf = nullptr;
  WbImage& image = *entry->image;
  // Cut to the image's size, so that the rows handed out stay within its pixels.
  const gfx::Rect area =
      gfx::IntersectRects(GetPageRectInCell(page), gfx::Rect(image.GetSize()));
  if (area.IsEmpty())
    return nullptr;
  const int row_bytes = image.GetRowBytes();
  // Address of the page's first pixel at four bytes each: with rows of 4000 bytes and the page at
  // (10, 20), it lies 80040 bytes in. The casts keep the product from overflowing an int.
  uint8_t* origin = image.GetPixels() +
                    static_cast<ptrdiff_t>(area.y()) * row_bytes +
                    static_cast<ptrdiff_t>(area.x()) * 4;
  return new base::ImageBuffer(reinterpret_cast<uint32_t*>(origin),
                               area.width(), area.height(), row_bytes);
}

void WbMainWindow::OnPlayFrame(int32_t page,
                               base::ImageBuffer* frame,
                               const gfx::Rect* dirty) {
  // Takes ownership before any check, so the buffer is freed on each way out, also when the page
  // or document is gone by now.
  std::unique_ptr<base::ImageBuffer> owned(frame);
  PageEntry* entry = frame && GetDocument() ? EntryAt(page) : nullptr;
  if (!entry)
    return;
  // The frame is in the cell image already; the items go over it.
  if (entry->image) {
    WbCanvas canvas(*entry->image);
    PaintPageItems(page, canvas);
  }
  if (dirty && dirty->width() > 0 && dirty->height() > 0) {
    // From the page's pixels to the window's.
    const gfx::Rect cell = GetPageCellViewRect(page);
    const gfx::Rect in_cell = GetPageRectInCell(page);
    // The dirty area counts from the page's corner. With the cell at (100, 50) in the view and the
    // page at (10, 20) in its cell, a dirty corner of (5, 5) becomes (115, 75). Without a usable
    // dirty area the whole window is redrawn.
    gfx::Rect area = *dirty;
    area.Offset(gfx::SaturatedAdd(cell.x(), in_cell.x()),
                gfx::SaturatedAdd(cell.y(), in_cell.y()));
    if (repaint_now())
      painter()->RepaintRect(area);
    else
      painter()->UpdateRect(area);
  } else if (repaint_now()) {
    painter()->Repaint();
  } else {
    painter()->Update();
  }
}

}  // namespace uibase
}  // namespace wb
