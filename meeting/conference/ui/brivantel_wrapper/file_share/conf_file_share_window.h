// ConfFileShareWindow: the file-share page of the primary frame's module
// panel. A view bar ("Share", "Download", "Delete" and the check box that
// shows the task area) above a splitter of the room's shared files and the
// own transfer tasks (a bar of "All start", "All pause" and "Cleanup
// completed" above the task table). Local files are shared through the
// file dialog or by dropping them on the window; each is checked against
// the room's count and size limits and refused when empty before the
// control center is asked to upload it.
//
// One per process, made at the conference's start through
// InstallFileShareWindowMaker and registered as the dockable file share.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_WINDOW_H_

#include <QString>

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QSplitter;

namespace conf {

class ConfFileShareTaskList;
class ConfFileShareViewList;

class ConfFileShareWindow : public BaseWidget, public ConfDockableWindow {
 public:
  // The ids of the button group.
  enum ButtonId {
    kShareButton = 0,
    kDownloadButton = 1,
    kDeleteButton = 2,
    kTaskPanelButton = 4,
    kAllStartButton = 5,
    kAllPauseButton = 6,
    kCleanupCompletedButton = 7,
  };

  ConfFileShareWindow();
  ConfFileShareWindow(const ConfFileShareWindow&) = delete;
  ConfFileShareWindow& operator=(const ConfFileShareWindow&) = delete;
  ~ConfFileShareWindow() override;

  // ConfDockableWindow.
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }

  // Checks the local file at `path` and asks the control center to share
  // it; false when a check refused it (after its prompt).
  bool UploadFile(const QString& path);

  QButtonGroup* buttons() const { return buttons_; }
  QAbstractButton* button(ButtonId id) const;
  ConfFileShareViewList* view_list() const { return view_list_; }
  ConfFileShareTaskList* task_list() const { return task_list_; }
  QWidget* task_widget() const { return task_widget_; }
  QSplitter* splitter() const { return splitter_; }

  // The file dialog's filter: every file, with or without an extension.
  static QString FileFilter();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void InitUI();
  void OnButtonClicked(int id);
  void ShareByDialog();
  void OnViewSelectionChanged();
  void OnPrepareJoinGroupDiscussion();

  int frame_index_ = -1;
  QButtonGroup* buttons_ = nullptr;
  QSplitter* splitter_ = nullptr;
  ConfFileShareViewList* view_list_ = nullptr;
  QWidget* task_widget_ = nullptr;
  ConfFileShareTaskList* task_list_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Registers the start-up's maker of the window (ConfDataCenter::
// CreateFileShareWindow) in the window registry, or with false removes it
// (conf_file_share_factory.cc).
void InstallFileShareWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_WINDOW_H_
