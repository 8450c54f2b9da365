// WhiteboardTabbar: the strip over the whiteboard window. The "Document"
// button drops the file menu down, the home tab and one tab per open
// document follow (text "  " + name, tool tip the name, the document's id
// as tab data), and a task indicator shows while document tasks run. It
// mirrors the views' tab events and turns clicks on tabs into requests to
// the views' tab-bar target; a tab goes only when the views say its
// document did. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TABBAR_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TABBAR_H_

#include <QPointer>
#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_task_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"

class QShowEvent;
class QTabBar;

class WhiteboardTabbar : public QWidget, public WhiteboardWrapperObserver {
 public:
  explicit WhiteboardTabbar(QWidget* parent);
  WhiteboardTabbar(const WhiteboardTabbar&) = delete;
  WhiteboardTabbar& operator=(const WhiteboardTabbar&) = delete;
  ~WhiteboardTabbar() override;

  QTabBar* tab_bar() const { return tab_bar_; }
  WhiteboardTaskDialog* task_dialog() const { return task_dialog_; }
  QWidget* task_widget() const { return task_widget_; }
  // The tab of `id` from index 1 up; -1 without one.
  int IndexOfDocument(const wb::WBID& id) const;

  void OnTabBarClicked(int index);
  void OnTabCloseRequested(int index);
  void OnDocumentButtonClicked();
  void OnChangeDocTaskCount(int count);
  void OnTaskButtonClicked();
  void OnHideTaskDialog();
  // Closes the document, naming the tab that follows it.
  void CloseDocumentTab(const wb::WBID& id);

  // WhiteboardWrapperObserver.
  void OnDocumentNameChanged(const wb::WBID& doc_id,
                             const std::string& name) override;
  void OnDocumentAdded(const wb::WbTabInfo& info) override;
  void OnDocumentRemoved(const wb::WbTabInfo& info) override;
  void OnDocumentActivated(const wb::WbTabInfo& info) override;
  void OnToolBarDocumentChanged(const wb::WBID& old_id,
                                const wb::WBID& new_id) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void InitUI();

  QTabBar* tab_bar_ = nullptr;
  QWidget* task_widget_ = nullptr;
  // Deletes itself when closed (the shut-down closes every such window).
  QPointer<WhiteboardTaskDialog> task_dialog_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TABBAR_H_
