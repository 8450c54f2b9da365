// ConfFileShareTaskList: the table of the own client's upload and download
// tasks of shared files, the user interface end of the file-share module.
// It adds uploads for local files and registers them with the room, turns
// the room's download answers into downloads, starts, pauses, removes and
// opens tasks and shows their state and progress.
//
// A download answer is taken only for a file this client applied for and
// with the save path it applied with (the shared-file table notes both in
// the data center); any other answer creates nothing. The download is
// written to the save path with ".download" added; a remembered download
// whose working file is there goes on from the bytes it holds. A finished
// download takes its save path, or the first free " (n)" name when that is
// taken: nothing of the user's is deleted or replaced; a download that
// cannot take its name says so and keeps its working file. A download of a
// file whose upload has not ended says that the file is still uploading.
// "Open" on a desktop without a program for the file tells the user the
// folder it is in.
//
// UI thread only; the file-share side window owns it for the whole run.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_TASK_LIST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_TASK_LIST_H_

#include <QTableWidget>
#include <QUrl>

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_share_row_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_file_share_wrapper.h"

namespace conf {

class FileProgressWidget;
class TaskOperationWidget;

class ConfFileShareTaskList : public QTableWidget,
                              public ConfBusinessWrapper::Observer,
                              public ConfFileShareWrapper::Observer {
 public:
  enum Column {
    kRecordColumn = 0,
    kNameColumn,
    kTimeColumn,
    kSizeColumn,
    kStateColumn,
    kOperationColumn,
    kColumnCount
  };

  explicit ConfFileShareTaskList(QWidget* parent = nullptr);
  ~ConfFileShareTaskList() override;

  // What opens a local file or folder in place of the desktop's program
  // (null: the desktop's); true when it was opened.
  using LocalOpener = bool (*)(const QUrl& url);
  static void SetLocalOpenerForTesting(LocalOpener opener);

  void StartAllTasks();
  void PauseAllTasks();
  void CleanupCompletedTasks();

  // The row of the task, or -1.
  int FindTaskRow(FileShare::TaskId task_id, bool is_upload) const;
  int FindUploadRowByFile(const QFileStore& file) const;
  tag_TaskFile RowTask(int row) const;
  FileProgressWidget* ProgressOf(int row) const;
  TaskOperationWidget* OperationOf(int row) const;

  void AddUploadTask(const base::FilePath& path,
                     const std::vector<std::string>& receivers);
  void StartTask(FileShare::TaskId task_id, bool is_upload);
  void PauseTask(FileShare::TaskId task_id, bool is_upload);
  void DeleteTask(FileShare::TaskId task_id, bool is_upload);
  void RemoveTask(FileShare::TaskId task_id, bool is_upload);
  void RemoveTasksOfFile(const QFileStore& file, bool is_upload);
  void OpenTaskFolder(FileShare::TaskId task_id, bool is_upload);
  void OpenTaskFile(int row);

  // ConfFileShareWrapper::Observer:
  void OnUploadVerifyProgress(FileShare::TaskId task_id,
                              int64_t done,
                              int64_t total) override;
  void OnAddUploadTask(FileShare::TaskId task_id,
                       const QFileStore& file,
                       int32_t error) override;
  void OnUploadProgress(FileShare::TaskId task_id,
                        int64_t sent,
                        int64_t total) override;
  void OnUploadCompleted(FileShare::TaskId task_id) override;
  void OnDownloadProgress(FileShare::TaskId task_id,
                          int64_t received,
                          int64_t total) override;
  void OnDownloadVerifyProgress(FileShare::TaskId task_id,
                                uint32_t done,
                                uint32_t total) override;
  void OnDownloadCompleted(FileShare::TaskId task_id, int32_t error) override;

  // ConfBusinessWrapper::Observer:
  void OnApplyAddUploadTaskResult(
      int32_t result,
      const QFileStore& file,
      const std::vector<std::string>& receivers) override;
  void OnApplyDownloadResult(int32_t result,
                             const QFileStore& file,
                             const std::string& save_path,
                             const std::string& account) override;
  void OnDownloadApplied(const QFileStore& file) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void InitUI();
  int AddTaskRow(FileShare::TaskId task_id,
                 const QFileStore& file,
                 bool is_upload);
  void SetRowTask(int row, const tag_TaskFile& task);
  void SetTaskState(int row, const char* text, int mode);
  void UpdateProgress(FileShare::TaskId task_id,
                      bool is_upload,
                      int64_t done,
                      int64_t total);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_CONF_FILE_SHARE_TASK_LIST_H_
