// The file-share client module: the engine's data module of channel kind 4.
// It keeps the participant's upload and download tasks of shared files,
// registers them with the room's file store, carries the download
// protocol's packets of each task in messages 1162 (uploads: the store
// pulls the file from the task's own download server) and 1167 (downloads:
// the task's download client pulls from the store), and reports to the
// user interface through the seven callbacks of FileShareCallbacks.
// Announcing a shared file to the room is the business module's work.
//
// The channel is opened only while a task exists: the first task added to
// two empty lists enables the connection, removing the last running one
// disables it. When the channel logs in again after a loss, uploads in
// state 2 or 3 register anew and get their store server back, and
// downloads in state 0, 2 or 3 register anew; a running or paused one
// resumes from the bytes on its disk.
//
// The engine's facade (engine_interfaces.h) reaches the module through
// FileShare, which differs from the module's own operations; each facade
// operation maps onto one of them:
//   FileShare facade                 module operation
//   Release()                        nothing (the engine releases itself)
//   SetCallbacks(table)              the table, copied
//   AddUploadTask(record)            AddUploadTask(record.filename)
//   RemoveUploadTask(id)             RemoveUploadTask(id)
//   StartUploadTask(id)              StartUploadTask(id)
//   PauseUploadTask(id)              PauseUploadTask(id)
//   ContinueUploadTask(id)           ResumeUploadTask(id)
//   ResetUploadTask(id)              StopUploadTask(id)
//   AddDownloadTask(record, _, path) AddDownloadTask(record, path, kNew):
//                                    `path` is the save file the user
//                                    chose, made by the download
//   PauseDownloadTask(id)            PauseDownloadTask(id)
//   ContinueDownloadTask(id)         ResumeDownloadTask(id)
//   RemoveDownloadTask(id)           RemoveDownloadTask(id)
//   GetUploadTask(id)                a copy of the task's record, or null
//   GetUploadTaskState(id)           the record's state, or -1
//   GetDownloadTask(id)              as GetUploadTask for downloads
//   GetDownloadTaskState(id)         as GetUploadTaskState for downloads
//   FindUploadTask(record)           FindUploadTask(record)
//   FindDownloadTask(record)         FindDownloadTask(record)
//   AddPartialDownloadTask(record,   AddDownloadTask(record, path,
//                          path)       kOwnPartial)
//
// Threads: the facade's callers (the user-interface thread); the module's
// network thread (channel events, received messages, the one-second tick
// with the stall check, the download engines' work); the user-interface
// thread again for the posted handlers, which raise the callbacks after the
// module lock is released and do nothing once the module is gone; the MD5
// threads of the two task lists, which only post. One lock guards every
// task; messages and connection changes made under it go out after it is
// released, so a channel event raised inside a send never finds the lock
// taken.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_MODULE_IMPL_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_MODULE_IMPL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "meeting/conference/client/fileshare/conf_download_task_manager.h"
#include "meeting/conference/client/fileshare/conf_upload_task_manager.h"
#include "meeting/conference/client/fileshare/file_share_task_types.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/data_module/data_module.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/file_share_callbacks.h"

namespace conf {

class FileShareModuleImpl : public DataModule, public FileShare {
 public:
  struct Options {
    // The pause between two MD5 steps of a task list.
    base::TimeDelta md5_step_pause = Md5Worker::kDefaultStepPause;
    // A running download that receives nothing for this long ends with
    // -2000.
    base::TimeDelta stall_limit = ConfDownloadTaskManager::kDefaultStallLimit;
    // Default: the real monotonic clock. Not owned; outlives the module.
    const base::TickClock* clock = nullptr;
  };

  // On the user-interface thread, which must have a task runner.
  FileShareModuleImpl(ConfSharedDataInterface* shared_data, Options options);
  explicit FileShareModuleImpl(ConfSharedDataInterface* shared_data);
  ~FileShareModuleImpl() override;

  // ---- the module's own operations (see the table above) ----
  // A new upload of the local file at `path` (UTF-8), hashed at once; it
  // registers with the store when started. -1 when none was made (the
  // path is uploaded already, missing or not mappable).
  TaskId AddUploadTask(const std::string& path);
  // 3 to 2; -2507, -2509.
  int32_t ResumeUploadTask(TaskId id);
  // 2, 3 or 4 to 1; -2000 when there is no such upload, -2509.
  int32_t StopUploadTask(TaskId id);
  // A new download of `record` into the file `save_path` (UTF-8). With
  // kOwnPartial the file there is the client's own partial download and the
  // transfer goes on from what it holds; with kNew the download makes the
  // file and refuses one in the way (-2510 when it starts). -1 when none
  // was made (the same shared file is downloaded already).
  TaskId AddDownloadTask(const QFileStore& record,
                         const std::string& save_path,
                         SaveFileOrigin origin = SaveFileOrigin::kNew);
  // 3 to 2, asking for the rest; -2501, -2505 or the client's code.
  int32_t ResumeDownloadTask(TaskId id);
  // The first download of the record's shared file, or -1 (also the
  // facade's operation).
  TaskId FindDownloadTask(const QFileStore& record) override;

