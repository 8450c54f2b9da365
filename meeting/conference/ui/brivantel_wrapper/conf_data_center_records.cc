// The data center's part in the wrappers' bookkeeping, the settings'
// device entries, the vote records' questions about the room and the vote
// session's questions about the records.
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

namespace {

template <typename Map, typename Record>
typename Map::mapped_type* FindOrMakeRecord(Map* map,
                                            const std::string& guid,
                                            bool create,
                                            const Record& fresh) {
  if (guid.empty())
    return nullptr;
  auto it = map->find(guid);
  if (it != map->end())
    return &it->second;
  return create ? &map->emplace(guid, fresh).first->second : nullptr;
}

std::vector<std::string> NamesOf(const std::vector<AudioDeviceInfo>& devices) {
  std::vector<std::string> names;
  names.reserve(devices.size());
  for (const AudioDeviceInfo& device : devices)
    names.push_back(device.name);
  return names;
}

}  // namespace

std::string ConfDataCenter::GetSelfAccount() {
  Base* engine = EngineInRoom();
  if (!engine)
    return std::string();
  return engine->GetOwnAttendee().Get().base().account();
}

void ConfDataCenter::EraseAccountInfo(const std::string& account) {
  account_infos_.erase(account);
}

std::vector<QConfVote> ConfDataCenter::RoomVotes() {
  return vote_group_records_.votes();
}

std::optional<QConfVote> ConfDataCenter::FindRoomVote(uint64_t vote_id) {
  return vote_group_records_.FindVote(vote_id);
}

bool ConfDataCenter::IsRoomVoteRefused(uint64_t vote_id) {
  return vote_group_records_.IsRefused(vote_id);
}

std::string ConfDataCenter::OwnAccount() {
  return GetSelfAccount();
}

bool ConfDataCenter::IsOwnAccount(const std::string& account) {
  return IsSelfAccount(account);
}

bool ConfDataCenter::MayManageVotes() {
  return IsSelfSpeechUnrestricted();
}

std::optional<QConfAttendee> ConfDataCenter::FindRoomAttendee(
    const std::string& account) {
  return FindAttendee(account);
}

bool ConfDataCenter::IsAttendeeOnline(const std::string& account) {
  Base* engine = GetEngine();
  return engine && engine->GetBusinessState() != 0 &&
         engine->FindAttendee(account);
}

std::optional<QConfRunState> ConfDataCenter::RoomRunState() {
  return GetRunState();
}

bool ConfDataCenter::IsOwnSpeechUnrestricted() {
  return IsSelfSpeechUnrestricted();
}

std::optional<QConfSyncState> ConfDataCenter::RoomSyncState() {
  Base* engine = EngineInRoom();
  if (!engine)
    return std::nullopt;
  return engine->GetConfSyncState();
}

bool ConfDataCenter::RefusesUnforcedSync() {
  return whiteboard_editable_;
}

void ConfDataCenter::ClearVotes() {
  vote_group_records_.InitVotes({});
}

void ConfDataCenter::AddOrUpdateVote(const QConfVote& vote) {
  vote_group_records_.AddOrUpdateVote(vote);
}

void ConfDataCenter::SetVoteRefused(uint64_t vote_id, bool refused) {
  vote_group_records_.SetRefused(vote_id, refused);
}

void ConfDataCenter::RemoveVote(uint64_t vote_id) {
  vote_group_records_.RemoveVote(vote_id);
}

void ConfDataCenter::StartVote(uint64_t vote_id, const base::Time& time) {
  vote_group_records_.StartVote(vote_id, time);
}

void ConfDataCenter::StopVote(uint64_t vote_id, const base::Time& time) {
  vote_group_records_.StopVote(vote_id, time);
}

void ConfDataCenter::PublishVote(uint64_t vote_id) {
  vote_group_records_.PublishVote(vote_id);
}

void ConfDataCenter::AddVoteRecord(uint64_t vote_id,
                                   const std::string& account,
                                   const std::vector<int32_t>& choices,
                                   const base::Time& time) {
  vote_group_records_.AddVoteAnswer(vote_id, account, choices, time);
}

