/*
 * Shows uploads and downloads as table rows and drives their tasks in the engine's file share
 * module. Each row stores its tag_TaskFile in the record column, and callbacks find the row again
 * by task id and direction. An upload runs from AddUploadTask through OnAddUploadTask, which
 * offers it to the room, and OnApplyAddUploadTaskResult to StartTask and OnUploadCompleted. A
 * download gets its row in OnApplyDownloadResult, writes to a working path and receives its real
 * name in OnDownloadCompleted. The `finished` flag then shields the row from starting, pausing and
 * RemoveTask.
 */
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_task_list.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QUrl>

#include <memory>

#include "base/file_util.h"
#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_progress_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_share_table_support.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/shared_file_texts.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/task_operation_widget.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

constexpr int kTaskRowHeight = 40;
constexpr int kProgressMinimumWidth = 10;
// The module's file states of a task.
constexpr uint32_t kTaskStopped = 1;
constexpr uint32_t kTaskRunning = 2;
// Paused differs from stopped only in StartTask, where a paused upload is continued and a stopped
// one is started.
constexpr uint32_t kTaskPaused = 3;
constexpr uint32_t kTaskCompleted = 4;

// These stay source texts: QT_TRANSLATE_NOOP only marks them for translation, and SetTaskState
// passes them through FileShareText when a row shows them.
constexpr char kInitializing[] = QT_TRANSLATE_NOOP("QObject", "Initializing");
// Shown for an upload that is not running, both before its first start and after a pause.
constexpr char kStopUploading[] =
    QT_TRANSLATE_NOOP("QObject", "Stop uploading");
constexpr char kUploading[] = QT_TRANSLATE_NOOP("QObject", "Uploading");
constexpr char kUploadCompleted[] =
    QT_TRANSLATE_NOOP("QObject", "Upload completed");
constexpr char kDownloading[] = QT_TRANSLATE_NOOP("QObject", "Downloading");
constexpr char kStopDownloading[] =
    QT_TRANSLATE_NOOP("QObject", "Stop downloading");
constexpr char kVerifyFile[] = QT_TRANSLATE_NOOP("QObject", "Verify file");
constexpr char kDownloadCompleted[] =
    QT_TRANSLATE_NOOP("QObject", "Download completed");
constexpr char kSavingFailed[] = QT_TRANSLATE_NOOP("QObject", "Saving failed");
// The data server's answer for a file it does not hold (yet).
constexpr int32_t kFileNotStored = -2501;

// While null, OpenLocal uses QDesktopServices. The pointer is shared by all lists, so a
// replacement stays in force until it is set back to null.
ConfFileShareTaskList::LocalOpener g_local_opener = nullptr;

// False, with the failure's toast, for a non-zero result.
bool Succeeded(int32_t result, const char* failure_format) {
  if (result == 0)
    return true;
  ShowFileShareFailure(failure_format, result);
  return false;
}

// Tells the room the upload's new state.
void ReportUploadState(FileShare* file_share, FileShare::TaskId task_id) {
  // The task is read afresh, so that the room gets the state after the start or pause and not the
  // copy the caller checked beforehand.
  const std::unique_ptr<QFileStore> now = file_share->GetUploadTask(task_id);
  Business* business = EngineBusiness();
  if (now && business)
    business->UpdateFileShare(*now);
}

// Opens the file or folder with the desktop's program for it; a desktop
// without one (no launcher) is told to the user with the folder to look in.
void OpenLocal(const base::FilePath& path, QWidget* parent) {
  // A finished download can carry an empty path, when no remembered download was found for it;
  // there is nothing to open then.
  if (path.empty())
    return;
  const QUrl url =
      QUrl::fromLocalFile(QString::fromStdString(path.AsUTF8Unsafe()));
  const bool opened =
      g_local_opener ? g_local_opener(url) : QDesktopServices::openUrl(url);
  if (opened)
    return;
  // A folder is named as it is, a file by its parent: for "/home/u/a.pdf" the message says
  // "/home/u".
  const base::FilePath folder =
      base::DirectoryExists(path) ? path : path.DirName();
  MessageBoxWidget::Information(
      parent, FileShareText(QT_TRANSLATE_NOOP("QObject", "Prompt")),
      FileShareText(
          QT_TRANSLATE_NOOP("QObject",
                            "No program on this desktop opens it. It is in the "
                            "folder %1"))
          .arg(QString::fromStdString(folder.AsUTF8Unsafe())),
      QString(), false);
}

}  // namespace

