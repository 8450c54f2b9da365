#include "meeting/conference/client/fileshare/conf_upload_task_manager.h"

#include <algorithm>
#include <utility>

#include "base/file_path.h"
#include "base/location.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"

namespace conf {

ConfUploadTaskManager::ConfUploadTaskManager(base::TimeDelta md5_step_pause)
    : md5_(md5_step_pause) {}

ConfUploadTaskManager::~ConfUploadTaskManager() {
  StopAll();
}

UploadTaskResult ConfUploadTaskManager::AddTask(
    const std::string& sharer,
    const std::string& path,
    FileShareProgressCallback md5_progress,
    FileShareProgressCallback send_progress,
    FileSharePacketSender packet_sender) {
  for (const auto& task : tasks_) {
    if (task->record()->filename() == path)
      return {nullptr, kFileShareUploadExists};
  }
  last_id_ = NextFileShareTaskId(last_id_);
  scoped_refptr<ConfUploadTask> task(
      new ConfUploadTask(last_id_, sharer, path, std::move(md5_progress),
                         std::move(send_progress), std::move(packet_sender)));
  if (task->record()->filename().empty())
    return {nullptr, kFileShareFileMissing};
  if (!task->StartMd5(base::FilePath::FromUTF8Unsafe(path)))
    return {nullptr, kFileShareFileMissing};
  // The whole 64-bit length: a file of 4 GiB or more keeps its true size.
  task->mutable_record().Mutable()->set_file_size(
      static_cast<uint64_t>(task->mapped_length()));
  tasks_.push_back(task);
  if (md5_.Post(task, FROM_HERE) == 0) {
    tasks_.pop_back();
    return {nullptr, kFileShareFailure};
  }
  return {task, kFileShareOk};
}

UploadTaskResult ConfUploadTaskManager::RemoveTask(FileShareTaskId id) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(),
                         [id](const auto& task) { return task->id() == id; });
  if (it == tasks_.end())
    return {nullptr, kFileShareNoUpload};
  scoped_refptr<ConfUploadTask> task = *it;
  if (task->md5_job_id() != 0) {
    task->Cancel();
    task->set_md5_job_id(0);
  }
  tasks_.erase(it);
  md5_.StopIfIdle(tasks_);
  return {task, kFileShareOk};
}

UploadTaskResult ConfUploadTaskManager::StartTask(FileShareTaskId id) {
  scoped_refptr<ConfUploadTask> task = FindTask(id);
  if (!task)
    return {nullptr, kFileShareNoUpload};
  if (task->state() != kUploadStopped && task->state() != kUploadCompleted)
    return {task, kFileShareUploadWrongState};
  task->set_state(kUploadRunning);
  task->CreateStoreServer();
  return {task, kFileShareOk};
}

UploadTaskResult ConfUploadTaskManager::PauseTask(FileShareTaskId id) {
  scoped_refptr<ConfUploadTask> task = FindTask(id);
  if (!task)
    return {nullptr, kFileShareNoUpload};
  if (task->state() != kUploadRunning)
    return {task, kFileShareUploadWrongState};
  task->set_state(kUploadPaused);
  return {task, kFileShareOk};
}

UploadTaskResult ConfUploadTaskManager::ResumeTask(FileShareTaskId id) {
  scoped_refptr<ConfUploadTask> task = FindTask(id);
  if (!task)
    return {nullptr, kFileShareNoUpload};
  if (task->state() != kUploadPaused)
    return {task, kFileShareUploadWrongState};
  task->set_state(kUploadRunning);
  return {task, kFileShareOk};
}

UploadTaskResult ConfUploadTaskManager::StopTask(FileShareTaskId id) {
  scoped_refptr<ConfUploadTask> task = FindTask(id);
  if (!task)
    return {nullptr, kFileShareOk};
  const uint32_t state = task->state();
  if (state != kUploadRunning && state != kUploadPaused &&
      state != kUploadCompleted)
    return {task, kFileShareUploadWrongState};
  task->set_state(kUploadStopped);
  task->DestroyStoreServer();
  return {task, kFileShareOk};
}

UploadTaskResult ConfUploadTaskManager::CompleteTask(const FileStore& record) {
  scoped_refptr<ConfUploadTask> task = FindTask(record);
  if (!task)
    return {nullptr, kFileShareOk};
  if (task->state() == kUploadHashing)
    return {task, kFileShareUploadWrongState};
  task->set_state(kUploadCompleted);
  task->DestroyStoreServer();
  return {task, kFileShareOk};
}

scoped_refptr<ConfUploadTask> ConfUploadTaskManager::FindTask(
    FileShareTaskId id) const {
  for (const auto& task : tasks_) {
    if (task->id() == id)
      return task;
  }
  return nullptr;
}

scoped_refptr<ConfUploadTask> ConfUploadTaskManager::FindTask(
    const FileStore& record) const {
  for (const auto& task : tasks_) {
    if (IsSameSharedFile(task->record().Get(), record))
      return task;
  }
  return nullptr;
}

scoped_refptr<ConfUploadTask> ConfUploadTaskManager::OnCalcMd5Progress(
    FileShareTaskId id,
    int64_t done,
    int64_t total) {
  scoped_refptr<ConfUploadTask> task = FindTask(id);
  if (!task || done != total || task->md5_job_id() == 0)
    return task;
  task->set_md5_job_id(0);
  FileStore* record = task->mutable_record().Mutable();
  record->set_md5_value(task->FinishMd5());
  record->set_upload_state(kUploadStopped);
  md5_.StopIfIdle(tasks_);
  return task;
}

void ConfUploadTaskManager::OnServerPacket(const FileStore& record,
                                           const void* bytes,
                                           int length) {
  scoped_refptr<ConfUploadTask> task = FindTask(record);
  if (task && task->store_server())
    task->store_server()->OnReceive(ConfUploadTask::kStoreChannel, bytes,
                                    length);
}

void ConfUploadTaskManager::OnSendReady() {
  for (const auto& task : tasks_) {
    if (task->store_server())
      task->store_server()->OnSendReady(std::string());
  }
}

void ConfUploadTaskManager::DestroyStoreServers() {
  for (const auto& task : tasks_)
    task->DestroyStoreServer();
}

void ConfUploadTaskManager::RestoreStoreServers() {
  for (const auto& task : tasks_) {
    if (task->state() == kUploadRunning || task->state() == kUploadPaused)
      task->CreateStoreServer();
  }
}

void ConfUploadTaskManager::StopAll() {
  md5_.CancelAll(tasks_);
  tasks_.clear();
}

}  // namespace conf
