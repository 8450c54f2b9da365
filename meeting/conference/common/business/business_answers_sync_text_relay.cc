// The content that passes through the business server from attendee to
// attendee: the syncer's layout (stored in the sync state), text messages,
// relay payloads and remote monitor reports. Layouts and text messages are
// copied into a running local recording; a remote monitor query is
// answered with the own client's report.
#include "meeting/conference/common/business/business_answers.h"

#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/error_codes.h"

namespace conf {

void BusinessAnswers::OnSendLayoutAnswer() {
  const int32_t result = in_.I32();
  if (result == common::OK && in_.remaining() > 0) {
    ConfSyncState_Data data;
    in_.Record(&data);
    QConfSyncState sync = h_->shared_->GetSyncState();
    *sync.Mutable()->mutable_data() = data;
    h_->shared_->SetSyncState(sync);
  }
  Call(&BusinessAnswerCallbacks::on_send_layout, result);
}

void BusinessAnswers::OnSyncLayoutPush() {
  ConfAttendeeBase syncer;
  in_.Record(&syncer);
  ConfSyncState_Data data;
  in_.Record(&data);
  if (!Find(syncer.account()))
    return;
  QConfSyncState sync = h_->shared_->GetSyncState();
  *sync.Mutable()->mutable_data() = data;
  h_->shared_->SetSyncState(sync);
  BusinessBodyWriter entry;
  entry.Record(data);
  h_->RecordEntry(h_->layout_record_stream_, entry);
  Call(&BusinessAnswerCallbacks::on_sync_layout, syncer.account(), data);
}

void BusinessAnswers::OnPrivateTextPush() {
  ConfAttendeeBase sender;
  in_.Record(&sender);
  ConfAttendeeBase receiver;
  in_.Record(&receiver);
  ConfTextMessage message;
  in_.Record(&message);
  std::optional<QConfAttendee> from = Find(sender.account());
  if (from) {
    BusinessBodyWriter entry;
    entry.Str(from->Get().name())
        .Str(h_->shared_->GetOwnAttendee().Get().name())
        .Record(message);
    h_->RecordEntry(h_->text_record_stream_, entry);
  }
  // A sender who left in between still reaches the user.
  Call(&BusinessAnswerCallbacks::on_private_text, sender.account(),
       receiver.account(), message);
}

void BusinessAnswers::OnTextToAllPush() {
  ConfAttendeeBase sender;
  in_.Record(&sender);
  ConfTextMessage message;
  in_.Record(&message);
  std::optional<QConfAttendee> from = Find(sender.account());
  if (from) {
    BusinessBodyWriter entry;
    entry.Str(from->Get().name()).Str(std::string()).Record(message);
    h_->RecordEntry(h_->text_record_stream_, entry);
  }
  Call(&BusinessAnswerCallbacks::on_text_to_all, sender.account(), message);
}

void BusinessAnswers::OnCommand808Answer() {
  const uint32_t value = in_.U32();
  in_.I32();
  const size_t rest = in_.remaining();
  Call(&BusinessAnswerCallbacks::on_command808_answer, value,
       body_ + (length_ - rest), rest);
}

const uint8_t* BusinessAnswers::RelayPayload(size_t* size) {
  const int32_t n = in_.I32();
  // A length that claims more than the body holds is a lie: the message
  // is dropped rather than cut or read beyond its end.
  if (n < 0 || static_cast<size_t>(n) > in_.remaining()) {
    throw new base::ByteStream::Exception(
        "RelayPayload", "%d bytes claimed, %zu left", n, in_.remaining());
  }
  *size = static_cast<size_t>(n);
  return body_ + (length_ - in_.remaining());
}

void BusinessAnswers::OnRelayToOneAnswer() {
  ConfAttendeeBase a;
  in_.Record(&a);
  ConfAttendeeBase b;
  in_.Record(&b);
  size_t size = 0;
  const uint8_t* payload = RelayPayload(&size);
  Call(&BusinessAnswerCallbacks::on_relay_to_one, a.account(), b.account(),
       payload, size);
}

void BusinessAnswers::OnRelayToAllAnswer() {
  ConfAttendeeBase a;
  in_.Record(&a);
  size_t size = 0;
  const uint8_t* payload = RelayPayload(&size);
  Call(&BusinessAnswerCallbacks::on_relay_to_all, a.account(), payload, size);
}

void BusinessAnswers::OnRemoteMonitorQueryPush() {
  ConfAttendeeBase requester;
  in_.Record(&requester);
  QConfRemoteMonitor report;
  h_->shared_->FillRemoteMonitor(&report);
  BusinessBodyWriter answer;
  answer.Record(h_->shared_->GetOwnAttendee().Get().base())
      .Record(requester)
      .Record(report.Get());
  // Whether it goes out is the session's business.
  h_->connector_->Send(kCmdRemoteMonitorReport, answer.packet(), 0);
}

void BusinessAnswers::OnRemoteMonitorAnswer() {
  ConfAttendeeBase reporter;
  in_.Record(&reporter);
  ConfRemoteMonitor report;
  in_.Record(&report);
  Call(&BusinessAnswerCallbacks::on_remote_monitor, reporter.account(), report);
}

}  // namespace conf
