// The data center's answers about participants, devices and the room.
#include <QCoreApplication>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_names.h"
#include "widgets/safe_file_name.h"

namespace conf {

namespace {

constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
constexpr uint32_t kMaySpeakFlag = 1u << 1;
constexpr uint32_t kKeynoteSpeakerFlag = 1u << 20;
constexpr uint32_t kFreeSpeechMode = 1u << 0;
constexpr uint32_t kScreenShareOperatorMode = 1u << 16;

uint32_t DeviceKind(uint32_t device) {
  return (device >> 16) & 0xF;
}

uint32_t DeviceClass(uint32_t device) {
  return (device >> 20) & 0xF;
}

QString QueryText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

}  // namespace

std::optional<QConfAttendee> ConfDataCenter::FindAttendee(
    const std::string& account) {
  Base* engine = EngineInRoom();
  if (!engine)
    return std::nullopt;
  if (IsSelfAccount(account))
    return engine->GetOwnAttendee();
  return engine->FindAttendee(account);
}

QString ConfDataCenter::GetAttendeeDisplayName(const QConfAttendee& attendee) {
  if (!attendee.Get().name().empty())
    return QString::fromStdString(attendee.Get().name());
  return QueryText("Account(%1)")
      .arg(QString::fromStdString(attendee.Get().base().account()));
}

QString ConfDataCenter::GetAccountDisplayName(const std::string& account) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  return attendee ? GetAttendeeDisplayName(*attendee) : QString();
}

std::string ConfDataCenter::GetDeviceShowName(const std::string& account,
                                              uint32_t device) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  if (!attendee)
    return std::string();
  for (const VideoDeviceState& state : attendee->Get().video_devices()) {
    if (state.device_id() == device)
      return state.showtext();
  }
  return std::string();
}

bool ConfDataCenter::AttendeeNameContains(const std::string& account,
                                          const std::string& text) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  return attendee && !attendee->Get().name().empty() &&
         attendee->Get().name().find(text) != std::string::npos;
}

uint32_t ConfDataCenter::GetMainVideoDevice(const std::string& account) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  return attendee ? attendee->Get().main_video_device() : kNoDevice;
}

bool ConfDataCenter::IsLocalVideoDevice(uint32_t device) {
  if (device == kNoDevice)
    return false;
  const uint32_t kind = DeviceKind(device);
  return kind <= 3 || kind == 9;
}

bool ConfDataCenter::HasMediaPlayerDevice(const QConfAttendee& attendee) {
  for (const VideoDeviceState& state : attendee.Get().video_devices()) {
    if (state.device_id() != kNoDevice && DeviceKind(state.device_id()) == 6)
      return true;
  }
  return false;
}

uint32_t ConfDataCenter::FindMediaPlayerDevice(const std::string& account) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  if (!attendee)
    return kNoDevice;
  for (const VideoDeviceState& state : attendee->Get().video_devices()) {
    if (state.device_id() != kNoDevice && DeviceKind(state.device_id()) == 6)
      return state.device_id();
  }
  return kNoDevice;
}

uint32_t ConfDataCenter::FindAccountDeviceOfClass6(const std::string& account) {
  const std::optional<QConfAttendee> attendee = FindAttendee(account);
  if (!attendee)
    return kNoDevice;
  for (const VideoDeviceState& state : attendee->Get().video_devices()) {
    if (state.device_id() != kNoDevice && DeviceClass(state.device_id()) == 6)
      return state.device_id();
  }
  return kNoDevice;
}

bool ConfDataCenter::IsSelfRoleType1() {
  const std::optional<QConfAttendee> own = FindAttendee(GetSelfAccount());
  return own && own->Get().role() == 1;
}

bool ConfDataCenter::IsSelfRoleType6() {
  const std::optional<QConfAttendee> own = FindAttendee(GetSelfAccount());
  return own && own->Get().role() == 6;
}

bool ConfDataCenter::IsSpeechUnrestricted(const QConfAttendee& attendee) {
  const uint32_t role = attendee.Get().role();
  return (role != 0 && role != 1 && role != 6) ||
         (attendee.Get().flags() & kKeynoteSpeakerFlag) != 0;
}

bool ConfDataCenter::IsSelfSpeechUnrestricted() {
  const std::string self = GetSelfAccount();
  if (self.empty())
    return false;
  const std::optional<QConfAttendee> own = FindAttendee(self);
  return own && IsSpeechUnrestricted(*own);
}

bool ConfDataCenter::CanOperateAccount(const std::string& account) {
  Base* engine = EngineInRoom();
  if (!engine)
    return false;
  const uint32_t mode =
      engine->GetConfRunState().Get().preview_video_permission();
  if (mode == 3)
    return false;
  const std::string self = GetSelfAccount();
  if (self.empty())
    return false;
  const QConfAttendee own = engine->GetOwnAttendee();
  if (account == self)
    return !own.Get().video_closed();
  const std::optional<QConfAttendee> other = engine->FindAttendee(account);
  if (!other || other->Get().video_closed())
    return false;
  if (IsSpeechUnrestricted(own) || mode == 0)
    return true;
  if (mode == 1)
    return (other->Get().flags() & kMaySpeakFlag) != 0;
  if (mode == 2)
    return IsSpeechUnrestricted(*other);
  return false;
}

