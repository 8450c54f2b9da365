#include "meeting/conference/client/video/video_singlepoint_record_manager.h"

#include <algorithm>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"

namespace conf {

VideoSinglePointRecordManager::VideoSinglePointRecordManager(
    const ConfSharedDataInterface* shared_data)
    : shared_data_(shared_data) {}

VideoSinglePointRecordManager::~VideoSinglePointRecordManager() {
  weak_factory_.InvalidateWeakPtrs();
  base::AutoLock lock(lock_);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->recording && entry->handle)
      entry->handle.recorder()->SetPacketSource(nullptr);
  }
  entries_.clear();
}

bool VideoSinglePointRecordManager::ShouldRecordLocked(
    const std::string& account) const {
  return filter_.ShouldRecord(shared_data_, account);
}

void VideoSinglePointRecordManager::AttachLocked(Entry* entry,
                                                 const base::Location& from) {
  entry->recording = true;
  if (!entry->handle)
    entry->handle = context_->AcquireUser(entry->account);
  if (entry->handle && entry->source)
    entry->handle.recorder()->SetPacketSource(entry->source);
  Notify(from, entry->account, entry->device_id, true);
}

void VideoSinglePointRecordManager::DetachLocked(Entry* entry,
                                                 const base::Location& from) {
  if (entry->handle)
    entry->handle.recorder()->SetPacketSource(nullptr);
  entry->recording = false;
  Notify(from, entry->account, entry->device_id, false);
}

void VideoSinglePointRecordManager::Add(const std::string& account,
                                        uint32_t device_id,
                                        vv::VideoPacketSource* source) {
  base::AutoLock lock(lock_);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->account == account && entry->device_id == device_id)
      return;
  }
  auto entry = std::make_unique<Entry>();
  entry->account = account;
  entry->device_id = device_id;
  entry->source = source;
  if (context_ && ShouldRecordLocked(account))
    AttachLocked(entry.get(), FROM_HERE);
  entries_.push_back(std::move(entry));
}

void VideoSinglePointRecordManager::Remove(const std::string& account,
                                           uint32_t device_id) {
  base::AutoLock lock(lock_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::unique_ptr<Entry>& entry) {
                           return entry->account == account &&
                                  entry->device_id == device_id;
                         });
  if (it == entries_.end())
    return;
  if ((*it)->recording)
    DetachLocked(it->get(), FROM_HERE);
  entries_.erase(it);  // releases the hold
}

void VideoSinglePointRecordManager::Start(
    SinglePointRecordContext* context,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  base::AutoLock lock(lock_);
  if (context_ || !context)
    return;
  context_ = context;
  filter_.Set(mode, accounts);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (ShouldRecordLocked(entry->account))
      AttachLocked(entry.get(), FROM_HERE);
  }
}

void VideoSinglePointRecordManager::Stop() {
  base::AutoLock lock(lock_);
  if (!context_)
    return;
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->recording)
      DetachLocked(entry.get(), FROM_HERE);
  }
  // The context is torn down next; no hold may outlive it.
  for (const std::unique_ptr<Entry>& entry : entries_)
    entry->handle.Reset();
  context_ = nullptr;
}

void VideoSinglePointRecordManager::OnApplySpeak(const std::string& account) {
  base::AutoLock lock(lock_);
  if (!context_)
    return;
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::unique_ptr<Entry>& entry) {
                           return entry->account == account;
                         });
  if (it == entries_.end())
    return;
  const bool wanted = ShouldRecordLocked(account);
  // Letting go keeps the hold, so the participant's file stays open.
  if ((*it)->recording && !wanted)
    DetachLocked(it->get(), FROM_HERE);
  else if (!(*it)->recording && wanted)
    AttachLocked(it->get(), FROM_HERE);
}

void VideoSinglePointRecordManager::AddObserver(Observer* observer) {
  if (!observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void VideoSinglePointRecordManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool VideoSinglePointRecordManager::running() const {
  base::AutoLock lock(lock_);
  return context_ != nullptr;
}

bool VideoSinglePointRecordManager::IsRecording(const std::string& account,
                                                uint32_t device_id) const {
  base::AutoLock lock(lock_);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->account == account && entry->device_id == device_id)
      return entry->recording;
  }
  return false;
}

void VideoSinglePointRecordManager::Notify(const base::Location& from,
                                           const std::string& account,
                                           uint32_t device_id,
                                           bool started) {
  if (!base::ThreadTaskRunnerHandle::IsSet())
    return;
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      from,
      base::BindOnce(&VideoSinglePointRecordManager::Deliver,
                     weak_factory_.GetWeakPtr(), account, device_id, started));
}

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
