// The steps after a keynote speaker answer or push stored its flag word
// (the flag rows 811, 813 and 814): the role's flag word decides the
// room's keynote mode, its holder's layout sync and its speech state.
#include "meeting/conference/common/business/business_answers.h"

#include "meeting/common/error_codes.h"

namespace conf {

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
