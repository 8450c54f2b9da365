// The access server's side of remote desktop control: a request for
// control goes to the sharer; the sharer's reply, hand-over and take-back
// and the controller's stop change the records of both and are told to
// every other attendee.
#include <algorithm>

#include "meeting/common/error_codes.h"
#include "tests/server/access_server.h"

namespace testserver {

namespace {

constexpr uint32_t kFlagDesktopControlled = 0x8000;

}  // namespace

void AccessServer::OnApplyRemoteControl(Connection* connection,
                                        RoomAttendee* sender,
                                        BodyReader& reader) {
  const std::string account = reader.Str();
  RoomAttendee* sharer = room_->Find(account);
  int32_t result = common::OK;
  if (!sharer)
    result = common::USER_NO_EXIST;
  else if (!(sharer->record.flags() & kFlagScreenSharing))
    result = common::DESKTOPSHARE_STATE;
  BodyWriter answer;
  answer.I32(result).Str(account);
  host_->Send(connection, kApplyRemoteControlAnswer, answer);
  Answered(connection, kApplyRemoteControlAnswer, result);
  if (result != common::OK || !sharer->connection)
    return;
  BodyWriter push;
  push.Str(sender->record.base().account()).Str(account);
  host_->Send(sharer->connection, kRemoteControlRequestPush, push);
}

void AccessServer::SetController(RoomAttendee* sharer,
                                 RoomAttendee* controller) {
  conf::ConfAttendee& record = sharer->record;
  const std::string& account = record.base().account();
  if (controller) {
    record.set_remote_desktop_controller(controller->record.base().account());
    record.set_flags(record.flags() | kFlagDesktopControlled);
    controller->record.add_control_remote_desktop_sharers(account);
    return;
  }
  record.clear_remote_desktop_controller();
  record.set_flags(record.flags() & ~kFlagDesktopControlled);
}

void AccessServer::OnRemoteControlChange(Connection* connection,
                                         RoomAttendee* sender,
                                         BodyReader& reader) {
  const std::string account = reader.Str();
  const bool allow =
      command_ == kReplyRemoteControlRequest ? reader.Bool() : true;
  RoomAttendee* other = room_->Find(account);
  const int32_t result = other ? common::OK : common::USER_NO_EXIST;
  // The controller stops (687); the sharer replies (690), hands over (712)
  // or takes back (693).
  const bool by_controller = command_ == kStopRemoteControlRequest;
  RoomAttendee* sharer = by_controller ? other : sender;
  RoomAttendee* controller = by_controller ? sender : other;
  const bool start = command_ == kAuthorizeRemoteControlRequest ||
                     (command_ == kReplyRemoteControlRequest && allow);
  const bool end = command_ == kStopRemoteControlRequest ||
                   command_ == kTakeBackControlRequest;
  if (result == common::OK) {
    if (start) {
      SetController(sharer, controller);
    } else if (end) {
      SetController(sharer, nullptr);
      auto& list = *controller->record.mutable_control_remote_desktop_sharers();
      auto it =
          std::find(list.begin(), list.end(), sharer->record.base().account());
      if (it != list.end())
        list.erase(it);
    }
  }
  conf::ConfAttendeeBase named;
  named.set_account(account);
  const conf::ConfAttendeeBase& other_identity =
      other ? other->record.base() : named;
  const uint16_t answer_command = static_cast<uint16_t>(command_ + 1);
  BodyWriter answer;
  answer.I32(result);
  if (by_controller)
    answer.Str(account);
  else
    answer.Record(other_identity);
  if (command_ == kReplyRemoteControlRequest)
    answer.Bool(allow);
  // On success the sharer's identity follows (a rejection has none).
  if (result == common::OK && (start || end))
    answer.Record(sharer->record.base());
  host_->Send(connection, answer_command, answer);
  Answered(connection, answer_command, result);
  if (result != common::OK)
    return;
  BodyWriter push;
  // The sender's identity first: the controller's for 689, the sharer's
  // for the others.
  push.Record(sender->record.base()).Record(other->record.base());
  if (command_ == kReplyRemoteControlRequest)
    push.Bool(allow);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

}  // namespace testserver
