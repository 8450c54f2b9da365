// The request frame and the floor, rights and administrator requests. Every
// request runs its guards in one order (privilege, target, the state the
// request asks for, entered) and sends nothing when one fails; the body
// starts with the own identity record.
#include "base/md5.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

namespace {

bool HasFlag(const QConfAttendee& attendee, uint32_t mask) {
  return (attendee.Get().flags() & mask) != 0;
}

// Asking for `on` while it already holds: applying while applying or
// granted, cancelling while neither.
bool OwnStateHolds(const QConfAttendee& own,
                   uint32_t applying,
                   uint32_t granted,
                   bool on) {
  const bool holds = HasFlag(own, applying | granted);
  return on ? holds : !holds;
}

// Granting a granted right, or revoking one that is neither applied for
// nor granted.
bool TargetStateHolds(const QConfAttendee& target,
                      uint32_t applying,
                      uint32_t granted,
                      bool on) {
  return on ? HasFlag(target, granted) : !HasFlag(target, applying | granted);
}

}  // namespace

const BusinessHandler::RightRequest BusinessHandler::kSpeechRight = {
    kCmdApplySpeak, kCmdControlSpeak, kAttendeeApplyingSpeak, kAttendeeSpeaking,
    common::SPEAK_STATE};
const BusinessHandler::RightRequest BusinessHandler::kDataOperationRight = {
    kCmdApplyDataOperation, kCmdControlDataOperation,
    kAttendeeApplyingDataOperation, kAttendeeDataOperation,
    common::DATA_OP_STATE};
const BusinessHandler::RightRequest BusinessHandler::kSyncRight = {
    kCmdApplySyncRight, kCmdAuthorizeSyncRight, kAttendeeApplyingSync,
    kAttendeeSync, common::SYNC_OP_STATE};

int32_t BusinessHandler::CheckEntered() const {
  if (entry_state_ != kEntryEntered ||
      session_state_ != kBusinessSessionEntered) {
    return common::ENTRY_CONFERENCE_STATE;
  }
  return common::OK;
}

int32_t BusinessHandler::CheckPrivilege(const QConfAttendee& own) const {
  if (!IsRestrictedRole(own.Get().role()) ||
      HasFlag(own, kAttendeeKeynoteSpeaker)) {
    return common::OK;
  }
  return common::ADMIN_PRIVILEGE;
}

int32_t BusinessHandler::CheckPrivilegedTarget(
    const std::string& account,
    std::optional<QConfAttendee>* target) const {
  if (int32_t error = CheckPrivilege(shared_->GetOwnAttendee()))
    return error;
  *target = shared_->FindAttendee(account);
  return *target ? common::OK : common::USER_NO_EXIST;
}

BusinessBodyWriter BusinessHandler::RequestBody() const {
  BusinessBodyWriter body;
  body.Record(shared_->GetOwnAttendee().Get().base());
  return body;
}

int32_t BusinessHandler::SendBody(uint16_t command,
                                  const BusinessBodyWriter& body) {
  if (!connector_->Send(command, body.packet(), 0)) {
    Log("Send failed command=" + std::to_string(command));
    return common::FAILED;
  }
  return common::OK;
}

std::string BusinessHandler::ChangeOwnRecord(
    const std::function<void(ConfAttendee*)>& change) {
  QConfAttendee own = shared_->GetOwnAttendee();
  ConfAttendee* record = own.Mutable();
  if (change)
    change(record);
  own.BumpBaseSequence();
  shared_->SetOwnAttendee(own);
  return own.Get().base().account();
}

int32_t BusinessHandler::SendWhenEntered(uint16_t command,
                                         const BusinessBodyWriter& body) {
  if (CheckEntered() == common::OK)
    SendBody(command, body);
  return common::OK;
}

int32_t BusinessHandler::SendEntered(uint16_t command,
                                     const BusinessBodyWriter& body) {
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(command, body);
}

int32_t BusinessHandler::CheckTarget(
    const std::string& account,
    std::optional<QConfAttendee>* target) const {
  *target = shared_->FindAttendee(account);
  if (!*target)
    return common::USER_NO_EXIST;
  return CheckEntered();
}

int32_t BusinessHandler::ApplyRight(const RightRequest& right, bool apply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (OwnStateHolds(shared_->GetOwnAttendee(), right.applying, right.granted,
                    apply)) {
    return right.state_error;
  }
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(right.apply_command, RequestBody().Bool(apply));
}

int32_t BusinessHandler::GrantRight(const RightRequest& right,
                                    const std::string& account,
                                    bool grant) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckPrivilegedTarget(account, &target))
    return error;
  if (TargetStateHolds(*target, right.applying, right.granted, grant))
    return right.state_error;
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(right.grant_command,
                  RequestBody().Record(target->Get().base()).Bool(grant));
}

int32_t BusinessHandler::ApplySpeak(bool apply) {
  return ApplyRight(kSpeechRight, apply);
}

int32_t BusinessHandler::ControlAttendeeSpeak(const std::string& account,
                                              bool grant) {
  return GrantRight(kSpeechRight, account, grant);
}

int32_t BusinessHandler::ApplyDataOperation(bool apply) {
  return ApplyRight(kDataOperationRight, apply);
}

int32_t BusinessHandler::SetAttendeeFlag3(const std::string& account,
                                          bool grant) {
  return GrantRight(kDataOperationRight, account, grant);
}

