#include "meeting/conference/client/voice/voice_mixing_record_manager.h"

#include <algorithm>

namespace conf {

VoiceMixingRecordManager::VoiceMixingRecordManager(
    const ConfSharedDataInterface* shared_data)
    : shared_data_(shared_data) {}

VoiceMixingRecordManager::~VoiceMixingRecordManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recording_)
    return;
  for (Entry& entry : entries_) {
    if (entry.in_mix && entry.source)
      recording_->RemoveAudioSource(entry.source);
  }
}

void VoiceMixingRecordManager::Join(Entry* entry, const base::Location& from) {
  entry->in_mix = true;
  if (entry->source)
    recording_->AddAudioSource(entry->source);
  notifier_.Post(from, entry->account, true);
}

void VoiceMixingRecordManager::Leave(Entry* entry, const base::Location& from) {
  entry->in_mix = false;
  if (entry->source)
    recording_->RemoveAudioSource(entry->source);
  notifier_.Post(from, entry->account, false);
}

void VoiceMixingRecordManager::Add(const std::string& account,
                                   vv::AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const Entry& entry : entries_) {
    if (entry.account == account && entry.source == source)
      return;
  }
  entries_.push_back(Entry{false, account, source});
  if (recording_ && filter_.ShouldRecord(shared_data_, account))
    Join(&entries_.back(), FROM_HERE);
}

void VoiceMixingRecordManager::Remove(const std::string& account,
                                      vv::AudioSourceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.account == account && e.source == source;
  });
  if (it == entries_.end())
    return;
  if (it->in_mix && recording_)
    Leave(&*it, FROM_HERE);
  entries_.erase(it);
}

void VoiceMixingRecordManager::Start(vv::MediaRecordInterface* recording,
                                     int32_t mode,
                                     const std::vector<std::string>& accounts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (recording_ || !recording)
    return;
  recording_ = recording;
  filter_.Set(mode, accounts);
  for (Entry& entry : entries_) {
    if (filter_.ShouldRecord(shared_data_, entry.account))
      Join(&entry, FROM_HERE);
  }
}

void VoiceMixingRecordManager::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recording_)
    return;
  for (Entry& entry : entries_) {
    if (entry.in_mix)
      Leave(&entry, FROM_HERE);
  }
  recording_ = nullptr;
}

void VoiceMixingRecordManager::OnApplySpeak(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!recording_)
    return;
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.account == account; });
  if (it == entries_.end())
    return;
  const bool wanted = filter_.ShouldRecord(shared_data_, account);
  if (it->in_mix && !wanted)
    Leave(&*it, FROM_HERE);
  else if (!it->in_mix && wanted)
    Join(&*it, FROM_HERE);
}

void VoiceMixingRecordManager::AddObserver(Observer* observer) {
  notifier_.AddObserver(observer);
}

void VoiceMixingRecordManager::RemoveObserver(Observer* observer) {
  notifier_.RemoveObserver(observer);
}

bool VoiceMixingRecordManager::InMix(const std::string& account,
                                     vv::AudioSourceInterface* source) {
  for (const Entry& entry : entries_) {
    if (entry.account == account && entry.source == source)
      return entry.in_mix;
  }
  return false;
}

}  // namespace conf
