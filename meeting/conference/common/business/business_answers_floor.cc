// The answers and pushes of the floor, rights and roles: speech, data
// operation, the sync right, the administrator status and the temporary
// administrator, screen sharing, muting and voice sending. The server
// sends the new flag word; the handler stores it and derives the sync
// state and the notifications from the old and the new word.
#include "meeting/conference/common/business/business_answers.h"

#include "meeting/common/error_codes.h"

namespace conf {

// clang-format off
const BusinessAnswers::FlagRow BusinessAnswers::kFlagRows[] = {
    {591, FlagShape::kOwnAnswer, FlagEffect::kSpeakState,
     &BusinessAnswerCallbacks::on_apply_speak, nullptr},
    {593, FlagShape::kTargetAnswer, FlagEffect::kSpeakState,
     &BusinessAnswerCallbacks::on_control_speak, nullptr},
    {594, FlagShape::kPush, FlagEffect::kSpeakState,
     nullptr, &BusinessAnswerCallbacks::on_speak_changed},
    {617, FlagShape::kOwnAnswer, FlagEffect::kRightsWhenDataOperation,
     &BusinessAnswerCallbacks::on_apply_data_operation, nullptr},
    {619, FlagShape::kTargetAnswer, FlagEffect::kNone,
     &BusinessAnswerCallbacks::on_authorize_data_operation, nullptr},
    {620, FlagShape::kPush, FlagEffect::kRightsWhenOwn,
     nullptr, &BusinessAnswerCallbacks::on_data_operation_changed},
    {622, FlagShape::kOwnAnswer, FlagEffect::kOwnSyncRight,
     &BusinessAnswerCallbacks::on_apply_sync_right, nullptr},
    {624, FlagShape::kTargetAnswer, FlagEffect::kGrantedSyncRight,
     &BusinessAnswerCallbacks::on_authorize_sync_right, nullptr},
    {625, FlagShape::kPush, FlagEffect::kPushedSyncRight,
     nullptr, &BusinessAnswerCallbacks::on_sync_right_changed},
    {630, FlagShape::kOwnAnswer, FlagEffect::kRights,
     &BusinessAnswerCallbacks::on_administrator_status, nullptr},
    {632, FlagShape::kTargetAnswer, FlagEffect::kTempAdministratorRole,
     &BusinessAnswerCallbacks::on_temp_administrator, nullptr},
    {811, FlagShape::kOwnAnswer, FlagEffect::kKeynote,
     &BusinessAnswerCallbacks::on_apply_keynote_speaker, nullptr},
    {813, FlagShape::kTargetAnswer, FlagEffect::kKeynote,
     &BusinessAnswerCallbacks::on_keynote_speaker_authority, nullptr},
    {814, FlagShape::kPush, FlagEffect::kKeynote,
     nullptr, &BusinessAnswerCallbacks::on_keynote_speaker_changed},
};
// clang-format on

void BusinessAnswers::OnFlagAnswer() {
  const FlagRow* row = nullptr;
  for (const FlagRow& candidate : kFlagRows) {
    if (candidate.command == command_)
      row = &candidate;
  }
  if (!row)
    return;
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  if (row->shape == FlagShape::kPush) {
    ConfAttendeeBase identity;
    in_.Record(&identity);
    const uint32_t new_flags = in_.U32();
    const bool arg = in_.Bool();
    const std::optional<uint32_t> old_flags =
        h_->SetAttendeeFlags(identity, new_flags);
    if (!old_flags)
      return;
    const bool run_state_changed =
        ApplyFlagEffect(*row, identity.account(), *old_flags, new_flags, arg);
    Call(row->push, identity.account(), *old_flags, new_flags, arg);
    if (run_state_changed)
      h_->RunStateChanged(old_run_state);
    return;
  }

  const int32_t result = in_.I32();
  const bool arg = in_.Bool();
  const bool ok = result == common::OK;
  ConfAttendeeBase identity;
  uint32_t new_flags = 0;
  if (row->shape == FlagShape::kTargetAnswer)
    in_.Record(&identity);
  if (ok) {
    if (row->shape == FlagShape::kOwnAnswer)
      in_.Record(&identity);
    new_flags = in_.U32();
  }
  std::optional<QConfAttendee> attendee =
      row->shape == FlagShape::kOwnAnswer
          ? std::optional<QConfAttendee>(h_->shared_->GetOwnAttendee())
          : Find(identity.account());
  if (!attendee)
    return;
  const uint32_t old_flags = attendee->Get().flags();
  std::string account = attendee->Get().base().account();
  bool run_state_changed = false;
  if (ok) {
    h_->StoreAttendee(*attendee, &identity, new_flags,
                      [row, arg](ConfAttendee* record) {
                        if (row->effect == FlagEffect::kTempAdministratorRole)
                          record->set_role(arg ? 2 : 0);
                      });
    account = identity.account();
    run_state_changed =
        ApplyFlagEffect(*row, account, old_flags, new_flags, arg);
  } else {
    new_flags = old_flags;
  }
  Call(row->answer, result, account, old_flags, new_flags, arg);
  if (run_state_changed)
    h_->RunStateChanged(old_run_state);
}

bool BusinessAnswers::ApplyFlagEffect(const FlagRow& row,
                                      const std::string& account,
                                      uint32_t old_flags,
                                      uint32_t new_flags,
                                      bool arg) {
  switch (row.effect) {
    case FlagEffect::kNone:
    case FlagEffect::kTempAdministratorRole:
      return false;
    case FlagEffect::kKeynote:
      // A push says whether the attendee holds the role; an answer's flag
      // word does.
      return KeynoteSteps(account, old_flags, new_flags,
                          row.shape == FlagShape::kPush
                              ? arg
                              : (new_flags & kAttendeeKeynoteSpeaker) != 0);
    case FlagEffect::kSpeakState:
      h_->NotifySpeakState(account, (new_flags & kAttendeeSpeaking) ? 1 : 0);
      return false;
    case FlagEffect::kRightsWhenDataOperation:
      if ((old_flags | new_flags) & kAttendeeDataOperation)
        h_->NotifyRightsChanged();
      return false;
    case FlagEffect::kRightsWhenOwn:
      if (IsOwn(account))
        h_->NotifyRightsChanged();
      return false;
    case FlagEffect::kRights:
      h_->NotifyRightsChanged();
      return false;
    case FlagEffect::kOwnSyncRight:
      if (new_flags & kAttendeeSync) {
        SetSyncing(true, account);
        NotifySyncRight(true);
      } else if (old_flags & kAttendeeSync) {
        SetSyncing(false, account);
        NotifySyncRight(false);
      }
      return false;
    case FlagEffect::kGrantedSyncRight:
      // The grant itself decides, whatever the new flag word says.
      if (arg)
        SetSyncing(true, account);
      else if (old_flags & kAttendeeSync)
        SetSyncing(false, account);
      return false;
    case FlagEffect::kPushedSyncRight:
      if (new_flags & kAttendeeSync)
        SetSyncing(true, account);
      else if (old_flags & kAttendeeSync)
        SetSyncing(false, account);
      if (IsOwn(account))
        NotifySyncRight((new_flags & kAttendeeSync) != 0);
      return false;
  }
  return false;
}

void BusinessAnswers::OnApplyTempAdministratorAnswer() {
  const int32_t result = in_.I32();
  ConfAttendeeBase identity;
  if (result == common::OK) {
    in_.Record(&identity);
    QConfAttendee own = h_->shared_->GetOwnAttendee();
    Refresh(&own, identity);
    own.Mutable()->set_role(2);
    h_->shared_->SetOwnAttendee(own);
    h_->NotifyRightsChanged();
  }
  Call(&BusinessAnswerCallbacks::on_apply_temp_administrator, result,
       OwnAccount());
}

void BusinessAnswers::OnTempAdministratorPush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const uint32_t new_flags = in_.U32();
  const uint8_t role = in_.Byte();
  const std::optional<uint32_t> old_flags = h_->SetAttendeeFlags(
      identity, new_flags, [new_flags, role](ConfAttendee* record) {
        // An administrator keeps its role when it is made temporary
        // administrator as well.
        if (role == 0)
          record->set_role(0);
        else if (!(new_flags & kAttendeeApplyingTempAdministrator))
          record->set_role(role);
      });
  if (!old_flags)
    return;
  if (IsOwn(identity.account()))
    h_->NotifyRightsChanged();
  Call(&BusinessAnswerCallbacks::on_temp_administrator_changed,
       identity.account(), *old_flags, new_flags, role != 0);
}

