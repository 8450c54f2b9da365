// WhiteboardDocumentPage: the whiteboard window's page while a document is
// active: the document tool bar over the container in which the views
// draw the pages. Building it initialises the views in the container with
// the wrapper's faces; destroying it uninitialises them. The item pop-up
// and the marking tool bar of the views are not part of this version:
// their requests show nothing. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_PAGE_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_PAGE_H_

#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"

class WhiteboardDocumentPage : public QWidget,
                               public WhiteboardWrapperObserver {
 public:
  explicit WhiteboardDocumentPage(QWidget* parent);
  WhiteboardDocumentPage(const WhiteboardDocumentPage&) = delete;
  WhiteboardDocumentPage& operator=(const WhiteboardDocumentPage&) = delete;
  ~WhiteboardDocumentPage() override;

  // The widget the views draw in.
  QWidget* container() const { return container_; }

  // WhiteboardWrapperObserver: no item pop-up is shown.
  void OnQueryPopupMenu(bool* visible, bool* handled) override;

 private:
  void InitUI();

  QWidget* container_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_PAGE_H_
