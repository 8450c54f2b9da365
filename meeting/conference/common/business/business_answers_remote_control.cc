// The answers and pushes of remote desktop control. The sharer's record
// names its controller (and carries the controlled bit), the controller's
// record lists the sharers it controls; both sides are kept in step.
#include "meeting/conference/common/business/business_answers.h"

#include "meeting/common/error_codes.h"

namespace conf {

bool BusinessAnswers::ChangeControllerList(const ConfAttendeeBase& controller,
                                           const std::string& sharer,
                                           bool add) {
  std::optional<QConfAttendee> k = Refreshed(controller);
  if (!k)
    return false;
  if (add)
    k->AddRemoteDesktopSharer(sharer);
  else
    k->RemoveRemoteDesktopSharer(sharer);
  h_->WriteAttendee(*k);
  return true;
}

bool BusinessAnswers::ChangeSharer(const ConfAttendeeBase& sharer,
                                   const std::string& controller) {
  std::optional<QConfAttendee> s = Refreshed(sharer);
  if (!s)
    return false;
  ConfAttendee* record = s->Mutable();
  if (controller.empty()) {
    s->ClearRemoteDesktopController();
    record->set_flags(record->flags() & ~kAttendeeDesktopControlled);
  } else {
    s->SetRemoteDesktopController(controller);
    record->set_flags(record->flags() | kAttendeeDesktopControlled);
  }
  h_->WriteAttendee(*s);
  return true;
}

void BusinessAnswers::OnApplyRemoteControlAnswer() {
  const int32_t result = in_.I32();
  const std::string account = in_.Str();
  Call(&BusinessAnswerCallbacks::on_apply_remote_control, result, account);
}

void BusinessAnswers::OnRemoteControlRequestPush() {
  const std::string requester = in_.Str();
  const std::string sharer = in_.Str();
  const uint32_t flags = h_->shared_->GetOwnAttendee().Get().flags();
  // Only a running own share that nobody controls yet can be asked for.
  if (IsOwn(sharer) && (flags & kAttendeeScreenSharing) &&
      !(flags & kAttendeeDesktopControlled)) {
    Call(&BusinessAnswerCallbacks::on_remote_control_request, requester,
         sharer);
  }
}

void BusinessAnswers::OnStopRemoteControlAnswer() {
  const int32_t result = in_.I32();
  const std::string sharer = in_.Str();
  ConfAttendeeBase identity;
  if (result == common::OK)
    in_.Record(&identity);
  if (!Find(sharer))
    return;
  if (result == common::OK) {
    // The received identity is the sharer's.
    identity.set_account(sharer);
    ChangeSharer(identity, std::string());
  }
  Call(&BusinessAnswerCallbacks::on_stop_remote_control_answer, result, sharer);
}

void BusinessAnswers::OnStopRemoteControlPush() {
  ConfAttendeeBase k;
  in_.Record(&k);
  ConfAttendeeBase s;
  in_.Record(&s);
  if (!ChangeControllerList(k, s.account(), false))
    return;
  if (!ChangeSharer(s, std::string()))
    return;
  if (IsOwn(s.account())) {
    Notify([&k](BusinessObserver* o) {
      o->OnBeingControlled(k.account(), false);
    });
  }
  Call(&BusinessAnswerCallbacks::on_remote_control_stopped, k.account(),
       s.account());
}

void BusinessAnswers::OnReplyRemoteControlAnswer() {
  const int32_t result = in_.I32();
  ConfAttendeeBase k;
  in_.Record(&k);
  const bool allow = in_.Bool();
  const bool ok = result == common::OK;
  ConfAttendeeBase own;
  if (ok && allow)
    in_.Record(&own);
  if (allow) {
    if (!Find(k.account()))
      return;
    if (ok) {
      ChangeControllerList(k, OwnAccount(), true);
      ChangeSharer(own, k.account());
      Notify([&k](BusinessObserver* o) {
        o->OnBeingControlled(k.account(), true);
      });
    }
  }
  Call(&BusinessAnswerCallbacks::on_reply_remote_control_answer, result,
       k.account(), allow);
}

void BusinessAnswers::OnReplyRemoteControlPush() {
  ConfAttendeeBase s;
  in_.Record(&s);
  ConfAttendeeBase k;
  in_.Record(&k);
  const bool allow = in_.Bool();
  if (!Find(s.account()))
    return;
  if (allow) {
    ChangeSharer(s, k.account());
    ChangeControllerList(k, s.account(), true);
    if (IsOwn(k.account())) {
      Notify(
          [&s](BusinessObserver* o) { o->OnControlling(s.account(), true); });
    }
  }
  Call(&BusinessAnswerCallbacks::on_remote_control_replied, k.account(),
       s.account(), allow);
}

void BusinessAnswers::OnHandOverControlAnswer() {
  // 713 hands the own desktop over, 694 takes it back.
  const bool start = command_ == 713;
  const int32_t result = in_.I32();
  ConfAttendeeBase k;
  in_.Record(&k);
  ConfAttendeeBase own;
  if (result == common::OK)
    in_.Record(&own);
  if (!Find(k.account()))
    return;
  if (result == common::OK) {
    ChangeControllerList(k, OwnAccount(), start);
    ChangeSharer(own, start ? k.account() : std::string());
    if (start) {
      Notify([&k](BusinessObserver* o) {
        o->OnBeingControlled(k.account(), true);
      });
    }
  }
  Call(start ? &BusinessAnswerCallbacks::on_authorize_remote_control_answer
             : &BusinessAnswerCallbacks::on_take_back_control_answer,
       result, k.account());
}

void BusinessAnswers::OnHandOverControlPush() {
  // 714: a sharer handed its desktop over; 695: it took it back.
  const bool start = command_ == 714;
  ConfAttendeeBase s;
  in_.Record(&s);
  ConfAttendeeBase k;
  in_.Record(&k);
  if (!ChangeSharer(s, start ? k.account() : std::string()))
    return;
  if (ChangeControllerList(k, s.account(), start) && IsOwn(k.account())) {
    Notify([&s, start](BusinessObserver* o) {
      o->OnControlling(s.account(), start);
    });
  }
  Call(start ? &BusinessAnswerCallbacks::on_remote_control_authorized
             : &BusinessAnswerCallbacks::on_control_taken_back,
       k.account(), s.account());
}

}  // namespace conf
