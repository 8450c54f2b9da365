// The upload tasks of the file-share module in the order they were added:
// their ids, their state changes and the MD5 thread that hashes their
// files. Every operation is called under the module's lock; results are the
// task (when one is concerned) and a result code.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_UPLOAD_TASK_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_UPLOAD_TASK_MANAGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/time.h"
#include "meeting/conference/client/fileshare/conf_upload_task.h"
#include "meeting/conference/client/fileshare/file_md5_job.h"
#include "meeting/conference/client/fileshare/file_share_task_types.h"
#include "meeting/conference/common/pb/file_store.pb.h"

namespace conf {

struct UploadTaskResult {
  scoped_refptr<ConfUploadTask> task;
  int32_t error = kFileShareOk;
};

class ConfUploadTaskManager {
 public:
  explicit ConfUploadTaskManager(
      base::TimeDelta md5_step_pause = Md5Worker::kDefaultStepPause);
  ConfUploadTaskManager(const ConfUploadTaskManager&) = delete;
  ConfUploadTaskManager& operator=(const ConfUploadTaskManager&) = delete;
  ~ConfUploadTaskManager();

  // Makes a task for |path| and starts hashing it: -2506 when an upload of
  // that path exists, -2508 when the path is missing or cannot be mapped
  // (the id is used up all the same).
  UploadTaskResult AddTask(const std::string& sharer,
                           const std::string& path,
                           FileShareProgressCallback md5_progress,
                           FileShareProgressCallback send_progress,
                           FileSharePacketSender packet_sender);
  // -2507 when there is no such task; a running hash is cancelled.
  UploadTaskResult RemoveTask(FileShareTaskId id);
  // 1 or 4 to 2 with a store server; -2507, -2509.
  UploadTaskResult StartTask(FileShareTaskId id);
  // 2 to 3; -2507, -2509.
  UploadTaskResult PauseTask(FileShareTaskId id);
  // 3 to 2; -2507, -2509.
  UploadTaskResult ResumeTask(FileShareTaskId id);
  // 2, 3 or 4 to 1, the store server gone; -2509. No task and no error of
  // its own when there is no such id.
  UploadTaskResult StopTask(FileShareTaskId id);
  // The first task of the record's shared file, in any state but 0, to 4
  // with its server gone; -2509 in state 0; no task when none matches.
  UploadTaskResult CompleteTask(const FileStore& record);
  scoped_refptr<ConfUploadTask> FindTask(FileShareTaskId id) const;
  scoped_refptr<ConfUploadTask> FindTask(const FileStore& record) const;
  // One reported MD5 step; the last one writes the MD5 into the record and
  // moves the task to state 1.
  scoped_refptr<ConfUploadTask> OnCalcMd5Progress(FileShareTaskId id,
                                                  int64_t done,
                                                  int64_t total);
  // A packet of message 1162 for the task's store server, whatever its
  // state; dropped when the task has no server.
  void OnServerPacket(const FileStore& record, const void* bytes, int length);
  // The channel may send again: every store server's data pump runs.
  void OnSendReady();
  // The channel is lost: every task loses its store server, states stay.
  void DestroyStoreServers();
  // The channel is back: uploads in state 2 or 3, which register again, get
  // their store server back so that the store's requests find it.
  void RestoreStoreServers();
  // Stop of work: hashes cancelled, the MD5 thread stopped, no tasks.
  void StopAll();

  const std::vector<scoped_refptr<ConfUploadTask>>& tasks() const {
    return tasks_;
  }
  bool md5_thread_running() const { return md5_.running(); }
  void set_last_id_for_testing(FileShareTaskId id) { last_id_ = id; }

 private:
  FileShareTaskId last_id_ = kNoFileShareTask;
  Md5Worker md5_;
  std::vector<scoped_refptr<ConfUploadTask>> tasks_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_CONF_UPLOAD_TASK_MANAGER_H_