int32_t BusinessHandler::ApplySyncRight(bool apply) {
  return ApplyRight(kSyncRight, apply);
}

int32_t BusinessHandler::AuthorizeSyncRight(const std::string& account,
                                            bool grant) {
  return GrantRight(kSyncRight, account, grant);
}

int32_t BusinessHandler::SendRoomCommand626(const ConfSyncState_Data& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!HasFlag(shared_->GetOwnAttendee(), kAttendeeSync))
    return common::SYNC_OP_STATE;
  if (int32_t error = CheckEntered())
    return error;
  const int32_t result =
      SendBody(kCmdSendSyncState, RequestBody().Record(data));
  if (result == common::OK) {
    BusinessBodyWriter entry;
    entry.Record(data);
    RecordEntry(layout_record_stream_, entry);
  }
  return result;
}

int32_t BusinessHandler::RequestFlag6(bool take) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shared_->GetOwnAttendee().CanToggleFlag6(take))
    return common::ADMIN_OP_STATE;
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(kCmdAdministratorStatus, RequestBody().Bool(take));
}

int32_t BusinessHandler::SendAttendeeSwitch631(const std::string& account,
                                               bool grant) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckPrivilegedTarget(account, &target))
    return error;
  const bool restricted = IsRestrictedRole(target->Get().role());
  const bool keynote = HasFlag(*target, kAttendeeKeynoteSpeaker);
  const bool refused =
      grant ? !(restricted && !keynote)
            : (!HasFlag(*target, kAttendeeApplyingTempAdministrator) &&
               restricted && !keynote);
  if (refused)
    return common::ADMIN_OP_STATE;
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(kCmdTempAdministrator,
                  RequestBody().Record(target->Get().base()).Bool(grant));
}

int32_t BusinessHandler::ApplyTempAdministrator(const std::string& code) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const QConfAttendee own = shared_->GetOwnAttendee();
  if (!IsRestrictedRole(own.Get().role()) ||
      HasFlag(own,
              kAttendeeKeynoteSpeaker | kAttendeeApplyingTempAdministrator)) {
    return common::ADMIN_OP_STATE;
  }
  if (int32_t error = CheckEntered())
    return error;
  // The server checks the code's MD5 text; the code itself never goes out.
  return SendBody(kCmdApplyTempAdministrator,
                  RequestBody().Str(base::MD5String(code)));
}

int32_t BusinessHandler::ApplyKeynoteSpeaker(bool apply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdApplyKeynoteSpeaker, RequestBody().Bool(apply));
}

int32_t BusinessHandler::SetSpeakerAuthority(const std::string& account,
                                             bool grant) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckPrivilegedTarget(account, &target))
    return error;
  if (TargetStateHolds(*target, kAttendeeApplyingKeynoteSpeaker,
                       kAttendeeKeynoteSpeaker, grant)) {
    return common::SPEAK_STATE;
  }
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(kCmdControlKeynoteSpeaker,
                  RequestBody().Record(target->Get().base()).Bool(grant));
}

int32_t BusinessHandler::SendFlowStatistics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QConfFlowStatistics statistics;
  shared_->FillFlowStatistics(&statistics);
  return SendEntered(kCmdFlowStatistics,
                     RequestBody().Record(statistics.Get()));
}

int32_t BusinessHandler::SetVoiceActive(bool active) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdVoiceActive, RequestBody().Bool(active));
}

int32_t BusinessHandler::RequestScreenShare(bool request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdScreenShare, RequestBody().Bool(request));
}

int32_t BusinessHandler::SendAttendeeValue595(const std::string& account,
                                              uint32_t device_id,
                                              uint64_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  return SendBody(
      kCmdOpenAttendeeVideo,
      RequestBody().Record(target->Get().base()).U32(device_id).U64(value));
}

int32_t BusinessHandler::CloseAttendeeVideo(const std::string& account,
                                            uint32_t device_id,
                                            uint64_t value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shared_->FindAttendee(account))
    return common::USER_NO_EXIST;
  observers_.Notify([&account, device_id](BusinessObserver* o) {
    o->OnAttendeeValueChanged(account, device_id);
  });
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(kCmdCloseAttendeeVideo,
                  RequestBody().Str(account).U32(device_id).U64(value));
}

int32_t BusinessHandler::ClearLocalScreenShare() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const QConfAttendee own = shared_->GetOwnAttendee();
  const std::string account = own.Get().base().account();
  if (HasFlag(own, kAttendeeScreenSharing)) {
    ChangeOwnRecord([](ConfAttendee* record) {
      record->set_flags(record->flags() & ~kAttendeeScreenSharing);
    });
  }
  QConfRunState run_state = shared_->GetRunState();
  if (run_state.IsScreenSharing() &&
      run_state.Get().screen_share_oper() == account) {
    run_state.SetMode(kRunStateScreenSharing, false);
    run_state.SetScreenShareOper(std::string());
    shared_->SetRunState(run_state);
  }
  observers_.Notify(
      [&account](BusinessObserver* o) { o->OnScreenShareStopped(account); });
  return RequestScreenShare(false);
}

int32_t BusinessHandler::AuthorizeScreenShare(const std::string& account,
                                              bool grant) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckPrivilegedTarget(account, &target))
    return error;
  if (int32_t error = CheckEntered())
    return error;
  return SendBody(kCmdAuthorizeScreenShare,
                  RequestBody().Str(account).Bool(grant));
}

}  // namespace conf