ConfFileShareTaskList::ConfFileShareTaskList(QWidget* parent)
    : QTableWidget(parent) {
  RegisterFileShareRowRecords();
  InitUI();
  // The list signs up as an observer last, so that no callback reaches the table before InitUI has
  // run. A missing wrapper is skipped, and its events then do not arrive.
  ConfDataCenter* center = DataCenter();
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  if (ConfFileShareWrapper* file_share = center->file_share_wrapper())
    file_share->AddObserver(this);
}

// static
void ConfFileShareTaskList::SetLocalOpenerForTesting(LocalOpener opener) {
  g_local_opener = opener;
}

ConfFileShareTaskList::~ConfFileShareTaskList() {
  // The data center may be gone before the list is. If it still exists, both wrappers have to
  // forget this object, or they would go on calling a deleted list.
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
    if (ConfFileShareWrapper* file_share = center->file_share_wrapper())
      file_share->RemoveObserver(this);
  }
}

void ConfFileShareTaskList::InitUI() {
  SetUpFileShareTable(this, QAbstractItemView::SingleSelection, kTaskRowHeight);
  setHorizontalHeaderLabels(
      {QString(), FileShareText(QT_TRANSLATE_NOOP("QObject", "File name")),
       FileShareText(QT_TRANSLATE_NOOP("QObject", "Time")),
       FileShareText(QT_TRANSLATE_NOOP("QObject", "Size")),
       FileShareText(QT_TRANSLATE_NOOP("QObject", "State")),
       FileShareText(QT_TRANSLATE_NOOP("QObject", "Operation"))});

  connect(this, &QTableWidget::itemDoubleClicked, this,
          [this](QTableWidgetItem* item) {
            if (item)
              OpenTaskFile(item->row());
          });
  // Without a control center the double click above still works, but requests to add, start,
  // pause, remove or open tasks are not heard.
  ConfControlCenter* control = DataCenter()->control_center();
  if (!control)
    return;
  // Passing `this` as the context ends each connection together with the list, so no lambda runs
  // on a deleted one.
  connect(control, &ConfControlCenter::sig_AddUploadFileTask, this,
          [this](base::FilePath path, std::vector<std::string> receivers) {
            AddUploadTask(path, receivers);
          });
  // The same shared file can sit in an upload row and a download row, and RemoveTasksOfFile
  // handles one direction per call.
  connect(control, &ConfControlCenter::sig_RemoveFileShare, this,
          [this](QFileStore file) {
            RemoveTasksOfFile(file, true);
            RemoveTasksOfFile(file, false);
          });
  connect(control, &ConfControlCenter::sig_StartFileShareTask, this,
          [this](FileShare::TaskId id, bool upload) { StartTask(id, upload); });
  connect(control, &ConfControlCenter::sig_PauseFileShareTask, this,
          [this](FileShare::TaskId id, bool upload) { PauseTask(id, upload); });
  connect(
      control, &ConfControlCenter::sig_RemoveFileShareTask, this,
      [this](FileShare::TaskId id, bool upload) { DeleteTask(id, upload); });
  connect(control, &ConfControlCenter::sig_OpenFileShareTask, this,
          [this](FileShare::TaskId id, bool upload) {
            OpenTaskFolder(id, upload);
          });
}

void ConfFileShareTaskList::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  const QSize size = event->size();
  // Only an invalid, negative size is turned away; a width or height of zero still scales the
  // columns.
  if (size.width() < 0 || size.height() < 0)
    return;
  // The event tells the viewport's size; the columns follow the table's.
  ScaleFileShareColumns(this, width());
}

// ---- rows ----

tag_TaskFile ConfFileShareTaskList::RowTask(int row) const {
  // The result is a copy, so a change to it reaches the table only through SetRowTask. A row
  // without a record gives a default task.
  const QTableWidgetItem* record = item(row, kRecordColumn);
  return record ? record->data(Qt::UserRole).value<tag_TaskFile>()
                : tag_TaskFile();
}

