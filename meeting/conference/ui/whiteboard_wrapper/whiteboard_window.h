// WhiteboardWindow: the whole whiteboard as the conference shows it, the
// document tab bar over either the home page (no document active) or the
// document page. It switches the two as documents come and go; everything
// else happens in its children, which hear of each event before it does.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WINDOW_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WINDOW_H_

#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"

class QStackedLayout;

class WhiteboardWindow : public QWidget, public WhiteboardWrapperObserver {
 public:
  static constexpr int kHomePageIndex = 0;
  static constexpr int kDocumentPageIndex = 1;

  explicit WhiteboardWindow(QWidget* parent);
  WhiteboardWindow(const WhiteboardWindow&) = delete;
  WhiteboardWindow& operator=(const WhiteboardWindow&) = delete;
  ~WhiteboardWindow() override;

  QStackedLayout* pages() const { return pages_; }

  // WhiteboardWrapperObserver.
  void OnHomeTabActivated() override;
  void OnDocumentAdded(const wb::WbTabInfo& info) override;
  void OnDocumentRemoved(const wb::WbTabInfo& info) override;
  void OnDocumentActivated(const wb::WbTabInfo& info) override;
  // A starting analysis shows nothing until its document is announced.
  void OnAnalyseTaskAdded(const wb::WbTabInfo& info) override;

 private:
  void InitUI();

  QStackedLayout* pages_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_WINDOW_H_