void ConfDataCenter::RemoveAccountInfo(const std::string& account) {
  account_infos_.erase(account);
}

std::vector<std::pair<std::string, uint32_t>>
ConfDataCenter::CollectRoundTourVideos(RoundTourChoice speakers,
                                       RoundTourChoice others,
                                       RoundTourChoice own) {
  std::vector<std::pair<std::string, uint32_t>> videos;
  const std::string self = GetSelfAccount();
  for (const auto& [account, info] : account_infos_) {
    if (!CanOperateAccount(account))
      continue;
    const std::optional<QConfAttendee> attendee = FindAttendee(account);
    if (!attendee)
      continue;
    const RoundTourChoice choice =
        account == self                                  ? own
        : (attendee->Get().flags() & kMaySpeakFlag) != 0 ? speakers
                                                         : others;
    if (!choice.include)
      continue;
    if (choice.mode == 0) {
      videos.emplace_back(account, attendee->Get().main_video_device());
    } else if (choice.mode == 1) {
      for (const VideoDeviceState& state : attendee->Get().video_devices())
        videos.emplace_back(account, state.device_id());
    }
  }
  return videos;
}

bool ConfDataCenter::IsRoomId(uint32_t room_id) {
  Base* engine = EngineInRoom();
  return engine && engine->GetConfRunState().Get().value1() == room_id;
}

std::optional<QConfRunState> ConfDataCenter::GetRunState() {
  Base* engine = EngineInRoom();
  if (!engine)
    return std::nullopt;
  return engine->GetConfRunState();
}

bool ConfDataCenter::IsStartupRoomId(uint32_t room_id) {
  return room_id == parameters_->room_id;
}

std::string ConfDataCenter::GetScreenShareOperator() {
  Base* engine = EngineInRoom();
  if (!engine)
    return std::string();
  const QConfRunState state = engine->GetConfRunState();
  if (!(state.Get().mode_flags() & kScreenShareOperatorMode))
    return std::string();
  return state.Get().screen_share_oper();
}

bool ConfDataCenter::IsScreenShareOperator(const std::string& account) {
  const std::string op = GetScreenShareOperator();
  return !op.empty() && op == account;
}

QString ConfDataCenter::GetRoomTitle() {
  if (!parameters_->custom_title.empty())
    return QString::fromStdString(parameters_->custom_title);
  Base* engine = EngineInRoom();
  const bool in_room = engine != nullptr;
  QString room, mode, own;
  if (in_room) {
    room = QString::fromStdString(engine->GetConfAttribute().Get().name());
    // A discussion group's room is titled with the group's name.
    const uint32_t room_id = engine->GetConfRunState().Get().value1();
    if (const std::optional<QConfGroup> group =
            vote_group_records_.GetCurrentGroup();
        group && !IsStartupRoomId(room_id)) {
      for (const ConfGroup_Grouping& grouping : (*group)->grouping_list()) {
        if (grouping.group_id() == room_id && !grouping.name().empty())
          room = QString::fromStdString(grouping.name());
      }
    }
    mode = engine->GetConfRunState().Get().mode_flags() & kFreeSpeechMode
               ? QueryText("Free speech mode")
               : QueryText("Unified management mode");
    own = GetAttendeeDisplayName(engine->GetOwnAttendee());
  }
  return QueryText("%1(%2) - %3").arg(room, mode, own);
}

bool ConfDataCenter::IsMixVideoSourceInUse() {
  Record* record = engine_holder_ ? engine_holder_->record() : nullptr;
  return record && ((record->GetRecordState() & (1 << 2)) != 0 ||
                    record->IsRecordActive());
}

bool ConfDataCenter::IsScreenVideoSourceInUse() {
  Record* record = engine_holder_ ? engine_holder_->record() : nullptr;
  return record &&
         ((record->GetRecordState() & (1 << 1)) != 0 || record->IsRecordBusy());
}

std::string ConfDataCenter::MakeSnapshotFileName(const std::string& account,
                                                 base::Time now) {
  // Another attendee chose the name: it stays one file name in its folder.
  return MakeSafeFileName(GetNameOrAccount(account)) + "(" +
         LocalDateTimeText(now) + ").jpg";
}

std::string ConfDataCenter::MakeScreenSnapshotFileName(base::Time now) {
  return LocalDateTimeText(now) + ".png";
}

base::FilePath ConfDataCenter::MakeRecordFileName(const std::string& kind,
                                                  const std::string& extension,
                                                  base::Time now) {
  if (!folders_ || !settings_)
    return base::FilePath();
  std::optional<ConfRoomName> room;
  if (Base* engine = EngineInRoom()) {
    const QConfAttribute attribute = engine->GetConfAttribute();
    room = ConfRoomName{attribute.Get().name(), attribute.Get().conf_id()};
  }
  const base::FilePath configured(
      settings_->record.split_file.path.toStdString());
  return folders_->MakeRecordFileName(configured, kind, extension,
                                      !extension.empty(), room, now);
}

}  // namespace conf
