// The answers and pushes of media play, playback, the sign-in period and
// server recording. They change the acting attendee's flag word and the
// room's run state; every handler reads its whole body before it changes
// anything, so a body that does not parse leaves the room as it was.
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_answer_fields.h"

namespace conf {

namespace {

// The time a sign-in period answer reports: when it started, or when it
// stopped.
base::Time SignInTime(const ConfRunState& run_state, bool start) {
  return base::Time::FromInternalValue(static_cast<int64_t>(
      start ? run_state.start_time() : run_state.stop_time()));
}

}  // namespace

const BusinessHandler::PduRoute BusinessHandler::kMediaRoutes[] = {
    {kCmdMediaPlayAnswer, &BusinessHandler::OnMediaPlayAnswer, true},
    {kCmdMediaPlayPush, &BusinessHandler::OnMediaPlayPush, true},
    {kCmdMediaPlayStateAnswer, &BusinessHandler::OnMediaPlayStateAnswer, true},
    {kCmdMediaPlayStatePush, &BusinessHandler::OnMediaPlayStatePush, true},
    {kCmdSetSignInAnswer, &BusinessHandler::OnSetSignInAnswer, true},
    {kCmdSetSignInPush, &BusinessHandler::OnSetSignInPush, true},
    {kCmdSignInAnswer,
     &BusinessHandler::
         OnFieldsMessage<&BusinessCallbacks::on_sign_in, false, int32_t>,
     true},
    {kCmdSignInPush, &BusinessHandler::OnSignInPush, true},
    {kCmdSignInListAnswer, &BusinessHandler::OnSignInListAnswer, true},
    {kCmdPlaybackAnswer, &BusinessHandler::OnPlaybackAnswer, true},
    {kCmdPlaybackPush, &BusinessHandler::OnPlaybackPush, true},
    {kCmdCommand699Answer, &BusinessHandler::OnCommand699Answer, true},
    {kCmdCommand699Push, &BusinessHandler::OnCommand699Push, true},
    {kCmdServerRecordingAnswer, &BusinessHandler::OnServerRecordingAnswer,
     true},
    {kCmdServerRecordingPush, &BusinessHandler::OnServerRecordingPush, true},
    {kCmdCommand705Answer, &BusinessHandler::OnCommand705Answer, true},
    {kCmdCommand705Push, &BusinessHandler::OnCommand705Push, true},
    {kCmdRecordServerState, &BusinessHandler::OnRecordServerStatePush, true},
    {0, nullptr, false},
};

void BusinessHandler::ApplyOwnAndRoom(const ConfRunState& run_state,
                                      const ConfAttendeeBase& identity,
                                      uint32_t flags) {
  shared_->SetRunState(QConfRunState(run_state));
  StoreAttendee(shared_->GetOwnAttendee(), &identity, flags);
}

uint32_t BusinessHandler::ReadOwnAndRoom(BusinessBodyReader& reader) {
  ConfAttendeeBase identity;
  reader.Record(&identity);
  const uint32_t flags = reader.U32();
  ConfRunState run_state;
  reader.Record(&run_state);
  ApplyOwnAndRoom(run_state, identity, flags);
  return flags;
}

std::optional<uint32_t> BusinessHandler::ApplyAttendeeAndRoom(
    const ConfAttendeeBase& identity,
    uint32_t flags,
    const ConfRunState& run_state) {
  shared_->SetRunState(QConfRunState(run_state));
  return SetAttendeeFlags(identity, flags);
}

void BusinessHandler::WriteAttendee(const QConfAttendee& attendee) {
  if (attendee.Get().base().account() ==
      shared_->GetOwnAttendee().Get().base().account()) {
    shared_->SetOwnAttendee(attendee);
  } else {
    shared_->UpdateAttendee(attendee);
  }
}

void BusinessHandler::StoreAttendee(
    QConfAttendee attendee,
    const ConfAttendeeBase* identity,
    uint32_t flags,
    const std::function<void(ConfAttendee*)>& change) {
  ConfAttendee* record = attendee.Mutable();
  if (identity)
    *record->mutable_base() = *identity;
  record->set_flags(flags);
  if (change)
    change(record);
  WriteAttendee(attendee);
}

std::optional<uint32_t> BusinessHandler::SetAttendeeFlags(
    const ConfAttendeeBase& identity,
    uint32_t flags,
    const std::function<void(ConfAttendee*)>& change) {
  std::optional<QConfAttendee> attendee =
      shared_->FindAttendee(identity.account());
  if (!attendee)
    return std::nullopt;
  const uint32_t old_flags = attendee->Get().flags();
  StoreAttendee(*attendee, &identity, flags, change);
  return old_flags;
}

void BusinessHandler::RunStateChanged(const QConfRunState& old_run_state) {
  if (callbacks_.on_run_state_changed)
    callbacks_.on_run_state_changed(old_run_state, shared_->GetRunState());
}

void BusinessHandler::OnMediaPlayAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const std::string path = reader.Str();
  const int32_t value = reader.I32();
  const bool start = reader.Bool();
  const QConfRunState old_run_state = shared_->GetRunState();
  const uint32_t old_flags = shared_->GetOwnAttendee().Get().flags();
  uint32_t flags = old_flags;
  if (result == common::OK)
    flags = ReadOwnAndRoom(reader);
  if (start && callbacks_.on_media_play_started)
    callbacks_.on_media_play_started(result, path, value, old_flags, flags);
  if (!start && callbacks_.on_media_play_stopped)
    callbacks_.on_media_play_stopped(result, old_flags, flags);
  if (result == common::OK)
    RunStateChanged(old_run_state);
}

