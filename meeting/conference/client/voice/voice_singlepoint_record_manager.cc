#include "meeting/conference/client/voice/voice_singlepoint_record_manager.h"

#include <algorithm>

namespace conf {

VoiceSinglePointRecordManager::VoiceSinglePointRecordManager(
    const ConfSharedDataInterface* shared_data)
    : shared_data_(shared_data) {}

VoiceSinglePointRecordManager::~VoiceSinglePointRecordManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->recording && entry->handle && entry->source)
      entry->handle.recorder()->RemoveAudioSource(entry->source);
  }
  entries_.clear();
}

void VoiceSinglePointRecordManager::Join(Entry* entry,
                                         const base::Location& from) {
  entry->recording = true;
  if (!entry->handle)
    entry->handle = context_->AcquireUser(entry->account);
  if (entry->handle && entry->source)
    entry->handle.recorder()->AddAudioSource(entry->source);
  notifier_.Post(from, entry->account, true);
}

void VoiceSinglePointRecordManager::Leave(Entry* entry,
                                          const base::Location& from) {
  if (entry->handle && entry->source)
    entry->handle.recorder()->RemoveAudioSource(entry->source);
  entry->recording = false;
  notifier_.Post(from, entry->account, false);
}

void VoiceSinglePointRecordManager::Add(const std::string& account,
                                        vv::AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->account == account && entry->source == source)
      return;
  }
  auto entry = std::make_unique<Entry>();
  entry->account = account;
  entry->source = source;
  if (context_ && filter_.ShouldRecord(shared_data_, account))
    Join(entry.get(), FROM_HERE);
  entries_.push_back(std::move(entry));
}

void VoiceSinglePointRecordManager::Remove(const std::string& account,
                                           vv::AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::unique_ptr<Entry>& entry) {
                           return entry->account == account &&
                                  entry->source == source;
                         });
  if (it == entries_.end())
    return;
  if ((*it)->recording)
    Leave(it->get(), FROM_HERE);
  entries_.erase(it);  // releases the hold
}

void VoiceSinglePointRecordManager::Start(
    SinglePointRecordContext* context,
    int32_t mode,
    const std::vector<std::string>& accounts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (context_ || !context)
    return;
  context_ = context;
  filter_.Set(mode, accounts);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (filter_.ShouldRecord(shared_data_, entry->account))
      Join(entry.get(), FROM_HERE);
  }
}

void VoiceSinglePointRecordManager::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context_)
    return;
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->recording)
      Leave(entry.get(), FROM_HERE);
  }
  // The context is torn down next; no hold may outlive it.
  for (const std::unique_ptr<Entry>& entry : entries_)
    entry->handle.Reset();
  context_ = nullptr;
}

void VoiceSinglePointRecordManager::OnApplySpeak(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context_)
    return;
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::unique_ptr<Entry>& entry) {
                           return entry->account == account;
                         });
  if (it == entries_.end())
    return;
  const bool wanted = filter_.ShouldRecord(shared_data_, account);
  // Letting go keeps the hold, so the participant's file stays open.
  if ((*it)->recording && !wanted)
    Leave(it->get(), FROM_HERE);
  else if (!(*it)->recording && wanted)
    Join(it->get(), FROM_HERE);
}

void VoiceSinglePointRecordManager::AddObserver(Observer* observer) {
  notifier_.AddObserver(observer);
}

void VoiceSinglePointRecordManager::RemoveObserver(Observer* observer) {
  notifier_.RemoveObserver(observer);
}

bool VoiceSinglePointRecordManager::IsRecording(
    const std::string& account,
    vv::AudioSourceInterface* source) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->account == account && entry->source == source)
      return entry->recording;
  }
  return false;
}

}  // namespace conf
