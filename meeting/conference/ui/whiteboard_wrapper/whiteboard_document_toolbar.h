// WhiteboardDocumentToolbar: the bar over the document page. On the left
// it pages through the active document (previous, a list "1/5" ..., next),
// and for a presentation plays its slide show (play, next step, stop: the
// commands the views' floating page bar sends, which the conference window
// turns off); on the right "Mark" turns the marking tool bar on and off and
// "View" and "More" drop their menus down. It follows the active document
// and its slide show through the wrapper and sends page moves and show
// commands to the views' tool-bar target. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_TOOLBAR_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_TOOLBAR_H_

#include <QWidget>

#include <string>

#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"

class QButtonGroup;

class WhiteboardDocumentToolbar : public QWidget,
                                  public WhiteboardWrapperObserver {
 public:
  enum Button {
    kPreviousPage = 0,
    kNextPage = 1,
    kMark = 2,
    kView = 3,
    kMore = 4,
    kPlayShow = 5,
    kNextStep = 6,
    kStopShow = 7,
  };

  // Whether a document of this file type (".pptx", with its dot, any case)
  // is a presentation, whose slide show the bar plays.
  static bool IsPresentation(const std::string& file_type);

  explicit WhiteboardDocumentToolbar(QWidget* parent);
  WhiteboardDocumentToolbar(const WhiteboardDocumentToolbar&) = delete;
  WhiteboardDocumentToolbar& operator=(const WhiteboardDocumentToolbar&) =
      delete;
  ~WhiteboardDocumentToolbar() override;

  const wb::WBID& document() const { return document_; }

  void OnButtonClicked(int id);
  void OnPageActivated(int index);
  void OnDataOpChanged(bool enable);
  void OnShowViewToolbar(bool show);

  // WhiteboardWrapperObserver.
  void OnToolBarDocumentChanged(const wb::WBID& old_id,
                                const wb::WBID& new_id) override;
  void OnToolBarPageChanged(int32_t old_index, int32_t new_index) override;
  void OnToolBarFlag(bool playing) override;

 private:
  void InitUI();
  void UpdatePageCombo();
  void AddPageItems(int count);
  void RemovePageItems(int count);
  // Shows the show buttons for a presentation, each enabled as the show
  // stands (`playing`).
  void UpdateShowButtons(bool playing);

  QButtonGroup* buttons_ = nullptr;
  wb::WBID document_{-1, std::string()};
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_DOCUMENT_TOOLBAR_H_