void BusinessHandler::OnMediaPlayStateAnswer(const uint8_t* body,
                                             size_t length) {
  HandleStateAnswer(body, length, true);
}

void BusinessHandler::OnPlaybackAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const std::string path = reader.Str();
  const bool start = reader.Bool();
  const QConfRunState old_run_state = shared_->GetRunState();
  const uint32_t old_flags = shared_->GetOwnAttendee().Get().flags();
  uint32_t flags = old_flags;
  if (result == common::OK)
    flags = ReadOwnAndRoom(reader);
  if (start && callbacks_.on_playback_started)
    callbacks_.on_playback_started(result, path, old_flags, flags);
  if (!start && callbacks_.on_playback_stopped)
    callbacks_.on_playback_stopped(result, old_flags, flags);
  if (result == common::OK)
    RunStateChanged(old_run_state);
}

void BusinessHandler::OnCommand699Answer(const uint8_t* body, size_t length) {
  HandleStateAnswer(body, length, false);
}

void BusinessHandler::HandleStateAnswer(const uint8_t* body,
                                        size_t length,
                                        bool media_play) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const bool state = reader.Bool();
  reader.I32();
  const QConfRunState old_run_state = shared_->GetRunState();
  const uint32_t old_flags = shared_->GetOwnAttendee().Get().flags();
  uint32_t flags = old_flags;
  if (result == common::OK) {
    ConfRunState run_state;
    reader.Record(&run_state);
    // 662 carries the own identity and flags only when the server sends
    // them; 700 always does.
    std::optional<ConfAttendeeBase> identity;
    if (!media_play || reader.remaining() > 0) {
      identity.emplace();
      reader.Record(&*identity);
      flags = reader.U32();
    }
    shared_->SetRunState(QConfRunState(run_state));
    if (identity)
      StoreAttendee(shared_->GetOwnAttendee(), &*identity, flags);
  }
  const auto& callback =
      media_play ? callbacks_.on_media_play_state : callbacks_.on_command699;
  if (callback)
    callback(result, state, old_flags, flags);
  if (result == common::OK)
    RunStateChanged(old_run_state);
}

void BusinessHandler::OnMediaPlayPush(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase identity;
  reader.Record(&identity);
  const uint32_t flags = reader.U32();
  const std::string path = reader.Str();
  const int32_t value = reader.I32();
  const bool start = reader.Bool();
  ConfRunState run_state;
  reader.Record(&run_state);
  const QConfRunState old_run_state = shared_->GetRunState();
  const std::optional<uint32_t> old_flags =
      ApplyAttendeeAndRoom(identity, flags, run_state);
  if (!old_flags)
    return;
  const std::string& account = identity.account();
  if (start && callbacks_.on_media_play_started_push) {
    callbacks_.on_media_play_started_push(account, path, value, *old_flags,
                                          flags);
  }
  if (!start && callbacks_.on_media_play_stopped_push)
    callbacks_.on_media_play_stopped_push(account, *old_flags, flags);
  RunStateChanged(old_run_state);
}