  // ---- FileShare, mapped as the table above ----
  int32_t Release() override;
  int32_t SetCallbacks(const FileShareCallbacks& callbacks) override;
  int32_t AddUploadTask(const QFileStore& task) override;
  int32_t RemoveUploadTask(TaskId id) override;
  int32_t StartUploadTask(TaskId id) override;
  int32_t PauseUploadTask(TaskId id) override;
  int32_t ContinueUploadTask(TaskId id) override;
  int32_t ResetUploadTask(TaskId id) override;
  int32_t AddDownloadTask(const QFileStore& task,
                          int32_t value,
                          const std::string& save_path) override;
  int32_t PauseDownloadTask(TaskId id) override;
  int32_t ContinueDownloadTask(TaskId id) override;
  int32_t RemoveDownloadTask(TaskId id) override;
  std::unique_ptr<QFileStore> GetUploadTask(TaskId id) override;
  int32_t GetUploadTaskState(TaskId id) override;
  std::unique_ptr<QFileStore> GetDownloadTask(TaskId id) override;
  int32_t GetDownloadTaskState(TaskId id) override;
  int32_t FindUploadTask(const QFileStore& file) override;
  int32_t AddPartialDownloadTask(const QFileStore& task,
                                 const std::string& save_path) override;

  // ---- DataModule ----
  void OnModuleStartwork() override;
  void OnModuleStopwork() override;
  void OnHandlerTimer(const base::TimeDelta& interval,
                      uint32_t tick_count) override;
  std::unique_ptr<DataModuleAioHandler> CreateAioHandler() override;

  // ---- DataModuleAioHandler::Observer (network thread) ----
  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;
  void OnChannelSendCompleted(int32_t index, int32_t queued) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;

  // For tests, under the lock.
  bool connected_for_testing();
  size_t upload_count_for_testing();
  size_t download_count_for_testing();

 private:
  // Holds the module lock; what was queued under it goes out after release.
  class Locked;

  base::TimeTicks Now() const;
  std::string OwnAccount() const;
  scoped_refptr<base::SingleThreadTaskRunner> UiRunner();
  bool NoTasks() const;  // under the lock

  // Under the lock; sent once the lock is released.
  void QueueTaskCommand(uint16_t command, const QFileStore& record);
  void QueueTaskData(uint16_t command,
                     const QFileStore& record,
                     const void* packet,
                     int length);
  void QueueEnableConnection(bool enable);

  // The callbacks' table, copied out of its own lock.
  FileShareCallbacks Callbacks();

  // The trampolines of the tasks' progress reports (MD5 steps, bytes
  // served, bytes received): called on any thread, each posts `handler`
  // with its values to `runner`.
  using ProgressHandler = void (FileShareModuleImpl::*)(TaskId,
                                                        int64_t,
                                                        int64_t);
  static FileShareProgressCallback Trampoline(
      ProgressHandler handler,
      base::WeakPtr<FileShareModuleImpl> module,
      scoped_refptr<base::SingleThreadTaskRunner> runner);

  // An upload's state change by the manager, with its message when done.
  using UploadChange = UploadTaskResult (ConfUploadTaskManager::*)(TaskId);
  int32_t ChangeUpload(UploadChange change, TaskId id, uint16_t command);
  // A task's record (a copy) and state, or null and -1.
  template <typename Manager>
  std::unique_ptr<QFileStore> RecordOf(const Manager& manager, TaskId id);
  template <typename Manager>
  int32_t StateOf(const Manager& manager, TaskId id);

  // Posted handlers (user-interface thread).
  void HandleUploadMd5Progress(TaskId id, int64_t done, int64_t total);
  void HandleUploadProgress(TaskId id, int64_t done, int64_t total);
  void HandleUploadCompleted(const QFileStore& record);
  void HandleDownloadProgress(TaskId id, int64_t received, int64_t total);
  void HandleDownloadMd5Progress(TaskId id, int64_t done, int64_t total);
  void HandleDownloadCompleted(TaskId id, int32_t error);
  void PostDownloadCompleted(TaskId id, int32_t error);

  // Receiving (network thread).
  void HandleRegUploadTaskRespond(const uint8_t* body, uint32_t length);
  void HandleCompleteUploadNotify(const uint8_t* body, uint32_t length);
  void HandleUploadTaskData(const uint8_t* body, uint32_t length);
  void HandleRegDownloadTaskRespond(const uint8_t* body, uint32_t length);
  void HandleDownloadTaskData(const uint8_t* body, uint32_t length);
  // A malformed body, at most once a second in the log.
  void WarnMalformed(uint16_t id);

  const Options options_;

  base::Lock callbacks_lock_;
  FileShareCallbacks callbacks_;  // guarded by callbacks_lock_

  base::Lock module_lock_;
  // Everything below is guarded by module_lock_.
  std::vector<base::OnceClosure> queued_;
  bool connected_ = false;
  ConfUploadTaskManager uploads_;
  ConfDownloadTaskManager downloads_;
  base::TimeTicks last_warning_;

  base::WeakPtrFactory<FileShareModuleImpl> weak_factory_{this};
  // Made with the module (the factory's first reference is not made on two
  // threads at once), copied into every posted handler.
  const base::WeakPtr<FileShareModuleImpl> weak_self_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_MODULE_IMPL_H_
