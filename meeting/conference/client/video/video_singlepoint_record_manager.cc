/*
 * Public operations take the lock and forward to streams_, which decides what is recorded and
 * calls back through delegate_ on the same stack. Attach and Detach act on the recorder at once,
 * while Report turns the change into a posted task that ends in Deliver. Control thus passes from
 * caller to recorder under the lock, and to observers after it.
 */
#include "meeting/conference/client/video/video_singlepoint_record_manager.h"

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"

namespace conf {

void VideoSinglePointRecordManager::StreamsDelegate::Attach(
    vv::SinglePointMediaRecordInterface* recorder,
    vv::VideoPacketSource* source) {
  recorder->SetMediaStream(source);
}

void VideoSinglePointRecordManager::StreamsDelegate::Detach(
    vv::SinglePointMediaRecordInterface* recorder,
    vv::VideoPacketSource* /*source*/) {
  // The recorder has one source: whichever is attached goes.
  recorder->SetMediaStream(nullptr);
}

void VideoSinglePointRecordManager::StreamsDelegate::Report(
    const base::Location& from,
    const Streams::Entry& entry,
    bool started) {
  // A thread without a task runner has nowhere to post, so the notification is dropped while the
  // recording change itself stands.
  if (!base::ThreadTaskRunnerHandle::IsSet())
    return;
  // The account and device id are bound by value, so the task does not depend on the entry still
  // existing when it runs.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      from, base::BindOnce(&VideoSinglePointRecordManager::Deliver,
                           manager_->weak_factory_.GetWeakPtr(), entry.account,
                           static_cast<uint32_t>(entry.tag), started));
}

// delegate_ is declared before streams_, so the pointer refers to a constructed object and stays
// valid until streams_ is destroyed.
VideoSinglePointRecordManager::VideoSinglePointRecordManager(
    const ConfSharedDataInterface* shared_data)
    : streams_(shared_data, &delegate_) {}

VideoSinglePointRecordManager::~VideoSinglePointRecordManager() {
  // Cancels notifications already posted. Stops reported during Clear get new weak pointers, which
  // expire when weak_factory_ is destroyed, so observers do not hear of them either.
  weak_factory_.InvalidateWeakPtrs();
  base::AutoLock lock(lock_);
  streams_.Clear();
}

void VideoSinglePointRecordManager::Add(const std::string& account,
                                        uint32_t device_id,
                                        vv::VideoPacketSource* source) {
  base::AutoLock lock(lock_);
  streams_.Add(account, device_id, source, FROM_HERE);
}

void VideoSinglePointRecordManager::Remove(const std::string& account,
                                           uint32_t device_id) {
  base::AutoLock lock(lock_);
  streams_.Remove(account, device_id, FROM_HERE);
}

void VideoSinglePointRecordManager::Start(
    SinglePointRecordContext* context,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  base::AutoLock lock(lock_);
  streams_.Start(context, mode, accounts, FROM_HERE);
}

void VideoSinglePointRecordManager::Stop() {
  base::AutoLock lock(lock_);
  streams_.Stop(FROM_HERE);
}

void VideoSinglePointRecordManager::OnApplySpeak(const std::string& account) {
  base::AutoLock lock(lock_);
  streams_.OnApplySpeak(account, FROM_HERE);
}

void VideoSinglePointRecordManager::AddObserver(Observer* observer) {
  // Adding the same observer twice has no further effect.
  if (!observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void VideoSinglePointRecordManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool VideoSinglePointRecordManager::running() const {
  base::AutoLock lock(lock_);
  return streams_.running();
}

bool VideoSinglePointRecordManager::IsRecording(const std::string& account,
                                                uint32_t device_id) const {
  base::AutoLock lock(lock_);
  return streams_.IsRecording(account, device_id);
}

// Runs without lock_, so an observer may call running() or IsRecording() without deadlocking.
// Their answers can already differ from `started`, since the stream may have changed after the
// task was posted.
void VideoSinglePointRecordManager::Deliver(const std::string& account,
                                            uint32_t device_id,
                                            bool started) {
  for (Observer& observer : observers_) {
    if (started)
      observer.OnDeviceRecordStarted(account, device_id);
    else
      observer.OnDeviceRecordStopped(account, device_id);
  }
}

}  // namespace conf