void ConfFileShareTaskList::SetRowTask(int row, const tag_TaskFile& task) {
  if (QTableWidgetItem* record = item(row, kRecordColumn))
    record->setData(Qt::UserRole, QVariant::fromValue(task));
}

// Id and direction are matched together, which keeps an upload and a download with the same number
// apart. Row numbers shift whenever a row above is removed, so callbacks search anew each time and
// must expect -1 for a task whose row is gone.
int ConfFileShareTaskList::FindTaskRow(FileShare::TaskId task_id,
                                       bool is_upload) const {
  for (int row = 0; row < rowCount(); ++row) {
    const tag_TaskFile task = RowTask(row);
    if (task.task_id == task_id && task.is_upload == is_upload)
      return row;
  }
  return -1;
}

// Serves the room's answers, which name a file and not a task id. The first matching upload row
// wins; download rows of the same file are passed over.
int ConfFileShareTaskList::FindUploadRowByFile(const QFileStore& file) const {
  for (int row = 0; row < rowCount(); ++row) {
    const tag_TaskFile task = RowTask(row);
    if (task.is_upload && IsSameSharedFile(task.file, file))
      return row;
  }
  return -1;
}

// Null for a row out of range as well as for a cell without this widget, so callers test the
// result before using it.
FileProgressWidget* ConfFileShareTaskList::ProgressOf(int row) const {
  return dynamic_cast<FileProgressWidget*>(cellWidget(row, kSizeColumn));
}

TaskOperationWidget* ConfFileShareTaskList::OperationOf(int row) const {
  return dynamic_cast<TaskOperationWidget*>(cellWidget(row, kOperationColumn));
}

int ConfFileShareTaskList::AddTaskRow(FileShare::TaskId task_id,
                                      const QFileStore& file,
                                      bool is_upload) {
  // The count before the insertion is the index of the new last row: with three rows present, the
  // new one is row 3.
  const int row = rowCount();
  insertRow(row);
  tag_TaskFile task;
  task.is_upload = is_upload;
  task.task_id = task_id;
  task.file = file;
  // The table takes ownership of the items and cell widgets set here, and removeRow deletes them
  // with the row.
  auto* record = new QTableWidgetItem;
  record->setData(Qt::UserRole, QVariant::fromValue(task));
  setItem(row, kRecordColumn, record);
  setItem(row, kNameColumn,
          new QTableWidgetItem(LastNameComponent(file.Get().filename())));
  // An upload shows the share time from its record; a download shows the local time at which its
  // row was made.
  setItem(row, kTimeColumn,
          CentredTableItem(is_upload ? ShareTimeText(file.Get().share_time())
                                     : LocalTimeText(base::Time::Now())));
  setItem(row, kSizeColumn, new QTableWidgetItem);
  auto* progress = new FileProgressWidget;
  progress->setMinimumWidth(kProgressMinimumWidth);
  progress->size_label()->setText(
      FormatFileSize(static_cast<int64_t>(file.Get().file_size())));
  setCellWidget(row, kSizeColumn, progress);
  setItem(row, kStateColumn, CentredTableItem());
  setItem(row, kOperationColumn, new QTableWidgetItem);
  // The buttons are given the task's id and direction and not the row number, which would go stale
  // as soon as a row above is removed.
  setCellWidget(row, kOperationColumn,
                new TaskOperationWidget(task_id, is_upload));
  return row;
}

// Text and button mode are chosen separately, since they need not agree: a download that could not
// be renamed shows "Saving failed" with the buttons of a completed task.
void ConfFileShareTaskList::SetTaskState(int row, const char* text, int mode) {
  if (QTableWidgetItem* state = item(row, kStateColumn))
    state->setText(FileShareText(text));
  if (TaskOperationWidget* operations = OperationOf(row))
    operations->SetState(mode);
}

void ConfFileShareTaskList::UpdateProgress(FileShare::TaskId task_id,
                                           bool is_upload,
                                           int64_t done,
                                           int64_t total) {
  // A report can arrive after its row has been removed; it then finds no row and is dropped.
  const int row = FindTaskRow(task_id, is_upload);
  if (row < 0)
    return;
  if (FileProgressWidget* progress = ProgressOf(row))
    progress->SetProgress64(done, total);
}