void ConfDataCenter::TakeVoteBallots(const ConfVote& record) {
  vote_group_records_.TakeVoteBallots(record);
}

void ConfDataCenter::SetCurrentGroup(const QConfGroup& group) {
  vote_group_records_.SetCurrentGroup(group);
}

void ConfDataCenter::StoreVideoCaptureConfig(const std::string& guid,
                                             const VideoCaptureConfig& config) {
  if (!settings_ || guid.empty())
    return;
  auto it = settings_->video.config.find(guid);
  if (it != settings_->video.config.end() && it->second == config)
    return;
  settings_->video.config[guid] = config;
  settings_->Save();
}

PtzSerialSetting* ConfDataCenter::GetPtzSerialSettingByGuid(
    const std::string& guid,
    bool create) {
  if (!settings_)
    return nullptr;
  return FindOrMakeRecord(&settings_->video.ptz.serial_setting, guid, create,
                          PtzSerialSetting{2, 0, 9600, ""});
}

PtzPresetSetting* ConfDataCenter::GetPtzPresetSettingByGuid(
    const std::string& guid,
    bool create) {
  if (!settings_)
    return nullptr;
  return FindOrMakeRecord(&settings_->video.ptz.preset_setting, guid, create,
                          PtzPresetSetting());
}

VirtualFileCameraEntry* ConfDataCenter::NewVirtualCamera() {
  if (!settings_)
    return nullptr;
  auto entry = std::make_unique<VirtualFileCameraEntry>();
  entry->id = ++next_device_entry_id_;
  return settings_->virtual_camera.file_list.emplace_back(std::move(entry))
      .get();
}

ExternalDeviceEntry* ConfDataCenter::NewExternalDevice(int32_t type) {
  if (!settings_ || (type != EXTERNAL_DEVICE_NETWORK_CAMERA &&
                     type != EXTERNAL_DEVICE_NETWORK_STREAM)) {
    return nullptr;
  }
  auto entry = std::make_unique<ExternalDeviceEntry>();
  entry->id = ++next_device_entry_id_;
  entry->type = type;
  // A network stream buffers 200 ms unless the user says otherwise.
  entry->cache = type == EXTERNAL_DEVICE_NETWORK_STREAM ? 200 : 0;
  return settings_->external_device.device_list.emplace_back(std::move(entry))
      .get();
}

std::vector<std::string> ConfDataCenter::GetMicrophoneNames() {
  Voice* voice = engine_holder_ ? engine_holder_->voice() : nullptr;
  return voice ? NamesOf(voice->GetAudioInputDevices())
               : std::vector<std::string>();
}

std::vector<std::string> ConfDataCenter::GetSpeakerNames() {
  Voice* voice = engine_holder_ ? engine_holder_->voice() : nullptr;
  return voice ? NamesOf(voice->GetAudioOutputDevices())
               : std::vector<std::string>();
}

bool ConfDataCenter::IsSelfAccount(const std::string& account) {
  const std::string self = GetSelfAccount();
  return !self.empty() && self == account;
}

std::string ConfDataCenter::GetNameOrAccount(const std::string& account) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  if (!attendee || attendee->Get().name().empty())
    return account;
  return attendee->Get().name();
}

bool ConfDataCenter::IsSelfRoleType4() {
  Base* engine = EngineInRoom();
  return engine && engine->GetOwnAttendee().Get().role() == 4;
}

uint32_t ConfDataCenter::GetStartupRoomId() {
  return parameters_->room_id;
}

bool ConfDataCenter::IsCurrentRoom() {
  Base* engine = EngineInRoom();
  return engine &&
         engine->GetConfRunState().Get().value1() == parameters_->room_id;
}

std::optional<QConfStartupOptions> ConfDataCenter::GetStartupOptions() {
  Base* engine = EngineInRoom();
  if (!engine)
    return std::nullopt;
  return engine->GetStartupOptions();
}

}  // namespace conf
