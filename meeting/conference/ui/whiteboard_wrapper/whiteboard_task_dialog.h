// WhiteboardTaskDialog: the whiteboard's running document tasks, files
// being analysed into documents and documents being saved, one row each,
// newest first. It fills itself from the wrapper, cancels through the
// views' tab-bar target, asks for the password of a protected file and
// opens it again with it (the password goes to the target only and is not
// kept), shows failed analyses in an error box, and reports its task count
// through the control center after every change. Escape and its close
// button only ask the tab bar to animate it away. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TASK_DIALOG_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TASK_DIALOG_H_

#include <QPoint>
#include <QRect>

#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper_observer.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class ConfWhiteboardTaskListItem;
class QPropertyAnimation;
class QTableWidget;

class WhiteboardTaskDialog : public CustomDialog,
                             public WidgetManager,
                             public WhiteboardWrapperObserver {
 public:
  static constexpr int kAnimationMs = 300;

  explicit WhiteboardTaskDialog(QWidget* parent);
  ~WhiteboardTaskDialog() override;

  QTableWidget* task_table() const { return table_; }
  int TaskCount() const;
  // The rows of documents being saved; the analyses show in their tabs.
  int SaveTaskCount() const;
  ConfWhiteboardTaskListItem* FindTask(const wb::WBID& id) const;
  void AddTask(const wb::WbTabInfo& info, bool saving);
  // With `notify` the task is cancelled in the views.
  void RemoveTask(const wb::WBID& id, bool notify);
  void CancelAll();
  void ShowAnimated(const QRect& area);
  void HideAnimated(const QPoint& corner);

  // WidgetManager.
  void CloseWidget() override;

  // WhiteboardWrapperObserver.
  void OnDocumentRemoved(const wb::WbTabInfo& info) override;
  void OnAnalyseTaskAdded(const wb::WbTabInfo& info) override;
  void OnAnalyseTaskRemoved(const wb::WbTabInfo& info) override;
  void OnDocumentSaveProgress(const wb::WbTabInfo& info,
                              int32_t done,
                              int32_t total) override;
  void OnAnalyseBegin(const wb::WBID& id, int result) override;
  void OnAnalyseEnd(const wb::WBID& id, int result) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  void EmitTaskCount();
  void AskForPassword(const wb::WBID& id);
  void ReportFailure(const wb::WBID& id, int result);
  // Cancels a save at once, or closes an analysis and its document.
  void CancelInViews(const wb::WBID& id, bool saving);

  QTableWidget* table_ = nullptr;
  QPropertyAnimation* show_animation_ = nullptr;
  QPropertyAnimation* hide_animation_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_TASK_DIALOG_H_