// ---- bulk operations ----

void ConfFileShareTaskList::StartAllTasks() {
  // The count taken here keeps the loop off rows added while tasks are being started, and the
  // fresh rowCount() in the condition keeps it off rows that have vanished meanwhile.
  const int rows = rowCount();
  for (int row = 0; row < rows && row < rowCount(); ++row) {
    const tag_TaskFile task = RowTask(row);
    if (!task.finished)
      StartTask(task.task_id, task.is_upload);
  }
}

void ConfFileShareTaskList::PauseAllTasks() {
  const int rows = rowCount();
  for (int row = 0; row < rows && row < rowCount(); ++row) {
    const tag_TaskFile task = RowTask(row);
    // PauseTask itself passes over uploads that are not running. A download goes to the module
    // whatever its state, and a refusal shows a toast.
    if (!task.finished)
      PauseTask(task.task_id, task.is_upload);
  }
}

void ConfFileShareTaskList::CleanupCompletedTasks() {
  // Runs from the bottom because removeRow moves the later rows up. Going forward, removing row 1
  // would bring the old row 2 to index 1 and the loop would step past it.
  for (int row = rowCount() - 1; row >= 0; --row) {
    if (RowTask(row).finished)
      removeRow(row);
  }
}

// ---- uploads ----

void ConfFileShareTaskList::AddUploadTask(
    const base::FilePath& path,
    const std::vector<std::string>& receivers) {
  FileShare* file_share = EngineFileShare();
  if (!file_share)
    return;
  QFileStore request;
  request.Mutable()->set_filename(path.AsUTF8Unsafe());
  const FileShare::TaskId id = file_share->AddUploadTask(request);
  // A refused task (id -1) and one that cannot be read back are treated alike: the user gets the
  // toast and no row is added.
  const std::unique_ptr<QFileStore> info =
      id == -1 ? nullptr : file_share->GetUploadTask(id);
  if (!info) {
    ShowFileShareToast(FileShareText(
        QT_TRANSLATE_NOOP("QObject", "The file already exists.")));
    return;
  }
  const int row = AddTaskRow(id, *info, true);
  // The row appears at once, while the file is still being verified. The upload is offered to the
  // room only when OnAddUploadTask reports success.
  SetTaskState(row, kInitializing, TaskOperationWidget::kVerifying);
  // The receivers are parked under the task id because OnAddUploadTask does not carry them. It
  // fetches them from there, and they are dropped once the room has accepted the file.
  FileShareTasks()->SetFileShareReceivers(id, receivers);
}

void ConfFileShareTaskList::OnUploadVerifyProgress(FileShare::TaskId task_id,
                                                   int64_t done,
                                                   int64_t total) {
  UpdateProgress(task_id, true, done, total);
}

void ConfFileShareTaskList::OnUploadProgress(FileShare::TaskId task_id,
                                             int64_t sent,
                                             int64_t total) {
  UpdateProgress(task_id, true, sent, total);
}

void ConfFileShareTaskList::OnAddUploadTask(FileShare::TaskId task_id,
                                            const QFileStore& file,
                                            int32_t error) {
  if (error != 0) {
    ShowFileShareFailure(
        QT_TRANSLATE_NOOP("QObject",
                          "Add upload task failure! %1(Error code %2)"),
        error);
    // Takes the module's task away together with the row that AddUploadTask had already shown.
    RemoveTask(task_id, true);
    return;
  }
  // Normally AddUploadTask has made the row already; a task that arrives without one gets its row
  // here.
  int row = FindTaskRow(task_id, true);
  if (row < 0)
    row = AddTaskRow(task_id, file, true);
  // The module's record replaces the copy taken in AddUploadTask. This matters later, because the
  // room's answer is matched to the row by comparing file records.
  tag_TaskFile task = RowTask(row);
  task.file = file;
  SetRowTask(row, task);
  Business* business = EngineBusiness();
  // A missing business object counts as a failure (-1), so the task is removed below and does not
  // wait for an answer that cannot come.
  const int32_t result =
      business ? business->AddFileShare(
                     file, FileShareTasks()->GetFileShareReceivers(task_id))
               : -1;
  if (result != 0) {
    ShowFileShareFailure(
        QT_TRANSLATE_NOOP("QObject",
                          "Apply add upload task failure! %1(Error code %2)"),
        result);
    RemoveTask(task_id, true);
  }
}

