#include "meeting/conference/client/voice/voice_module_record_manager.h"

#include <utility>

#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

scoped_refptr<base::RefCountedMemory> VoiceRecordHead(
    int32_t sub_stream_id,
    int32_t packet_time_code) {
  auto head = base::MakeRefCounted<base::RefCountedBytes>(size_t{4});
  WriteRecordWord(VoiceRecordWord(static_cast<uint16_t>(sub_stream_id),
                                  static_cast<uint16_t>(packet_time_code)),
                  head->front_as<uint8_t>());
  return head;
}

VoiceModuleRecordManager::VoiceModuleRecordManager(
    const ConfSharedDataInterface* shared_data)
    : shared_data_(shared_data) {}

VoiceModuleRecordManager::~VoiceModuleRecordManager() = default;

VoiceModuleRecordManager::Entry* VoiceModuleRecordManager::FindLocked(
    const std::string& account) {
  for (Entry& entry : entries_) {
    if (entry.account == account)
      return &entry;
  }
  return nullptr;
}

void VoiceModuleRecordManager::OpenSessionLocked(Entry* entry,
                                                 const base::Location& from) {
  const std::optional<QConfAttendee> attendee =
      shared_data_ ? shared_data_->FindAttendee(entry->account) : std::nullopt;
  // Without the attendee there is no name to give the session: none opens.
  if (!attendee || !recorder_)
    return;
  int32_t session = -1;
  recorder_->AddSession(rec::kVoice, 0, entry->account,
                        attendee->Get().name(), &session);
  entry->session_id = session;
  if (session != -1)
    notifier_.Post(from, entry->account, true);
}

void VoiceModuleRecordManager::CloseSessionLocked(Entry* entry,
                                                  const base::Location& from) {
  if (entry->session_id == -1)
    return;
  if (recorder_)
    recorder_->RemoveSession(entry->session_id);
  entry->session_id = -1;
  notifier_.Post(from, entry->account, false);
}

void VoiceModuleRecordManager::Add(const std::string& account) {
  base::AutoLock lock(lock_);
  if (FindLocked(account))
    return;
  entries_.push_back(Entry{account, -1});
  if (recorder_ && filter_.ShouldRecord(shared_data_, account))
    OpenSessionLocked(&entries_.back(), FROM_HERE);
}

void VoiceModuleRecordManager::Remove(const std::string& account) {
  base::AutoLock lock(lock_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->account == account) {
      CloseSessionLocked(&*it, FROM_HERE);
      entries_.erase(it);
      return;
    }
  }
}

void VoiceModuleRecordManager::Start(scoped_refptr<rec::IRecorder> recorder,
                                     int32_t mode,
                                     const std::vector<std::string>& accounts,
                                     uint32_t media_flags) {
  base::AutoLock lock(lock_);
  if (recorder_ || !recorder || (media_flags & 1u) == 0)
    return;
  recorder_ = std::move(recorder);
  paused_ = false;
  filter_.Set(mode, accounts);
  for (Entry& entry : entries_) {
    if (filter_.ShouldRecord(shared_data_, entry.account))
      OpenSessionLocked(&entry, FROM_HERE);
  }
}

void VoiceModuleRecordManager::Stop() {
  base::AutoLock lock(lock_);
  if (!recorder_)
    return;
  for (Entry& entry : entries_)
    CloseSessionLocked(&entry, FROM_HERE);
  recorder_ = nullptr;
}

void VoiceModuleRecordManager::Pause() {
  base::AutoLock lock(lock_);
  if (!recorder_ || paused_)
    return;
  paused_ = true;
  for (const Entry& entry : entries_) {
    if (entry.session_id != -1)
      notifier_.Post(FROM_HERE, entry.account, false);
  }
}

void VoiceModuleRecordManager::Continue() {
  base::AutoLock lock(lock_);
  if (!recorder_ || !paused_)
    return;
  paused_ = false;
  for (const Entry& entry : entries_) {
    if (entry.session_id != -1)
      notifier_.Post(FROM_HERE, entry.account, true);
  }
}

void VoiceModuleRecordManager::OnApplySpeak(const std::string& account) {
  base::AutoLock lock(lock_);
  Entry* entry = recorder_ ? FindLocked(account) : nullptr;
  if (!entry)
    return;
  const bool wanted = filter_.ShouldRecord(shared_data_, account);
  if (entry->session_id != -1 && !wanted)
    CloseSessionLocked(entry, FROM_HERE);
  else if (entry->session_id == -1 && wanted)
    OpenSessionLocked(entry, FROM_HERE);
}

void VoiceModuleRecordManager::RecordData(
    const std::string& account,
    scoped_refptr<base::RefCountedMemory> aggregate,
    int32_t sub_stream_id,
    int32_t packet_time_code) {
  base::AutoLock lock(lock_);
  if (!recorder_ || paused_ || !aggregate)
    return;
  Entry* entry = FindLocked(account);
  if (!entry || entry->session_id == -1)
    return;
  std::vector<scoped_refptr<base::RefCountedMemory>> buffers;
  buffers.push_back(VoiceRecordHead(sub_stream_id, packet_time_code));
  buffers.push_back(std::move(aggregate));
  recorder_->RecordData(entry->session_id, std::move(buffers), true);
}

void VoiceModuleRecordManager::AddObserver(Observer* observer) {
  notifier_.AddObserver(observer);
}

void VoiceModuleRecordManager::RemoveObserver(Observer* observer) {
  notifier_.RemoveObserver(observer);
}

bool VoiceModuleRecordManager::recording() {
  base::AutoLock lock(lock_);
  return recorder_ != nullptr;
}

bool VoiceModuleRecordManager::paused() {
  base::AutoLock lock(lock_);
  return paused_;
}

int32_t VoiceModuleRecordManager::SessionOf(const std::string& account) {
  base::AutoLock lock(lock_);
  Entry* entry = FindLocked(account);
  return entry ? entry->session_id : -1;
}

}  // namespace conf
