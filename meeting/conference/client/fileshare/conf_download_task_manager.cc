#include "meeting/conference/client/fileshare/conf_download_task_manager.h"

#include <algorithm>
#include <utility>

#include "base/location.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"

namespace conf {

ConfDownloadTaskManager::ConfDownloadTaskManager(base::TimeDelta md5_step_pause)
    : md5_(md5_step_pause) {}

ConfDownloadTaskManager::~ConfDownloadTaskManager() {
  StopAll();
}

DownloadTaskResult ConfDownloadTaskManager::AddTask(
    const QFileStore& record,
    const base::FilePath& save_path,
    SaveFileOrigin origin,
    FileShareProgressCallback md5_progress,
    FileShareProgressCallback receive_progress,
    FileSharePacketSender packet_sender) {
  if (FindTask(record.Get()))
    return {nullptr, kFileShareDownloadExists};
  last_id_ = NextFileShareTaskId(last_id_);
  scoped_refptr<ConfDownloadTask> task(new ConfDownloadTask(
      last_id_, record, save_path, origin, std::move(md5_progress),
      std::move(receive_progress), std::move(packet_sender)));
  if (!task->client())
    return {nullptr, kFileShareFailure};
  tasks_.push_back(task);
  return {task, kFileShareOk};
}

DownloadTaskResult ConfDownloadTaskManager::RemoveTask(FileShareTaskId id) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(),
                         [id](const auto& task) { return task->id() == id; });
  if (it == tasks_.end())
    return {nullptr, kFileShareNoDownload};
  scoped_refptr<ConfDownloadTask> task = *it;
  task->Stop();
  tasks_.erase(it);
  if (task->md5_job_id() != 0) {
    task->Cancel();
    task->set_md5_job_id(0);
    md5_.StopIfIdle(tasks_);
  }
  return {task, kFileShareOk};
}

int32_t ConfDownloadTaskManager::PauseTask(FileShareTaskId id) {
  scoped_refptr<ConfDownloadTask> task = FindTask(id);
  return task ? task->Pause() : kFileShareNoDownload;
}

int32_t ConfDownloadTaskManager::ResumeTask(FileShareTaskId id,
                                            base::TimeTicks now) {
  scoped_refptr<ConfDownloadTask> task = FindTask(id);
  return task ? task->Resume(now) : kFileShareNoDownload;
}

DownloadTaskResult ConfDownloadTaskManager::StartTask(
    const FileStore& record,
    const std::string& download_name,
    base::TimeTicks now) {
  scoped_refptr<ConfDownloadTask> task = FindTask(record);
  if (!task)
    return {nullptr, kFileShareNoDownload};
  const int32_t error = task->StartDownload(download_name, now);
  return {task, error};
}

DownloadTaskResult ConfDownloadTaskManager::DownloadComplete(
    FileShareTaskId id) {
  scoped_refptr<ConfDownloadTask> task = FindTask(id);
  if (!task)
    return {nullptr, kFileShareNoDownload};
  task->Stop();
  task->set_state(kDownloadVerifying);
  if (!task->StartMd5(task->save_path()))
    return {task, kFileShareFileMissing};
  if (md5_.Post(task, FROM_HERE) == 0)
    return {task, kFileShareFailure};
  return {task, kFileShareOk};
}

DownloadTaskResult ConfDownloadTaskManager::OnCalcMd5Progress(
    FileShareTaskId id,
    int64_t done,
    int64_t total) {
  scoped_refptr<ConfDownloadTask> task = FindTask(id);
  if (!task)
    return {nullptr, kFileShareNoDownload};
  if (done != total || task->md5_job_id() == 0)
    return {task, kFileShareOk};
  task->set_md5_job_id(0);
  task->set_state(kDownloadEnded);
  const std::string md5 = task->FinishMd5();
  md5_.StopIfIdle(tasks_);
  return {task, md5 == task->record()->md5_value() ? kFileShareOk
                                                   : kFileShareFailure};
}

DownloadTaskResult ConfDownloadTaskManager::OnServerPacket(
    const FileStore& record,
    const void* bytes,
    int length,
    base::TimeTicks now) {
  scoped_refptr<ConfDownloadTask> task = FindTask(record);
  if (!task)
    return {};
  const int32_t error = task->OnServerPacket(bytes, length, now);
  if (error == kFileShareOk)
    return {};
  return {task, error};
}

std::vector<DownloadTaskResult> ConfDownloadTaskManager::CheckStalled(
    base::TimeTicks now,
    base::TimeDelta limit) {
  std::vector<DownloadTaskResult> stalled;
  for (const auto& task : tasks_) {
    if (task->state() == kDownloadRunning && task->channel() != -1 &&
        now - task->last_activity() >= limit) {
      task->Stop();
      stalled.push_back({task, kFileShareFailure});
    }
  }
  return stalled;
}

scoped_refptr<ConfDownloadTask> ConfDownloadTaskManager::FindTask(
    FileShareTaskId id) const {
  for (const auto& task : tasks_) {
    if (task->id() == id)
      return task;
  }
  return nullptr;
}

scoped_refptr<ConfDownloadTask> ConfDownloadTaskManager::FindTask(
    const FileStore& record) const {
  for (const auto& task : tasks_) {
    if (IsSameSharedFile(task->record().Get(), record))
      return task;
  }
  return nullptr;
}

void ConfDownloadTaskManager::ChannelLost() {
  for (const auto& task : tasks_)
    task->ChannelLost();
}

void ConfDownloadTaskManager::StopAll() {
  md5_.CancelAll(tasks_);
  tasks_.clear();
}

}  // namespace conf