void ConfFileShareTaskList::OnApplyAddUploadTaskResult(
    int32_t result,
    const QFileStore& file,
    const std::vector<std::string>& /*receivers*/) {
  if (result != 0) {
    ShowFileShareFailure(
        QT_TRANSLATE_NOOP("QObject",
                          "Apply add upload task failure! %1(Error code %2)"),
        result);
    // The answer has no task id, so the rejected upload is looked up by its file.
    RemoveTasksOfFile(file, true);
    return;
  }
  const int row = FindUploadRowByFile(file);
  // The row may have been removed while the room was deciding; then nothing is left to start.
  if (row < 0)
    return;
  const tag_TaskFile task = RowTask(row);
  // Acceptance alone sends no data. The upload rests as stopped until the setting below, the user
  // or another participant's download request starts it.
  SetTaskState(row, kStopUploading, TaskOperationWidget::kStopped);
  FileShareTasks()->RemoveFileShareReceivers(task.task_id);
  if (DataCenter()->settings()->file_share.auto_upload)
    DataCenter()->control_center()->StartFileShareTask(task.task_id, true);
}

void ConfFileShareTaskList::OnDownloadApplied(const QFileStore& file) {
  // Only the sharer holds the upload, so a download request for someone else's file needs no
  // action here.
  if (!DataCenter()->IsSelfAccount(file.Get().sharer()))
    return;
  const int row = FindUploadRowByFile(file);
  FileShare* file_share = EngineFileShare();
  if (row < 0 || !file_share)
    return;
  const tag_TaskFile task = RowTask(row);
  const std::unique_ptr<QFileStore> info =
      file_share->GetUploadTask(task.task_id);
  if (!info)
    return;
  const uint32_t state = info->Get().upload_state();
  // A running upload needs no start and a completed one has nothing left to send. A stopped or
  // paused one is started even if auto_upload is off, as somebody is now waiting for the file.
  if (state != kTaskRunning && state != kTaskCompleted)
    DataCenter()->control_center()->StartFileShareTask(task.task_id, true);
}

void ConfFileShareTaskList::OnUploadCompleted(FileShare::TaskId task_id) {
  FileShare* file_share = EngineFileShare();
  const std::unique_ptr<QFileStore> info =
      file_share ? file_share->GetUploadTask(task_id) : nullptr;
  if (!info)
    return;
  const int row = FindTaskRow(task_id, true);
  if (row < 0)
    return;
  SetTaskState(row, kUploadCompleted, TaskOperationWidget::kCompleted);
  tag_TaskFile task = RowTask(row);
  // From here on the bulk start and pause skip the row and RemoveTask leaves it alone, while
  // CleanupCompletedTasks may take it away.
  task.finished = true;
  task.file = *info;
  // The upload was added with its full local path as the filename, and that is what opening the
  // file or its folder needs.
  task.path = base::FilePath::FromUTF8Unsafe(info->Get().filename());
  SetRowTask(row, task);
  if (Business* business = EngineBusiness())
    business->UpdateFileShare(*info);
}

// ---- start and pause ----

void ConfFileShareTaskList::StartTask(FileShare::TaskId task_id,
                                      bool is_upload) {
  FileShare* file_share = EngineFileShare();
  if (!file_share)
    return;
  if (is_upload) {
    // The module's own state decides, not the text in the row, which may lag behind it.
    const std::unique_ptr<QFileStore> info = file_share->GetUploadTask(task_id);
    if (!info)
      return;
    const uint32_t state = info->Get().upload_state();
    // A running or completed upload ends here silently, so starting it twice does no harm and
    // shows no error.
    if (state != kTaskStopped && state != kTaskPaused)
      return;
    // The module has separate calls for the two cases: state 1 (stopped) goes to StartUploadTask,
    // state 3 (paused) to ContinueUploadTask.
    if (!Succeeded(state == kTaskStopped
                       ? file_share->StartUploadTask(task_id)
                       : file_share->ContinueUploadTask(task_id),
                   QT_TRANSLATE_NOOP(
                       "QObject",
                       "Start upload file task failure! %1(Error code %2)"))) {
      return;
    }
    // Only uploads are reported, because the room's record describes the sharer's progress and not
    // that of each downloader.
    ReportUploadState(file_share, task_id);
  } else if (!Succeeded(file_share->ContinueDownloadTask(task_id),
                        QT_TRANSLATE_NOOP("QObject",
                                          "Start download file task failure! "
                                          "%1(Error code %2)"))) {
    // A download's state is not read beforehand; the module's result alone decides, and on a
    // refusal the row keeps what it showed.
    return;
  }
  // Reached only after the module has agreed, so the row does not show a running task that failed
  // to start.
  const int row = FindTaskRow(task_id, is_upload);
  if (row >= 0) {
    SetTaskState(row, is_upload ? kUploading : kDownloading,
                 TaskOperationWidget::kRunning);
  }
}

