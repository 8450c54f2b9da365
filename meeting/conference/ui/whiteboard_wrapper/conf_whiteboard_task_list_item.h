// ConfWhiteboardTaskListItem: one row of the whiteboard's task dialog: a
// progress bar over the document's name (plain text: names come from
// other participants), the task's state ("Analyzing" or "Saving") and its
// Cancel button, which asks the dialog to remove the task. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_CONF_WHITEBOARD_TASK_LIST_ITEM_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_CONF_WHITEBOARD_TASK_LIST_ITEM_H_

#include <QWidget>

#include "meeting/whiteboard/common/wb_id.h"

class QLabel;
class QProgressBar;

class ConfWhiteboardTaskListItem : public QWidget {
  Q_OBJECT

 public:
  ConfWhiteboardTaskListItem(const wb::WBID& document, bool saving);
  ~ConfWhiteboardTaskListItem() override;

  const wb::WBID& document() const { return document_; }
  bool saving() const { return saving_; }
  QProgressBar* progress_bar() const { return progress_bar_; }

  void SetName(const QString& text);
  // The bar's maximum (when it differs) and value.
  void SetProgress(int value, int maximum);

 signals:
  void sig_Remove(const wb::WBID& document);

 private:
  void InitUI();

  const wb::WBID document_;
  const bool saving_;
  QProgressBar* progress_bar_ = nullptr;
  QLabel* name_label_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_CONF_WHITEBOARD_TASK_LIST_ITEM_H_