void BusinessHandler::OnMediaPlayStatePush(const uint8_t* body, size_t length) {
  HandleStatePush(body, length, true);
}

void BusinessHandler::OnPlaybackPush(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase identity;
  reader.Record(&identity);
  const uint32_t flags = reader.U32();
  const bool start = reader.Bool();
  ConfRunState run_state;
  reader.Record(&run_state);
  const QConfRunState old_run_state = shared_->GetRunState();
  const std::optional<uint32_t> old_flags =
      ApplyAttendeeAndRoom(identity, flags, run_state);
  if (!old_flags)
    return;
  const std::string& account = identity.account();
  const AccountFlagsCallback& callback =
      start ? callbacks_.on_playback_started_push
            : callbacks_.on_playback_stopped_push;
  if (callback)
    callback(account, *old_flags, flags);
  RunStateChanged(old_run_state);
}

void BusinessHandler::OnCommand699Push(const uint8_t* body, size_t length) {
  HandleStatePush(body, length, false);
}

void BusinessHandler::HandleStatePush(const uint8_t* body,
                                      size_t length,
                                      bool media_play) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase identity;
  reader.Record(&identity);
  const bool state = reader.Bool();
  reader.I32();
  ConfRunState run_state;
  reader.Record(&run_state);
  const std::string& account = identity.account();
  // The flag word follows only for an attendee of the room.
  const uint32_t flags = shared_->FindAttendee(account) ? reader.U32() : 0;
  const QConfRunState old_run_state = shared_->GetRunState();
  const std::optional<uint32_t> old_flags =
      ApplyAttendeeAndRoom(identity, flags, run_state);
  if (!old_flags)
    return;
  if (media_play) {
    observers_.Notify([&account, state](BusinessObserver* o) {
      o->OnMediaPlayStateChanged(account, state);
    });
  }
  const auto& callback = media_play ? callbacks_.on_media_play_state_push
                                    : callbacks_.on_command699_push;
  if (callback)
    callback(account, state, *old_flags, flags);
  RunStateChanged(old_run_state);
}

void BusinessHandler::OnSetSignInAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const bool start = reader.I32() != 0;
  const QConfRunState old_run_state = shared_->GetRunState();
  if (result == common::OK) {
    ConfRunState run_state;
    reader.Record(&run_state);
    shared_->SetRunState(QConfRunState(run_state));
  }
  if (callbacks_.on_sign_in_period) {
    callbacks_.on_sign_in_period(
        result, start, SignInTime(shared_->GetRunState().Get(), start));
  }
  if (result == common::OK)
    RunStateChanged(old_run_state);
}

void BusinessHandler::OnSetSignInPush(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const std::string account = reader.Str();
  if (!shared_->FindAttendee(account))
    return;
  const bool start = reader.I32() != 0;
  ConfRunState run_state;
  reader.Record(&run_state);
  const QConfRunState old_run_state = shared_->GetRunState();
  shared_->SetRunState(QConfRunState(run_state));
  if (callbacks_.on_sign_in_period_push)
    callbacks_.on_sign_in_period_push(account, start,
                                      SignInTime(run_state, start));
  RunStateChanged(old_run_state);
}

void BusinessHandler::OnSignInPush(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const std::string account = reader.Str();
  // Somebody who left before the push came is of no interest.
  if (!shared_->FindAttendee(account))
    return;
  const base::Time time = ReadField<TimeField>(reader);
  if (callbacks_.on_signed_in)
    callbacks_.on_signed_in(account, time);
}

void BusinessHandler::OnSignInListAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  std::vector<SigninInfo> records;
  if (result == common::OK)
    records = reader.RecordList<SigninInfo>();
  if (callbacks_.on_sign_in_records) {
    callbacks_.on_sign_in_records(
        result, shared_->GetRunState().Get().signin_launcher(), records);
  }
}

void BusinessHandler::OnServerRecordingAnswer(const uint8_t* body,
                                              size_t length) {
  HandleRecordingAnswer(body, length, true);
}