void ConfFileShareTaskList::PauseTask(FileShare::TaskId task_id,
                                      bool is_upload) {
  FileShare* file_share = EngineFileShare();
  if (!file_share)
    return;
  if (is_upload) {
    const std::unique_ptr<QFileStore> info = file_share->GetUploadTask(task_id);
    // Only a running upload can be paused. A second pause, or one for a task the module no longer
    // knows, is ignored without a toast.
    if (!info || info->Get().upload_state() != kTaskRunning)
      return;
    if (!Succeeded(file_share->PauseUploadTask(task_id),
                   QT_TRANSLATE_NOOP(
                       "QObject",
                       "Pause upload file task failure! %1(Error code %2)"))) {
      return;
    }
    ReportUploadState(file_share, task_id);
  } else if (!Succeeded(file_share->PauseDownloadTask(task_id),
                        QT_TRANSLATE_NOOP("QObject",
                                          "Pause download file task failure! "
                                          "%1(Error code %2)"))) {
    return;
  }
  // A paused task looks the same as one that was never started; the difference lives in the
  // module's state, which StartTask reads.
  const int row = FindTaskRow(task_id, is_upload);
  if (row >= 0) {
    SetTaskState(row, is_upload ? kStopUploading : kStopDownloading,
                 TaskOperationWidget::kStopped);
  }
}

// ---- downloads ----

void ConfFileShareTaskList::OnApplyDownloadResult(
    int32_t result,
    const QFileStore& file,
    const std::string& save_path,
    const std::string& /*account*/) {
  if (result != 0) {
    ShowFileShareFailure(
        QT_TRANSLATE_NOOP("QObject",
                          "Apply download file failure! %1(Error code %2)"),
        result);
    return;
  }
  const base::FilePath save = base::FilePath::FromUTF8Unsafe(save_path);
  // The save path comes back with the answer, so it has to match a download applied for here
  // before anything is written to it.
  if (!FileShareTasks()->TakeAppliedDownload(file, save)) {
    BRIVANTEL_LOG(LOG_WARNING) << "A download answer for a file or a path "
                                  "not applied for is dropped.";
    return;
  }
  FileShare* file_share = EngineFileShare();
  if (!file_share)
    return;
  // Data is written under a working name, and the chosen name is given only on completion, so an
  // unfinished file does not pass for a finished one.
  const base::FilePath working = DownloadWorkingPath(save);
  // The remembered download's own partial file goes on from what it holds;
  // anything else must be made new (the module refuses a file in the way).
  const FileShareDownloadTask* remembered =
      FileShareTasks()->FindDownloadTask(file);
  // All three conditions are needed. If the user now picks another folder, the remembered path
  // differs from `working` and a new download begins; the same happens if the partial file was
  // deleted or a directory lies at its path.
  const bool partial = remembered && remembered->path == working &&
                       base::PathExists(working) &&
                       !base::DirectoryExists(working);
  const FileShare::TaskId id =
      partial ? file_share->AddPartialDownloadTask(file, working.AsUTF8Unsafe())
              : file_share->AddDownloadTask(file, 0, working.AsUTF8Unsafe());
  if (id == -1) {
    ShowFileShareToast(FileShareText(
        QT_TRANSLATE_NOOP("QObject", "Download task already exists.")));
    return;
  }
  const int row = AddTaskRow(id, file, false);
  // AddTaskRow named the row after the shared file, but the user may have chosen another name:
  // "report.pdf" saved as "june.pdf" is shown as "june.pdf".
  item(row, kNameColumn)->setText(LastNameComponent(save.AsUTF8Unsafe()));
  SetTaskState(row, kDownloading, TaskOperationWidget::kRunning);
  // Recorded only once the module has taken the task. A later download of this file can then
  // resume the partial file, and OnDownloadCompleted learns which file to rename.
  FileShareTasks()->SetDownloadTask(file, working);
}