void BusinessAnswers::OnScreenShareAnswer() {
  const int32_t result = in_.I32();
  const bool start = in_.Bool();
  const bool ok = result == common::OK;
  ConfAttendeeBase identity;
  uint32_t new_flags = 0;
  ConfScreenSharer sharer;
  ConfRunState run_state;
  if (ok) {
    in_.Record(&identity);
    new_flags = in_.U32();
    in_.Record(&sharer);
    in_.Record(&run_state);
  }
  QConfRunState old_run_state = h_->shared_->GetRunState();
  QConfAttendee own = h_->shared_->GetOwnAttendee();
  const uint32_t old_flags = own.Get().flags();
  if (ok) {
    h_->shared_->SetRunState(QConfRunState(run_state));
    h_->StoreAttendee(own, &identity, new_flags);
    const std::string account = identity.account();
    if (start) {
      const QConfScreenSharer record(sharer);
      Notify(
          [&record](BusinessObserver* o) { o->OnScreenShareStarted(record); });
    } else {
      Notify([&account](BusinessObserver* o) {
        o->OnScreenShareStopped(account);
      });
    }
  } else {
    new_flags = old_flags;
  }
  Call(start ? &BusinessAnswerCallbacks::on_screen_share_started_answer
             : &BusinessAnswerCallbacks::on_screen_share_stopped_answer,
       result, old_flags, new_flags);
  if (ok)
    h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnScreenSharePush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const uint32_t new_flags = in_.U32();
  const bool start = in_.Bool();
  ConfScreenSharer sharer;
  in_.Record(&sharer);
  ConfRunState run_state;
  in_.Record(&run_state);
  const QConfRunState old_run_state = ReplaceRunState(run_state);
  const std::optional<uint32_t> found =
      h_->SetAttendeeFlags(identity, new_flags);
  if (!found)
    return;
  const uint32_t old_flags = *found;
  const std::string& account = identity.account();
  if (start) {
    const QConfScreenSharer record(sharer);
    Notify([&record](BusinessObserver* o) { o->OnScreenShareStarted(record); });
    Call(&BusinessAnswerCallbacks::on_screen_share_started, account, old_flags,
         new_flags);
  } else {
    Notify(
        [&account](BusinessObserver* o) { o->OnScreenShareStopped(account); });
    Call(&BusinessAnswerCallbacks::on_screen_share_stopped, account, old_flags,
         new_flags);
  }
  h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnAuthorizeScreenShareAnswer() {
  const int32_t result = in_.I32();
  const std::string account = in_.Str();
  const bool grant = in_.Bool();
  Call(&BusinessAnswerCallbacks::on_authorize_screen_share_answer, result,
       account, grant);
}

void BusinessAnswers::OnAuthorizeScreenSharePush() {
  ConfAttendeeBase op;
  in_.Record(&op);
  const std::string account = in_.Str();
  const bool grant = in_.Bool();
  if (IsOwn(account)) {
    Call(&BusinessAnswerCallbacks::on_screen_share_authorized, op.account(),
         account, grant);
  }
}

void BusinessAnswers::OnMuteAccountAnswer() {
  const int32_t result = in_.I32();
  const std::string account = in_.Str();
  const bool microphone = in_.Bool();
  const bool mute = in_.Bool();
  if (result != common::OK) {
    Call(&BusinessAnswerCallbacks::on_mute_answer, result, account, microphone,
         mute, 0u, 0u);
    return;
  }
  ConfAttendeeBase identity;
  in_.Record(&identity);
  std::optional<QConfAttendee> attendee = Find(identity.account());
  if (!attendee)
    return;
  const uint32_t old_flags = attendee->Get().flags();
  const uint32_t new_flags = h_->MutedFlags(old_flags, microphone, mute);
  h_->StoreAttendee(*attendee, &identity, new_flags);
  Call(&BusinessAnswerCallbacks::on_mute_answer, result, account, microphone,
       mute, old_flags, new_flags);
}

void BusinessAnswers::OnMuteAccountPush() {
  ConfAttendeeBase op;
  in_.Record(&op);
  ConfAttendeeBase target;
  in_.Record(&target);
  const bool microphone = in_.Bool();
  const bool mute = in_.Bool();
  std::optional<QConfAttendee> attendee = Find(target.account());
  if (!attendee)
    return;
  const uint32_t old_flags = attendee->Get().flags();
  const uint32_t new_flags = h_->MutedFlags(old_flags, microphone, mute);
  h_->StoreAttendee(*attendee, &target, new_flags);
  Call(&BusinessAnswerCallbacks::on_mute, op.account(), target.account(),
       microphone, mute, old_flags, new_flags);
}

void BusinessAnswers::OnVoiceActiveAnswer() {
  const int32_t result = in_.I32();
  const bool active = in_.Bool();
  if (result != common::OK)
    return;
  ConfVoiceSpeaker speaker;
  in_.Record(&speaker);
  NotifyVoiceSpeaker(speaker, active);
}

void BusinessAnswers::OnVoiceActivePush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const bool active = in_.Bool();
  ConfVoiceSpeaker speaker;
  in_.Record(&speaker);
  // The voice of an attendee this client does not list still reaches the
  // modules.
  NotifyVoiceSpeaker(speaker, active);
}

void BusinessAnswers::NotifyVoiceSpeaker(const ConfVoiceSpeaker& speaker,
                                         bool active) {
  const QConfVoiceSpeaker record(speaker);
  const std::string& account = speaker.account();
  Notify([&](BusinessObserver* o) {
    if (active)
      o->OnVoiceSpeakerActive(account, record);
    else
      o->OnVoiceSpeakerInactive(account, record);
  });
}

}  // namespace conf
