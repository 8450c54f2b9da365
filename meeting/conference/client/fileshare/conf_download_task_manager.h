// The download tasks of the file-share module in the order they were
// added: their ids, their transfers and the MD5 thread that verifies the
// received files. Every operation is called under the module's lock.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_DOWNLOAD_TASK_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_DOWNLOAD_TASK_MANAGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/ref_counted.h"
#include "base/time.h"
#include "meeting/conference/client/fileshare/conf_download_task.h"
#include "meeting/conference/client/fileshare/file_md5_job.h"
#include "meeting/conference/client/fileshare/file_share_task_types.h"
#include "meeting/conference/common/pb/file_store.pb.h"

namespace conf {

struct DownloadTaskResult {
  scoped_refptr<ConfDownloadTask> task;
  int32_t error = kFileShareOk;
};

class ConfDownloadTaskManager {
 public:
  // A running download that receives nothing for this long has failed.
  static constexpr base::TimeDelta kDefaultStallLimit =
      base::TimeDelta::FromSeconds(60);

  explicit ConfDownloadTaskManager(
      base::TimeDelta md5_step_pause = Md5Worker::kDefaultStepPause);
  ConfDownloadTaskManager(const ConfDownloadTaskManager&) = delete;
  ConfDownloadTaskManager& operator=(const ConfDownloadTaskManager&) = delete;
  ~ConfDownloadTaskManager();

  // -2502 when a download of the same shared file exists (whatever its save
  // path), -2000 when the task has no download client. |origin| says what
  // a file already at |save_path| may be.
  DownloadTaskResult AddTask(const QFileStore& record,
                             const base::FilePath& save_path,
                             SaveFileOrigin origin,
                             FileShareProgressCallback md5_progress,
                             FileShareProgressCallback receive_progress,
                             FileSharePacketSender packet_sender);
  // Stops and unlinks the task; -2501.
  DownloadTaskResult RemoveTask(FileShareTaskId id);
  int32_t PauseTask(FileShareTaskId id);
  int32_t ResumeTask(FileShareTaskId id, base::TimeTicks now);
  // The registration was accepted with |download_name|: the first task of
  // the record's file starts its transfer; -2501 or the start's error.
  DownloadTaskResult StartTask(const FileStore& record,
                               const std::string& download_name,
                               base::TimeTicks now);
  // Every byte is on disk: the transfer stops, the task goes to state 4 and
  // its file is verified on the MD5 thread; -2501, -2508 when the file
  // cannot be mapped.
  DownloadTaskResult DownloadComplete(FileShareTaskId id);
  // One verification step; the last ends the task in state 1 with 0 when
  // the MD5 matches the record's and -2000 when not. -2501.
  DownloadTaskResult OnCalcMd5Progress(FileShareTaskId id,
                                       int64_t done,
                                       int64_t total);
  // A packet of message 1167; only a running task writes data. A task whose
  // transfer the packet ended (a chunk out of place, a failed write) comes
  // back with the error; otherwise no task.
  DownloadTaskResult OnServerPacket(const FileStore& record,
                                    const void* bytes,
                                    int length,
                                    base::TimeTicks now);
  // Running tasks that received nothing for |limit| up to |now| are stopped
  // and come back with -2000.
  std::vector<DownloadTaskResult> CheckStalled(
      base::TimeTicks now,
      base::TimeDelta limit = kDefaultStallLimit);
  scoped_refptr<ConfDownloadTask> FindTask(FileShareTaskId id) const;
  scoped_refptr<ConfDownloadTask> FindTask(const FileStore& record) const;
  // The channel is lost: channels deleted and files closed, states kept.
  void ChannelLost();
  // Stop of work: verifications cancelled, the MD5 thread stopped, no
  // tasks.
  void StopAll();

  const std::vector<scoped_refptr<ConfDownloadTask>>& tasks() const {
    return tasks_;
  }
  bool md5_thread_running() const { return md5_.running(); }

 private:
  FileShareTaskId last_id_ = kNoFileShareTask;
  Md5Worker md5_;
  std::vector<scoped_refptr<ConfDownloadTask>> tasks_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_DOWNLOAD_TASK_MANAGER_H_