void ConfFileShareTaskList::OnDownloadProgress(FileShare::TaskId task_id,
                                               int64_t received,
                                               int64_t total) {
  UpdateProgress(task_id, false, received, total);
}

void ConfFileShareTaskList::OnDownloadVerifyProgress(FileShare::TaskId task_id,
                                                     uint32_t done,
                                                     uint32_t total) {
  UpdateProgress(task_id, false, done, total);
  // Every report moves the bar, but the state text changes only with the last one: 3 of 10 leaves
  // it alone, 10 of 10 sets "Verify file".
  if (done != total)
    return;
  const int row = FindTaskRow(task_id, false);
  if (row >= 0)
    SetTaskState(row, kVerifyFile, TaskOperationWidget::kVerifying);
}

void ConfFileShareTaskList::OnDownloadCompleted(FileShare::TaskId task_id,
                                                int32_t error) {
  FileShare* file_share = EngineFileShare();
  if (!file_share)
    return;
  // Must come before the removal in the next statement, after which the module has no task left to
  // describe. The removal itself is done for success and failure alike.
  const std::unique_ptr<QFileStore> info = file_share->GetDownloadTask(task_id);
  file_share->RemoveDownloadTask(task_id);
  const int row = FindTaskRow(task_id, false);
  if (error != 0) {
    // A file its sharer has not finished uploading is not on the server
    // yet: that, not a missing task, is what the user needs to hear.
    const bool uploading =
        error == kFileNotStored && row >= 0 &&
        RowTask(row).file.Get().upload_state() != kTaskCompleted;
    if (uploading) {
      ShowFileShareToast(FileShareText(QT_TRANSLATE_NOOP(
          "QObject",
          "The file is still being uploaded. Download it again once its "
          "upload is complete.")));
    } else {
      ShowFileShareFailure(
          QT_TRANSLATE_NOOP("QObject",
                            "Download file failure! %1(Error code %2)"),
          error);
    }
    RemoveTask(task_id, false);
    return;
  }
  // Without a row or a record the rename is not attempted, and the remembered download keeps its
  // entry.
  if (row < 0 || !info)
    return;
  tag_TaskFile task = RowTask(row);
  const FileShareDownloadTask* remembered =
      FileShareTasks()->FindDownloadTask(task.file);
  // Empty stands for failure from here on, either because the download is not remembered or
  // because the file could not be moved.
  const base::FilePath final_path =
      remembered ? MoveDownloadedFile(remembered->path) : base::FilePath();
  // Reported whether or not the rename worked, since the transfer itself succeeded.
  if (Business* business = EngineBusiness())
    business->CompleteFileShareDownload(task.file);
  if (!final_path.empty()) {
    item(row, kNameColumn)
        ->setText(LastNameComponent(final_path.AsUTF8Unsafe()));
    SetTaskState(row, kDownloadCompleted, TaskOperationWidget::kCompleted);
  } else {
    // The bytes are all there but not under their name: say so, and let
    // "Open" show the working file where it lies.
    SetTaskState(row, kSavingFailed, TaskOperationWidget::kCompleted);
    const base::FilePath kept =
        remembered ? remembered->path : base::FilePath();
    ShowFileShareToast(
        FileShareText(QT_TRANSLATE_NOOP(
                          "QObject",
                          "The downloaded file could not be given its name. "
                          "It is kept as %1"))
            .arg(QString::fromStdString(kept.AsUTF8Unsafe())));
  }
  // Keeps the record under which SetDownloadTask stored the entry. The next lines overwrite
  // task.file with the module's version, while the removal at the end should name the original.
  const QFileStore file = task.file;
  task.finished = true;
  task.file = *info;
  // After a failed rename the row points to the working file, so its folder can still be opened.
  // `remembered` is read here for the last time, before its entry may be removed below.
  task.path = final_path.empty() && remembered ? remembered->path : final_path;
  SetRowTask(row, task);
  // A working file that could not be given its name stays remembered, so
  // that nothing downloaded is deleted with the entry.
  if (!final_path.empty())
    FileShareTasks()->RemoveDownloadTask(file);
}

