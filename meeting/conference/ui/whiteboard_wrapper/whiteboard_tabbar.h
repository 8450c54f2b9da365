// WhiteboardTabbar: the strip over the whiteboard window. The "Document"
// button drops the file menu down, the home tab and one tab per open
// document follow (text "  " + name, tool tip the name, the document's id
// as tab data), and a task indicator shows while documents are saved. A
// file being imported shows as a greyed tab where its document will be,
// with a busy picture and the pages analysed of its count ("  a.pdf
// 3/12"); its close box cancels the import, and the finished document
// takes the tab's place. It mirrors the views' tab events and turns clicks
// on tabs into requests to the views' tab-bar target; a tab goes only when
// the views say its document (or import) did. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TABBAR_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TABBAR_H_

#include <QPointer>
#include <QWidget>

#include <vector>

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
  // The document tab of `id` from index 1 up; -1 without one.
  int IndexOfDocument(const wb::WBID& id) const;
  // The tab of the import of `id`; -1 without one.
  int IndexOfImport(const wb::WBID& id) const;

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
  void OnAnalyseTaskAdded(const wb::WbTabInfo& info) override;
  void OnAnalyseTaskRemoved(const wb::WbTabInfo& info) override;
  void OnAnalyseProgress(const wb::WBID& id,
                         int32_t index,
                         int32_t pages) override;
  void OnAnalyseEnd(const wb::WBID& id, int result) override;
  void OnEngineStopped(int code) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void InitUI();
  bool IsImportTab(int index) const;
  // Ends the import shown in tab `index`.
  void CancelImportTab(int index);
  // The document's tab at `index`, which an import's tab may have held.
  void MakeDocumentTab(int index, const wb::WbTabInfo& info);
  // Takes the import's tab away.
  void RemoveImportTab(const wb::WBID& id);

  QTabBar* tab_bar_ = nullptr;
  QWidget* task_widget_ = nullptr;
  // Deletes itself when closed (the shut-down closes every such window).
  QPointer<WhiteboardTaskDialog> task_dialog_;
  // The imports shown in tabs, and their names.
  struct Import {
    wb::WBID id;
    std::string name;
    // Analysed whole: the tab waits for the document, which the room
    // confirms a little later, past the end of the views' task.
    bool analysed = false;
  };
  Import* FindImport(const wb::WBID& id);
  std::vector<Import> imports_;
  // Where the last import that ended stood: its document, which the views
  // add right after it, takes that place.
  wb::WBID ended_import_;
  int ended_import_index_ = -1;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TABBAR_H_
