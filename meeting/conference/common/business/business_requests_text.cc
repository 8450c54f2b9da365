// The requests that carry content from one attendee to others: text
// messages, the waiting room's list and texts, the remote desktop control
// dialogue, relay blocks and the query of another attendee's monitors.
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

int32_t BusinessHandler::SendPrivateTextMessage(
    const std::string& account,
    const ConfTextMessage& message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  const int32_t result =
      SendBody(kCmdPrivateText,
               RequestBody().Record(target->Get().base()).Record(message));
  if (result == common::OK)
    RecordSentText(target->Get().name(), message);
  return result;
}

int32_t BusinessHandler::SendTextMessage(const ConfTextMessage& message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int32_t result =
      SendEntered(kCmdTextToAll, RequestBody().Record(message));
  if (result == common::OK)
    RecordSentText(std::string(), message);
  return result;
}

void BusinessHandler::RecordSentText(const std::string& receiver_name,
                                     const ConfTextMessage& message) {
  BusinessBodyWriter entry;
  entry.Str(shared_->GetOwnAttendee().Get().name())
      .Str(receiver_name)
      .Record(message);
  RecordEntry(text_record_stream_, entry);
}

int32_t BusinessHandler::QueryWaitingRoom() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdWaitingRoomList, RequestBody());
}

int32_t BusinessHandler::SendWaitingRoomText(const std::string& receiver,
                                             const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdWaitingRoomText,
                     RequestBody().Str(receiver).Str(text));
}

int32_t BusinessHandler::ApplyRemoteControl(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  return SendBody(kCmdApplyRemoteControl, RequestBody().Str(account));
}

int32_t BusinessHandler::StopRemoteControl(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shared_->FindAttendee(account))
    return common::USER_NO_EXIST;
  observers_.Notify(
      [&account](BusinessObserver* o) { o->OnControlling(account, false); });
  return SendEntered(kCmdStopRemoteControl, RequestBody().Str(account));
}

int32_t BusinessHandler::ReplyRemoteControl(const std::string& account,
                                            bool allow) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  return SendBody(kCmdReplyRemoteControl,
                  RequestBody().Str(account).Bool(allow));
}

int32_t BusinessHandler::TakeBackRemoteControl(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The controller may have left already: the own side ends it anyway.
  observers_.Notify([&account](BusinessObserver* o) {
    o->OnBeingControlled(account, false);
  });
  return SendEntered(kCmdTakeBackRemoteControl, RequestBody().Str(account));
}

int32_t BusinessHandler::AuthorizeRemoteControl(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  return SendBody(kCmdAuthorizeRemoteControl, RequestBody().Str(account));
}

int32_t BusinessHandler::SendRelayData(const std::string& account,
                                       const std::string& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  return SendBody(kCmdRelayToOne,
                  RequestBody().Record(target->Get().base()).Bytes(data));
}

int32_t BusinessHandler::BroadcastRelayData(const std::string& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdRelayToAll, RequestBody().Bytes(data));
}

int32_t BusinessHandler::QueryRemoteMonitor(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<QConfAttendee> target;
  if (int32_t error = CheckTarget(account, &target))
    return error;
  return SendBody(kCmdRemoteMonitor,
                  RequestBody().Record(target->Get().base()));
}

}  // namespace conf