// ---- removal ----

void ConfFileShareTaskList::DeleteTask(FileShare::TaskId task_id,
                                       bool is_upload) {
  const int row = FindTaskRow(task_id, is_upload);
  if (is_upload && row >= 0) {
    const tag_TaskFile task = RowTask(row);
    // An unfinished upload whose record has an md5 value is withdrawn as a shared file through the
    // control center. The row stays for now; sig_RemoveFileShare leads to RemoveTasksOfFile, which
    // removes it.
    if (!task.finished && !task.file.Get().md5_value().empty()) {
      DataCenter()->control_center()->RemoveFileShare(task.file, true);
      return;
    }
  }
  // Handles downloads and uploads without an md5 value. A finished task also ends up here, and
  // RemoveTask leaves it as it is.
  RemoveTask(task_id, is_upload);
}

void ConfFileShareTaskList::RemoveTask(FileShare::TaskId task_id,
                                       bool is_upload) {
  const int row = FindTaskRow(task_id, is_upload);
  if (row < 0)
    return;
  const tag_TaskFile task = RowTask(row);
  // Finished rows stay until CleanupCompletedTasks, or until RemoveTasksOfFile is called for a
  // finished upload's file.
  if (task.finished)
    return;
  // The row goes even when the engine is no longer there; only the module's part is skipped then.
  if (FileShare* file_share = EngineFileShare()) {
    if (is_upload)
      file_share->RemoveUploadTask(task_id);
    else
      file_share->RemoveDownloadTask(task_id);
  }
  if (!is_upload)
    FileShareTasks()->RemoveDownloadTask(task.file);
  removeRow(row);
}

void ConfFileShareTaskList::RemoveTasksOfFile(const QFileStore& file,
                                              bool is_upload) {
  FileShare* file_share = EngineFileShare();
  // Indices are gathered first and the rows removed afterwards, so the table does not shift under
  // the loop.
  std::vector<int> rows;
  for (int row = 0; row < rowCount(); ++row) {
    const tag_TaskFile task = RowTask(row);
    if (task.is_upload != is_upload || !IsSameSharedFile(task.file, file))
      continue;
    // A finished download outlives the share: its file is on the local disk and can still be
    // opened from the row.
    if (task.finished && !is_upload)
      continue;
    if (file_share && task.task_id != -1) {
      // An upload that has finished is reset in the module, an unfinished one removed. Either way
      // its row goes.
      if (is_upload && task.finished)
        file_share->ResetUploadTask(task.task_id);
      else if (is_upload)
        file_share->RemoveUploadTask(task.task_id);
      else
        file_share->RemoveDownloadTask(task.task_id);
    }
    if (!is_upload)
      FileShareTasks()->RemoveDownloadTask(file);
    rows.push_back(row);
  }
  // Highest index first: with rows 1 and 3, removing 3 leaves 1 valid, whereas removing 1 first
  // would turn 3 into 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    removeRow(*it);
}

// ---- open ----

void ConfFileShareTaskList::OpenTaskFolder(FileShare::TaskId task_id,
                                           bool is_upload) {
  const int row = FindTaskRow(task_id, is_upload);
  if (row < 0)
    return;
  const tag_TaskFile task = RowTask(row);
  // Before completion the row has no path yet, so asking for the folder of an unfinished task does
  // nothing.
  if (task.finished && !task.path.empty())
    OpenLocal(task.path.DirName(), this);
}

void ConfFileShareTaskList::OpenTaskFile(int row) {
  if (row < 0 || row >= rowCount())
    return;
  const tag_TaskFile task = RowTask(row);
  // A double click on an unfinished task is ignored, so a half-written download is not opened from
  // here.
  if (task.finished)
    OpenLocal(task.path, this);
}

}  // namespace conf
