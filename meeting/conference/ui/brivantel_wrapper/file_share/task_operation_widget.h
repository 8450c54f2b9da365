// TaskOperationWidget: the operation buttons of a row of the file-share
// task table (start, pause, remove, open). The table sets the task's state;
// a click becomes the control center's task signal with the task's id and
// direction.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TASK_OPERATION_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TASK_OPERATION_WIDGET_H_

#include <QWidget>

#include "meeting/conference/common/engine/engine_interfaces.h"

class QButtonGroup;

namespace conf {

class TaskOperationWidget : public QWidget {
 public:
  enum ButtonId { kStart = 0, kPause = 1, kRemove = 2, kOpen = 3 };
  enum State { kVerifying = 0, kStopped = 1, kRunning = 2, kCompleted = 3 };

  TaskOperationWidget(FileShare::TaskId task_id,
                      bool is_upload,
                      QWidget* parent = nullptr);
  ~TaskOperationWidget() override;

  // Shows the buttons of the state; states outside 0 to 3 are ignored.
  void SetState(int state);

  FileShare::TaskId task_id() const { return task_id_; }
  bool is_upload() const { return is_upload_; }
  QButtonGroup* buttons() const { return buttons_; }

 private:
  void InitUI();
  void OnClicked(int id);

  const FileShare::TaskId task_id_;
  const bool is_upload_;
  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_TASK_OPERATION_WIDGET_H_
