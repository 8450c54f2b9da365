// The requests about the own video devices, the own record and other
// attendees. The own-device requests change the own record first (a new
// identity sequence, so that the identity sent carries it) and tell the
// observers, so the own view follows at once and an entry made later sends
// the record as it is; they reach the server only while entered.
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

int32_t BusinessHandler::SwitchMainVideo(uint32_t device_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string account = ChangeOwnRecord(nullptr);
  observers_.Notify([&account, device_id](BusinessObserver* o) {
    o->OnMainVideoChanged(account, device_id);
  });
  SendSwitchMainVideo(device_id);
  return common::OK;
}

int32_t BusinessHandler::SendSwitchMainVideo(uint32_t device_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckEntered())
    return error;
  if (!shared_->GetOwnAttendee().HasVideoDevice(device_id))
    return common::FAILED;
  return SendBody(kCmdSwitchMainVideo, RequestBody().U32(device_id));
}

int32_t BusinessHandler::ShareVideo(bool share) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The record keeps "not shared": sharing is asked for while it is set,
  // stopping while it is clear.
  if (shared_->GetOwnAttendee().Get().video_closed() != share)
    return -1;
  const std::string account = ChangeOwnRecord(
      [share](ConfAttendee* own) { own->set_video_closed(!share); });
  observers_.Notify([&account, share](BusinessObserver* o) {
    o->OnVideoShareChanged(account, share);
  });
  return SendWhenEntered(kCmdShareVideo, RequestBody().Bool(share));
}

int32_t BusinessHandler::SetRemotePreviewPermission(uint32_t device_id,
                                                    bool prohibit) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string account = ChangeOwnRecord(nullptr);
  observers_.Notify([&account, device_id, prohibit](BusinessObserver* o) {
    o->OnRemotePreviewPermissionChanged(account, device_id, prohibit);
  });
  return SendWhenEntered(kCmdRemotePreviewPermission,
                         RequestBody().U32(device_id).Bool(prohibit));
}

int32_t BusinessHandler::ChangeVideoShowName(uint32_t device_id,
                                             const std::string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string account = ChangeOwnRecord(nullptr);
  observers_.Notify([&account, device_id, &name](BusinessObserver* o) {
    o->OnVideoDeviceShowNameChanged(account, device_id, name);
  });
  return SendWhenEntered(kCmdVideoShowName,
                         RequestBody().U32(device_id).Str(name));
}

int32_t BusinessHandler::ChangeVideoDeviceName(uint32_t device_id,
                                               const std::string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ChangeOwnRecord(nullptr);
  return SendWhenEntered(kCmdVideoDeviceName,
                         RequestBody().U32(device_id).Str(name));
}

int32_t BusinessHandler::SetVideoDeviceLevel(uint32_t device_id,
                                             int32_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ChangeOwnRecord(nullptr);
  return SendWhenEntered(kCmdVideoDeviceLevel,
                         RequestBody().U32(device_id).I32(value));
}

int32_t BusinessHandler::SetVideoDeviceOrientation(uint32_t device_id,
                                                   int32_t rotation,
                                                   bool first,
                                                   bool second) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string account = ChangeOwnRecord(nullptr);
  observers_.Notify([&account, device_id, rotation, first,
                     second](BusinessObserver* o) {
    o->OnVideoDeviceStateChanged(account, device_id, rotation, first, second);
  });
  return SendWhenEntered(
      kCmdVideoDeviceState,
      RequestBody().U32(device_id).I32(rotation).Bool(first).Bool(second));
}

int32_t BusinessHandler::SetVideoDevicePreview(uint32_t device_id,
                                               bool previewing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string account = ChangeOwnRecord(nullptr);
  observers_.Notify([&account, device_id, previewing](BusinessObserver* o) {
    o->OnVideoDevicePreviewChanged(account, device_id, previewing);
  });
  return SendWhenEntered(kCmdVideoDevicePreview,
                         RequestBody().U32(device_id).Bool(previewing));
}

int32_t BusinessHandler::ModifyNickname(const std::string& nickname) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string account = ChangeOwnRecord(
      [&nickname](ConfAttendee* own) { own->set_name(nickname); });
  observers_.Notify([&account, &nickname](BusinessObserver* o) {
    o->OnNicknameChanged(account, nickname);
  });
  // The server shows the account where no nickname is given.
  return SendWhenEntered(
      kCmdNickname, RequestBody().Str(nickname.empty() ? account : nickname));
}

int32_t BusinessHandler::RoomOperation(const std::string& account,
                                       int32_t operation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckEntered())
    return error;
  // Ending or clearing the room names nobody: an empty identity goes out.
  const std::optional<QConfAttendee> target = shared_->FindAttendee(account);
  const ConfAttendeeBase identity =
      target ? target->Get().base() : ConfAttendeeBase();
  return SendBody(kCmdRoomOperation,
                  RequestBody().Record(identity).I32(operation));
}

uint32_t BusinessHandler::MutedFlags(uint32_t flags,
                                     bool microphone,
                                     bool mute) {
  const uint32_t bit =
      microphone ? kAttendeeMicrophoneMuted : kAttendeeSpeakerMuted;
  return mute ? (flags | bit) : (flags & ~bit);
}

int32_t BusinessHandler::MuteAccount(const std::string& account,
                                     bool microphone,
                                     bool mute) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (account == shared_->GetOwnAttendee().Get().base().account()) {
    ChangeOwnRecord([microphone, mute](ConfAttendee* own) {
      own->set_flags(MutedFlags(own->flags(), microphone, mute));
    });
  }
  return SendEntered(kCmdMuteAccount,
                     RequestBody().Str(account).Bool(microphone).Bool(mute));
}

}  // namespace conf
