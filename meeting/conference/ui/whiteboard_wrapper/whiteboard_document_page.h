// WhiteboardDocumentPage: the whiteboard window's page while a document is
// active: the document tool bar over the container in which the views
// draw the pages. Building it initialises the views in the container with
// the wrapper's faces; destroying it uninitialises them. It hosts the
// document's two floating bars: the item tool bar, shown beside a selected
// item when the views ask for their item pop-up (after the delay they
// give), and the view tool bar, made on sig_ShowViewToolbar(true) and kept
// at the page's upper right corner. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_PAGE_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_PAGE_H_

#include <QPointer>
#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"

class QResizeEvent;
class QTimer;
class WhiteboardItemToolbar;

class WhiteboardDocumentPage : public QWidget,
                               public WhiteboardWrapperObserver {
 public:
  // The view tool bar's distance from the page's right edge and top.
  static constexpr int kViewToolbarRightGap = 21;
  static constexpr int kViewToolbarTop = 50;
  // The least room the bar leaves below itself.
  static constexpr int kViewToolbarBottomGap = 10;

  explicit WhiteboardDocumentPage(QWidget* parent);
  WhiteboardDocumentPage(const WhiteboardDocumentPage&) = delete;
  WhiteboardDocumentPage& operator=(const WhiteboardDocumentPage&) = delete;
  ~WhiteboardDocumentPage() override;

  // The widget the views draw in.
  QWidget* container() const { return container_; }
  WhiteboardItemToolbar* item_toolbar() const { return item_toolbar_.data(); }
  QTimer* item_toolbar_timer() const { return show_timer_; }

  void OnShowViewToolbar(bool show);

  // WhiteboardWrapperObserver: the item pop-up.
  void OnShowPopupMenu(void* parent,
                       const gfx::Rect& bounds,
                       const gfx::Point& anchor,
                       int32_t mask,
                       const wb::WBItemDrawConfig& config,
                       base::TimeDelta delay) override;
  void OnHidePopupMenu() override;
  void OnQueryPopupMenu(bool* visible, bool* handled) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void InitUI();
  void PlaceViewToolbar();

  QWidget* container_ = nullptr;
  QPointer<WhiteboardItemToolbar> item_toolbar_;
  QTimer* show_timer_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_PAGE_H_