void BusinessHandler::OnCommand705Answer(const uint8_t* body, size_t length) {
  HandleRecordingAnswer(body, length, false);
}

void BusinessHandler::OnServerRecordingPush(const uint8_t* body,
                                            size_t length) {
  HandleRecordingPush(body, length, true);
}

void BusinessHandler::OnCommand705Push(const uint8_t* body, size_t length) {
  HandleRecordingPush(body, length, false);
}

void BusinessHandler::HandleRecordingAnswer(const uint8_t* body,
                                            size_t length,
                                            bool with_text) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const bool room = reader.Bool();
  const bool start = reader.Bool();
  if (with_text)
    reader.Str();
  else
    reader.I32();
  const std::string previous =
      shared_->GetRunState().Get().server_record_oper();
  const QConfRunState old_run_state = shared_->GetRunState();
  if (result == common::OK) {
    // A room change carries the run state, an own one the own flag word.
    if (room) {
      ConfRunState run_state;
      reader.Record(&run_state);
      shared_->SetRunState(QConfRunState(run_state));
    } else {
      ConfAttendeeBase identity;
      reader.Record(&identity);
      const uint32_t flags = reader.U32();
      StoreAttendee(shared_->GetOwnAttendee(), &identity, flags);
    }
  }
  const std::string account = shared_->GetOwnAttendee().Get().base().account();
  if (!with_text) {
    if (callbacks_.on_command705)
      callbacks_.on_command705(result, room, start);
  } else if (start) {
    // Observers learn of a failed request too: the result tells them.
    if (room)
      NotifyServerRecordState(result, previous, account, 1);
    if (callbacks_.on_server_recording_started)
      callbacks_.on_server_recording_started(result, room);
  } else {
    if (callbacks_.on_server_recording_stopped)
      callbacks_.on_server_recording_stopped(result, room);
    if (room)
      NotifyServerRecordState(result, previous, account, 0);
  }
  if (result == common::OK && room)
    RunStateChanged(old_run_state);
}

void BusinessHandler::HandleRecordingPush(const uint8_t* body,
                                          size_t length,
                                          bool with_text) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase identity;
  reader.Record(&identity);
  const bool room = reader.Bool();
  const bool start = reader.Bool();
  if (with_text)
    reader.Str();
  else
    reader.I32();
  const std::string& account = identity.account();
  std::optional<QConfAttendee> attendee = shared_->FindAttendee(account);
  if (!attendee)
    return;
  ConfRunState run_state;
  uint32_t flags = 0;
  if (room)
    reader.Record(&run_state);
  else
    flags = reader.U32();
  const std::string previous =
      shared_->GetRunState().Get().server_record_oper();
  const QConfRunState old_run_state = shared_->GetRunState();
  if (room)
    shared_->SetRunState(QConfRunState(run_state));
  else
    StoreAttendee(*attendee, nullptr, flags);
  if (!with_text) {
    if (callbacks_.on_command705_push)
      callbacks_.on_command705_push(account, room, start);
    if (room)
      RunStateChanged(old_run_state);
    return;
  }
  if (start) {
    if (room)
      NotifyServerRecordState(common::OK, previous, account, 1);
    if (callbacks_.on_server_recording_started_push)
      callbacks_.on_server_recording_started_push(account, room);
    if (room)
      RunStateChanged(old_run_state);
    return;
  }
  if (callbacks_.on_server_recording_stopped_push)
    callbacks_.on_server_recording_stopped_push(account, room);
  if (room) {
    NotifyServerRecordState(common::OK, previous, account, 0);
    RunStateChanged(old_run_state);
  }
}

void BusinessHandler::OnRecordServerStatePush(const uint8_t* body,
                                              size_t length) {
  BusinessBodyReader reader(body, length);
  const uint32_t value = reader.U32();
  const bool valid = reader.Bool();
  reader.I32();
  if (callbacks_.on_record_server_state)
    callbacks_.on_record_server_state(value, valid);
}

void BusinessHandler::NotifyServerRecordState(int32_t result,
                                              const std::string& previous,
                                              const std::string& account,
                                              int32_t started) {
  observers_.Notify([&](BusinessObserver* o) {
    o->OnServerRecordStateChanged(result, previous, account, started);
  });
}

}  // namespace conf
