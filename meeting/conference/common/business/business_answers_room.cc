// The answers and pushes of the room as a whole: its attributes and run
// state, the room switches, subtitles and the conference launcher, room
// operations on an attendee, the lock requests and the waiting room.
#include "meeting/conference/common/business/business_answers.h"

#include "meeting/common/error_codes.h"

namespace conf {

void BusinessAnswers::OnConfAttributePush() {
  ConfAttribute attribute;
  in_.Record(&attribute);
  const QConfAttribute old_attribute = h_->shared_->GetAttribute();
  // Another room's attributes are none of this client's business.
  if (attribute.conf_id() != old_attribute.Get().conf_id())
    return;
  ConfRunState run_state;
  in_.Record(&run_state);
  const QConfRunState old_run_state = ReplaceRunState(run_state);
  h_->shared_->SetAttribute(QConfAttribute(attribute));
  const QConfAttribute current = h_->shared_->GetAttribute();
  if (h_->callbacks_.on_attribute_changed)
    h_->callbacks_.on_attribute_changed(old_attribute, current);
  h_->RunStateChanged(old_run_state);
  const QConfRunState current_run_state = h_->shared_->GetRunState();
  Notify([&](BusinessObserver* o) {
    o->OnConfAttributeChanged(old_attribute, current, old_run_state,
                              current_run_state);
  });
}

void BusinessAnswers::OnConferenceDeletedPush() {
  const uint32_t conference_id = in_.U32();
  if (conference_id == h_->shared_->GetAttribute().Get().conf_id())
    Call(&BusinessAnswerCallbacks::on_conference_deleted, conference_id);
}

void BusinessAnswers::OnCommand774Answer() {
  const uint32_t conference_id = in_.U32();
  const int32_t value = in_.I32();
  if (conference_id == h_->shared_->GetAttribute().Get().conf_id()) {
    Call(&BusinessAnswerCallbacks::on_command774_answer, conference_id, value);
  }
}

void BusinessAnswers::OnRoomNoticePush() {
  const std::string a = in_.Str();
  const std::string b = in_.Str();
  const int32_t x = in_.I32();
  const int32_t y = in_.I32();
  Call(&BusinessAnswerCallbacks::on_room_notice, a, b, x != 0, y);
}

void BusinessAnswers::OnSetRoomAttributeAnswer() {
  const int32_t result = in_.I32();
  const int32_t kind = in_.I32();
  const int32_t value = in_.I32();
  const bool ok = result == common::OK;
  ConfRunState run_state;
  std::vector<std::string> waiting;
  if (ok) {
    in_.Record(&run_state);
    if (kind == 0 && value != 0 && in_.remaining() > 0)
      waiting = in_.StrList();
  }
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  if (ok) {
    h_->shared_->SetRunState(QConfRunState(run_state));
    if (kind == 0) {
      h_->lock_request_list_ = std::move(waiting);
    } else if (kind == 1) {
      h_->NotifyRightsChanged();
    }
  }
  Call(&BusinessAnswerCallbacks::on_set_room_attribute_answer, result, kind,
       value);
  if (ok)
    h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnSetRoomAttributePush() {
  ConfAttendeeBase op;
  in_.Record(&op);
  const int32_t kind = in_.I32();
  const int32_t value = in_.I32();
  ConfRunState run_state;
  in_.Record(&run_state);
  const QConfRunState old_run_state = ReplaceRunState(run_state);
  if (kind == 1)
    h_->NotifyRightsChanged();
  Call(&BusinessAnswerCallbacks::on_set_room_attribute, op.account(), kind,
       value);
  h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnRunStateAnswer() {
  const int32_t result = in_.I32();
  const bool is816 = command_ == 817;
  if (is816)
    in_.I32();
  const bool ok = result == common::OK;
  ConfRunState run_state;
  if (ok)
    in_.Record(&run_state);
  if (is816)
    Call(&BusinessAnswerCallbacks::on_command816_answer, result);
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  if (ok)
    h_->shared_->SetRunState(QConfRunState(run_state));
  if (!is816)
    Call(&BusinessAnswerCallbacks::on_command649_answer, result);
  if (ok)
    h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnRunStatePush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const bool is816 = command_ == 818;
  if (is816)
    in_.I32();
  ConfRunState run_state;
  in_.Record(&run_state);
  const QConfRunState old_run_state = ReplaceRunState(run_state);
  Call(is816 ? &BusinessAnswerCallbacks::on_command816
             : &BusinessAnswerCallbacks::on_command649,
       identity.account());
  h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnSetSubtitlesAnswer() {
  const int32_t result = in_.I32();
  const std::string text = in_.Str();
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  if (result == common::OK) {
    QConfRunState run_state = old_run_state;
    run_state.SetSubtitles(text);
    run_state.SetFullscreenSubtitlesOper(OwnAccount());
    h_->shared_->SetRunState(run_state);
  }
  Call(&BusinessAnswerCallbacks::on_set_subtitles_answer, result, text);
  if (result == common::OK)
    h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnSetSubtitlesPush() {
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const std::string text = in_.Str();
  if (!Find(identity.account()))
    return;
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  QConfRunState run_state = old_run_state;
  run_state.SetSubtitles(text);
  run_state.SetFullscreenSubtitlesOper(identity.account());
  h_->shared_->SetRunState(run_state);
  Call(&BusinessAnswerCallbacks::on_subtitles, identity.account(), text);
  h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnConferenceLauncherAnswer() {
  const int32_t result = in_.I32();
  const bool on = in_.Bool();
  if (result != common::OK) {
    Call(&BusinessAnswerCallbacks::on_conference_launcher_answer, result, on);
    return;
  }
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  QConfRunState run_state = old_run_state;
  run_state.SetConferenceLauncher(on ? OwnAccount() : std::string());
  h_->shared_->SetRunState(run_state);
  Call(&BusinessAnswerCallbacks::on_conference_launcher_answer, result, on);
  h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnConferenceLauncherPush() {
  std::string account = in_.Str();
  const bool on = in_.Bool();
  const QConfRunState old_run_state = h_->shared_->GetRunState();
  QConfRunState run_state = old_run_state;
  if (on) {
    run_state.SetConferenceLauncher(account);
  } else {
    // A bare "off" names the launcher that gave up.
    if (account.empty())
      account = old_run_state.Get().conference_launcher();
    run_state.SetConferenceLauncher(std::string());
  }
  h_->shared_->SetRunState(run_state);
  Call(&BusinessAnswerCallbacks::on_conference_launcher, account, on);
  h_->RunStateChanged(old_run_state);
}

void BusinessAnswers::OnRoomOperationAnswer() {
  const int32_t result = in_.I32();
  ConfAttendeeBase identity;
  in_.Record(&identity);
  const int32_t operation = in_.remaining() > 0 ? in_.I32() : 0;
  Call(&BusinessAnswerCallbacks::on_room_operation_answer, result,
       identity.account(), operation);
}

void BusinessAnswers::OnRoomOperationPush() {
  ConfAttendeeBase op;
  in_.Record(&op);
  ConfAttendeeBase target;
  in_.Record(&target);
  const int32_t operation = in_.I32();
  // The others hear of the outcome through the leave push.
  if (IsOwn(target.account())) {
    Call(&BusinessAnswerCallbacks::on_room_operation, op.account(),
         target.account(), operation);
  }
}

void BusinessAnswers::OnLockRequestPush() {
  std::string account = in_.Str();
  const QConfRunState run_state = h_->shared_->GetRunState();
  if (run_state.IsLocked() && run_state.Get().lock_oper() == OwnAccount())
    h_->lock_request_list_.push_back(std::move(account));
}

void BusinessAnswers::OnWaitingRoomListAnswer() {
  const int32_t result = in_.I32();
  std::vector<ConfWaitEntryAttendee> waiting;
  if (result == common::OK)
    waiting = in_.RecordList<ConfWaitEntryAttendee>();
  Call(&BusinessAnswerCallbacks::on_waiting_room_list, result, waiting);
}

void BusinessAnswers::OnWaitingRoomTextAnswer() {
  const std::string text = in_.Str();
  Call(&BusinessAnswerCallbacks::on_waiting_room_text, text);
}

}  // namespace conf
