// The answers and pushes of the keynote speaker role: the role's flag
// word decides the room's keynote mode, its holder's layout sync and its
// speech state.
#include "meeting/conference/common/business/business_answers.h"

#include "meeting/common/error_codes.h"

namespace conf {

void BusinessAnswers::OnApplyKeynoteSpeakerAnswer() {
  const int32_t result = in_.I32();
  const bool apply = in_.Bool();
  const bool ok = result == common::OK;
  ConfAttendeeBase identity;
  uint32_t new_flags = 0;
  if (ok) {
    in_.Record(&identity);
    new_flags = in_.U32();
  }
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  QConfAttendee own = h_->shared_->GetOwnAttendee();
  const uint32_t old_flags = own.Get().flags();
  bool run_state_changed = false;
  if (ok) {
    h_->StoreAttendee(own, &identity, new_flags);
    run_state_changed =
        KeynoteSteps(identity.account(), old_flags, new_flags,
                     (new_flags & kAttendeeKeynoteSpeaker) != 0);
  } else {
    new_flags = old_flags;
  }
  Call(&BusinessAnswerCallbacks::on_apply_keynote_speaker, result, OwnAccount(),
       old_flags, new_flags, apply);
  if (run_state_changed)
    h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnKeynoteSpeakerAuthorityAnswer() {
  const int32_t result = in_.I32();
  const bool grant = in_.Bool();
  const bool ok = result == common::OK;
  ConfAttendeeBase identity;
  in_.Record(&identity);
  uint32_t new_flags = 0;
  if (ok)
    new_flags = in_.U32();
  std::optional<QConfAttendee> attendee = Find(identity.account());
  if (!attendee)
    return;
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  const uint32_t old_flags = attendee->Get().flags();
  bool run_state_changed = false;
  if (ok) {
    h_->StoreAttendee(*attendee, &identity, new_flags);
    run_state_changed =
        KeynoteSteps(identity.account(), old_flags, new_flags,
                     (new_flags & kAttendeeKeynoteSpeaker) != 0);
  } else {
    new_flags = old_flags;
  }
  Call(&BusinessAnswerCallbacks::on_keynote_speaker_authority, result,
       identity.account(), old_flags, new_flags, grant);
  if (run_state_changed)
    h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnKeynoteSpeakerAuthorityPush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const uint32_t new_flags = in_.U32();
  const bool keynote = in_.Bool();
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  const std::optional<uint32_t> found =
      h_->SetAttendeeFlags(identity, new_flags);
  if (!found)
    return;
  const uint32_t old_flags = *found;
  const bool run_state_changed =
      KeynoteSteps(identity.account(), old_flags, new_flags, keynote);
  Call(&BusinessAnswerCallbacks::on_keynote_speaker_changed, identity.account(),
       old_flags, new_flags, keynote);
  if (run_state_changed)
    h_->RunStateChanged(old_run_state);
}

bool BusinessAnswers::KeynoteSteps(const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool keynote) {
  const QConfSyncState old_sync = h_->shared_->GetSyncState();
  bool run_state_changed = false;
  QConfRunState run_state = h_->shared_->GetRunState();
  if (keynote) {
    run_state.SetMode(kRunStateKeynoteMode, true);
    run_state.SetKeynoteSpeakerModelOper(account);
    run_state_changed = true;
  } else if (run_state.IsKeynoteMode() &&
             run_state.Get().keynote_speaker_model_oper() == account &&
             // An own attendee still applying keeps the mode it holds.
             (command_ != 811 ||
              !(new_flags & kAttendeeApplyingKeynoteSpeaker))) {
    run_state.SetMode(kRunStateKeynoteMode, false);
    run_state.SetKeynoteSpeakerModelOper(std::string());
    run_state_changed = true;
  }
  if (run_state_changed)
    h_->shared_->SetRunState(run_state);

  const ConfSyncState& sync = old_sync.Get();
  const bool syncing_here = sync.syncing() && sync.syncer() == account;
  bool sync_changed = false;
  if ((new_flags & kAttendeeSync) && !syncing_here) {
    SetSyncing(true, account);
    sync_changed = true;
  } else if (!(new_flags & kAttendeeSync) && syncing_here) {
    SetSyncing(false, account);
    sync_changed = true;
  }

  h_->NotifyRightsChanged();

  const uint32_t speaking = (new_flags & kAttendeeSpeaking) ? 1 : 0;
  if ((old_flags ^ new_flags) & kAttendeeSpeaking) {
    h_->NotifySpeakState(account, speaking);
    if (command_ == 811) {
      Call(&BusinessAnswerCallbacks::on_apply_speak, common::OK, account,
           old_flags, new_flags, speaking != 0);
    } else {
      Call(&BusinessAnswerCallbacks::on_speak_changed, account, old_flags,
           new_flags, speaking != 0);
    }
  }

  if (sync_changed) {
    if (command_ == 811 || (command_ == 814 && IsOwn(account)))
      NotifySyncRight((new_flags & kAttendeeSync) != 0);
    if (h_->callbacks_.on_sync_state_changed)
      h_->callbacks_.on_sync_state_changed(old_sync,
                                           h_->shared_->GetSyncState());
  }
  return run_state_changed;
}

}  // namespace conf
