// The dispatch of received business messages and the handlers of the
// attendee list and the plain acknowledgements; the ids without a route
// here are looked up in BusinessHandler::Answers. Every handler reads its whole
// body before it changes anything, so a short or malformed message is dropped
// without a trace.
#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_answers.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

const BusinessHandler::PduRoute BusinessHandler::kPduRoutes[] = {
    {kCmdEntryAnswer, &BusinessHandler::HandleEntryRespond, false},
    {kCmdAttendeeEntered, &BusinessHandler::OnAttendeeEnterPush, true},
    {kCmdLeaveAnswer, &BusinessHandler::HandleLeaveAnswer, false},
    {kCmdAttendeeLeft, &BusinessHandler::OnAttendeeLeavePush, true},
    {kCmdSwitchMainVideoAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdShareVideoAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdRemotePreviewPermissionAnswer, &BusinessHandler::OnIdentityAnswer,
     true},
    {kCmdVideoDeviceListAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdVideoShowNameAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdNicknameAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdVideoDeviceNameAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdVideoDeviceLevelAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdVideoDeviceStateAnswer, &BusinessHandler::OnIdentityAnswer, true},
    {kCmdVideoDevicePreviewAnswer, &BusinessHandler::OnIdentityAnswer, true},
};

void BusinessHandler::OnPdu(uint16_t command,
                            const uint8_t* body,
                            size_t length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (command < kCmdFirstBusinessAnswer || command > kCmdLastBusinessAnswer)
    return;
  const PduRoute* route = nullptr;
  for (const PduRoute& candidate : kPduRoutes) {
    if (!route && candidate.command == command)
      route = &candidate;
  }
  // The tables of the collaboration and media answers end with an empty
  // row.
  for (const PduRoute* table : {kCollaborationRoutes, kMediaRoutes}) {
    for (const PduRoute* row = table; !route && row->handler; ++row) {
      if (row->command == command)
        route = row;
    }
  }
  const Answers::Route* answer = route ? nullptr : Answers::FindRoute(command);
  if (!route && !answer)
    return;
  // Most answers belong to an entered room; their bodies are not read
  // otherwise.
  const bool entered_only = route ? route->entered_only : answer->entered_only;
  if (entered_only && entry_state_ != kEntryEntered)
    return;
  try {
    if (route)
      (this->*route->handler)(body, length);
    else
      Answers::Run(*answer, this, command, body, length);
  } catch (base::ByteStream::Exception* e) {
    Log("OnPdu dropped command=" + std::to_string(command) + " " +
        e->ToString());
    delete e;
  }
}

void BusinessHandler::OnAttendeeEnterPush(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendee record;
  reader.Record(&record);
  const QConfAttendee attendee(record);
  const std::string account = record.base().account();

  const QConfRunState old_run_state = shared_->GetRunState();
  QConfRunState run_state = old_run_state;
  run_state.SetAttendeeCount(run_state.Get().attendee_count() + 1);
  shared_->SetRunState(run_state);
  // An account already there keeps its stored record.
  shared_->AddAttendee(attendee);
  if (callbacks_.on_attendees_added)
    callbacks_.on_attendees_added({attendee});
  if (callbacks_.on_run_state_changed)
    callbacks_.on_run_state_changed(old_run_state, shared_->GetRunState());
  observers_.Notify(
      [&account](BusinessObserver* o) { o->OnAttendeeEntered(account); });
}

void BusinessHandler::OnAttendeeLeavePush(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase identity;
  reader.Record(&identity);
  const bool has_run_state = reader.remaining() > 0;
  ConfRunState received_run_state;
  if (has_run_state)
    reader.Record(&received_run_state);

  const std::string account = identity.account();
  const QConfRunState old_run_state = shared_->GetRunState();
  if (has_run_state)
    shared_->SetRunState(QConfRunState(received_run_state));
  std::optional<QConfAttendee> attendee = shared_->FindAttendee(account);
  if (!attendee)
    return;
  const uint32_t flags = attendee->Get().flags();
  if (flags & kAttendeeSync) {
    // The holder of the sync right left: nobody synchronises any more.
    QConfSyncState sync = shared_->GetSyncState();
    sync.Mutable()->set_syncing(false);
    shared_->SetSyncState(sync);
  }
  const std::vector<std::string> accounts = {account};
  if (callbacks_.on_attendees_removed)
    callbacks_.on_attendees_removed(accounts);
  observers_.Notify(
      [&account](BusinessObserver* o) { o->OnAttendeeLeft(account); });
  if (flags & kAttendeeKeynoteSpeaker)
    NotifyRightsChanged();
  shared_->RemoveAttendee(account);
  if (callbacks_.on_run_state_changed)
    callbacks_.on_run_state_changed(old_run_state, shared_->GetRunState());
}

void BusinessHandler::OnIdentityAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  if (reader.I32() != common::OK)
    return;
  ConfAttendeeBase identity;
  reader.Record(&identity);
  QConfAttendee own = shared_->GetOwnAttendee();
  *own.Mutable()->mutable_base() = identity;
  shared_->SetOwnAttendee(own);
}

}  // namespace conf
