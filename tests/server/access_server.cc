#include "tests/server/access_server.h"

#include <utility>

#include "base/logging.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/pb/conf_remote_monitor.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_wait_entry_attendee.pb.h"

namespace testserver {

const AccessServer::Request AccessServer::kRequests[] = {
    {kLeaveRequest, &AccessServer::OnLeave},
    {kKeepAliveRequest, &AccessServer::OnKeepAlive},
    {kApplySpeechRequest, &AccessServer::OnApplySpeech},
    {kSpeechControlRequest, &AccessServer::OnSpeechControl},
    {kSyncLayoutRequest, &AccessServer::OnSyncLayout},
    {kPrivateTextRequest, &AccessServer::OnPrivateText},
    {kTextToAllRequest, &AccessServer::OnTextToAll},
    {kRelayToOneRequest, &AccessServer::OnRelayToOne},
    {kRelayToAllRequest, &AccessServer::OnRelayToAll},
    {kRemoteMonitorQuery, &AccessServer::OnRemoteMonitorQuery},
    {kRemoteMonitorReport, &AccessServer::OnRemoteMonitorReport},
    {kVoiceActiveRequest, &AccessServer::OnVoiceActive},
    {kWaitingRoomListRequest, &AccessServer::OnWaitingRoomList},
    {kWaitingRoomTextRequest, &AccessServer::OnWaitingRoomText},
};

AccessServer::AccessServer(ConnectionHost* host, Room* room)
    : host_(host), room_(room) {}

AccessServer::~AccessServer() = default;

void AccessServer::OnMessage(Connection* connection,
                             uint16_t command,
                             const uint8_t* body,
                             size_t length) {
  BodyReader reader(body, length);
  if (command == kEntryRequest) {
    HandleEntry(connection, reader);
    return;
  }
  for (const Request& request : kRequests) {
    if (request.command != command)
      continue;
    // Waiting clients keep their session alive too.
    const bool allowed = connection->state == Connection::kEntered ||
                         (command == kKeepAliveRequest &&
                          connection->state == Connection::kWaiting);
    if (!allowed) {
      AnswerResult(connection, static_cast<uint16_t>(command + 1),
                   common::ENTRY_CONFERENCE_STATE);
      return;
    }
    // Every request but the keep-alive starts with the sender's identity,
    // which names nobody: the sender is whom the connection entered as.
    RoomAttendee* sender = nullptr;
    if (command != kKeepAliveRequest) {
      conf::ConfAttendeeBase identity;
      reader.Record(&identity);
      sender = Sender(connection);
      if (!sender)
        return;
    }
    (this->*request.handler)(connection, sender, reader);
    return;
  }
  LOG(INFO) << "access server: command " << command << " from \""
            << connection->account << "\" is not served";
}

void AccessServer::HandleEntry(Connection* connection, BodyReader& reader) {
  reader.I32();  // entry value
  reader.I32();  // fixed -1
  reader.I32();  // client kind
  conf::ConfAttendee record;
  reader.Record(&record);
  const int32_t proof_length = reader.I32();
  if (proof_length < 0 ||
      static_cast<size_t>(proof_length) > reader.remaining())
    throw new base::ByteStream::Exception("Proof", "length %d", proof_length);
  const std::string proof = reader.Raw(static_cast<size_t>(proof_length));

  if (connection->state == Connection::kEntered ||
      connection->state == Connection::kWaiting) {
    // The client asks again only while it waits for an answer.
    AnswerResult(connection, kEntryAnswer,
                 connection->state == Connection::kWaiting
                     ? common::WAIT_ENTRY_LOCK_STATE
                     : common::ENTRY_CONFERENCE_STATE);
    return;
  }
  ++connection->entry_requests;
  const std::string account = record.base().account();
  connection->account = account;
  int32_t result = common::OK;
  auto refused = room_->description.refuse.find(account);
  if (account.empty()) {
    result = common::USER_NAME;
  } else if (refused != room_->description.refuse.end()) {
    result = refused->second;
  } else if (!room_->relocate_once.empty() ||
             !room_->description.relocate_to.empty()) {
    std::string list = room_->relocate_once.empty()
                           ? room_->description.relocate_to
                           : room_->relocate_once;
    room_->relocate_once.clear();
    BodyWriter answer;
    answer.I32(common::RELOCATE_ROUTER_SERVER).Str(list);
    host_->Send(connection, kEntryAnswer, answer);
    Answered(connection, kEntryAnswer, common::RELOCATE_ROUTER_SERVER);
    return;
  } else if (record.base().conf_id() != room_->description.conference_id) {
    result = common::ROOM_NO_EXIST;
  } else if (proof_length != 16 ||
             proof != ComputeProof(room_->description.token,
                                   room_->password_digest)) {
    result = common::PASSWORD;
  } else if (room_->wait_answers > 0) {
    --room_->wait_answers;
    result = common::WAIT;
  } else if (room_->description.max_attendees != 0 && !room_->Find(account) &&
             room_->attendees.size() >= room_->description.max_attendees) {
    result = common::ROOM_FULL;
  }
  if (result != common::OK) {
    AnswerResult(connection, kEntryAnswer, result);
    return;
  }
  if ((room_->run_state.mode_flags() & kRoomLocked) != 0 ||
      room_->description.waiting_room) {
    connection->state = Connection::kWaiting;
    room_->waiting.push_back(connection);
    // Keep what the client sent until the entry is decided.
    waiting_records_[connection] = record;
    AnswerResult(connection, kEntryAnswer, common::WAIT_ENTRY_LOCK_STATE);
    BodyWriter push;
    push.Str(account);
    Broadcast(kLockRequestPush, push, nullptr);
    return;
  }
  Enter(connection, std::move(record));
}

void AccessServer::Enter(Connection* connection, conf::ConfAttendee record) {
  const std::string account = record.base().account();
  conf::ConfAttendeeBase* base = record.mutable_base();
  base->set_sequence(room_->next_sequence++);
  base->set_conf_id(room_->description.conference_id);
  record.set_flags(record.flags() &
                   (kFlagMicrophoneMuted | kFlagLoudspeakerMuted));
  auto role = room_->description.roles.find(account);
  record.set_role(role == room_->description.roles.end() ? 0 : role->second);

  RoomAttendee* present = room_->Find(account);
  const bool reconnect = present != nullptr;
  if (present && present->connection && present->connection != connection) {
    Connection* old = present->connection;
    old->state = Connection::kLeft;
    present->connection = nullptr;
    host_->Close(old);
  }
  RoomAttendee& attendee = room_->attendees[account];
  attendee.record = record;
  attendee.connection = connection;
  connection->state = Connection::kEntered;
  if (!reconnect) {
    room_->run_state.set_attendee_count(
        static_cast<uint32_t>(room_->attendees.size()));
  }
  SendEntryAnswer(connection, account);
  if (!reconnect) {
    BodyWriter push;
    push.Record(attendee.record);
    Broadcast(kAttendeeEnteredPush, push, connection);
  }
}

void AccessServer::SendEntryAnswer(Connection* connection,
                                   const std::string& account) {
  const RoomAttendee& own = room_->attendees[account];
  BodyWriter answer;
  answer.I32(common::OK).Record(own.record);
  answer.I32(static_cast<int32_t>(room_->attendees.size() - 1));
  for (const auto& item : room_->attendees) {
    if (item.first != account)
      answer.Record(item.second.record);
  }
  answer.Record(room_->startup_options)
      .Record(room_->attribute)
      .Record(room_->run_state)
      .Record(room_->sync_state);
  answer.I32(static_cast<int32_t>(room_->voice_speakers.size()));
  for (const auto& item : room_->voice_speakers)
    answer.Record(item.second);
  // No video showers and no screen sharers are kept by the access server.
  answer.I32(0).I32(0);
  answer.Record(room_->access_state);
  // No votes, no group.
  answer.I32(0).Bool(false);
  host_->Send(connection, kEntryAnswer, answer);
  Answered(connection, kEntryAnswer, common::OK);
}

void AccessServer::AnswerResult(Connection* connection,
                                uint16_t command,
                                int32_t result) {
  BodyWriter answer;
  answer.I32(result);
  host_->Send(connection, command, answer);
  Answered(connection, command, result);
}

void AccessServer::Answered(Connection* connection,
                            uint16_t command,
                            int32_t result) {
  ServerEvent event;
  event.type = ServerEvent::kAnswered;
  event.role = kAccessRole;
  event.command = command;
  event.account = connection->account;
  event.result = result;
  host_->events()->Add(std::move(event));
}

void AccessServer::OnClosed(Connection* connection) {
  if (connection->state == Connection::kEntered)
    Leave(connection, false);
  if (connection->state == Connection::kWaiting) {
    for (auto it = room_->waiting.begin(); it != room_->waiting.end(); ++it) {
      if (*it == connection) {
        room_->waiting.erase(it);
        break;
      }
    }
  }
  waiting_records_.erase(connection);
  connection->state = Connection::kLeft;
}

void AccessServer::Leave(Connection* connection, bool answer) {
  RoomAttendee* attendee = Sender(connection);
  connection->state = Connection::kLeft;
  if (answer)
    host_->Send(connection, kLeaveAnswer, BodyWriter());
  if (!attendee)
    return;
  const conf::ConfAttendee record = attendee->record;
  if ((record.flags() & kFlagSyncRight) != 0 ||
      room_->sync_state.syncer() == record.base().account()) {
    room_->sync_state.set_syncing(false);
    room_->sync_state.clear_syncer();
  }
  room_->voice_speakers.erase(record.base().account());
  room_->attendees.erase(record.base().account());
  room_->run_state.set_attendee_count(
      static_cast<uint32_t>(room_->attendees.size()));
  BodyWriter push;
  push.Record(record.base()).Record(room_->run_state);
  Broadcast(kAttendeeLeftPush, push, connection);
}

RoomAttendee* AccessServer::Sender(Connection* connection) {
  RoomAttendee* attendee = room_->Find(connection->account);
  return attendee && attendee->connection == connection ? attendee : nullptr;
}

RoomAttendee* AccessServer::ReadTarget(BodyReader& reader,
                                       conf::ConfAttendeeBase* base) {
  conf::ConfAttendeeBase read;
  if (!base)
    base = &read;
  reader.Record(base);
  return room_->Find(base->account());
}

void AccessServer::Broadcast(uint16_t command,
                             const BodyWriter& body,
                             const Connection* except) {
  for (auto& item : room_->attendees) {
    Connection* to = item.second.connection;
    if (to && to != except && to->state == Connection::kEntered)
      host_->Send(to, command, body);
  }
}

void AccessServer::OnLeave(Connection* connection, RoomAttendee*, BodyReader&) {
  Leave(connection, true);
}

void AccessServer::OnKeepAlive(Connection* connection,
                               RoomAttendee*,
                               BodyReader&) {
  AnswerResult(connection, kKeepAliveAnswer, common::OK);
}

void AccessServer::OnApplySpeech(Connection* connection,
                                 RoomAttendee* sender,
                                 BodyReader& reader) {
  const bool apply = reader.Bool();
  conf::ConfAttendee& record = sender->record;
  const uint32_t speech = kFlagApplyingSpeech | kFlagSpeaking;
  const bool holds = (record.flags() & speech) != 0;
  BodyWriter answer;
  if (apply == holds) {
    answer.I32(common::SPEAK_STATE).Bool(apply);
    host_->Send(connection, kApplySpeechAnswer, answer);
    Answered(connection, kApplySpeechAnswer, common::SPEAK_STATE);
    return;
  }
  uint32_t flags = record.flags() & ~speech;
  if (apply) {
    flags |= room_->description.free_speech || Room::IsPrivileged(record)
                 ? kFlagSpeaking
                 : kFlagApplyingSpeech;
  }
  record.set_flags(flags);
  answer.I32(common::OK).Bool(apply).Record(record.base()).U32(flags);
  host_->Send(connection, kApplySpeechAnswer, answer);
  Answered(connection, kApplySpeechAnswer, common::OK);
  BodyWriter push;
  push.Record(record.base()).U32(flags).Bool(apply);
  Broadcast(kSpeechControlPush, push, connection);
}

void AccessServer::OnSpeechControl(Connection* connection,
                                   RoomAttendee* sender,
                                   BodyReader& reader) {
  conf::ConfAttendeeBase target_identity;
  RoomAttendee* target = ReadTarget(reader, &target_identity);
  const bool grant = reader.Bool();
  int32_t result = common::OK;
  const uint32_t speech = kFlagApplyingSpeech | kFlagSpeaking;
  if (!Room::IsPrivileged(sender->record)) {
    result = common::ADMIN_PRIVILEGE;
  } else if (!target) {
    result = common::USER_NO_EXIST;
  } else if (grant ? (target->record.flags() & kFlagSpeaking) != 0
                   : (target->record.flags() & speech) == 0) {
    result = common::SPEAK_STATE;
  }
  BodyWriter answer;
  answer.I32(result).Bool(grant);
  if (result != common::OK) {
    answer.Record(target ? target->record.base() : target_identity);
    host_->Send(connection, kSpeechControlAnswer, answer);
    Answered(connection, kSpeechControlAnswer, result);
    return;
  }
  uint32_t flags = target->record.flags() & ~speech;
  if (grant)
    flags |= kFlagSpeaking;
  target->record.set_flags(flags);
  answer.Record(target->record.base()).U32(flags);
  host_->Send(connection, kSpeechControlAnswer, answer);
  Answered(connection, kSpeechControlAnswer, common::OK);
  BodyWriter push;
  push.Record(target->record.base()).U32(flags).Bool(grant);
  Broadcast(kSpeechControlPush, push, connection);
}

void AccessServer::OnSyncLayout(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  conf::ConfSyncState_Data data;
  reader.Record(&data);
  if ((sender->record.flags() & kFlagSyncRight) == 0) {
    AnswerResult(connection, kSyncLayoutAnswer, common::SYNC_OP_STATE);
    return;
  }
  *room_->sync_state.mutable_data() = data;
  BodyWriter answer;
  answer.I32(common::OK).Record(data);
  host_->Send(connection, kSyncLayoutAnswer, answer);
  Answered(connection, kSyncLayoutAnswer, common::OK);
  BodyWriter push;
  push.Record(sender->record.base()).Record(data);
  Broadcast(kSyncLayoutPush, push, connection);
}

void AccessServer::OnPrivateText(Connection*,
                                 RoomAttendee* sender,
                                 BodyReader& reader) {
  RoomAttendee* target = ReadTarget(reader, nullptr);
  conf::ConfTextMessage message;
  reader.Record(&message);
  BodyWriter content;
  content.Record(message);
  Forward(sender, target, kPrivateTextPush, content);
}

void AccessServer::OnTextToAll(Connection*,
                               RoomAttendee* sender,
                               BodyReader& reader) {
  conf::ConfTextMessage message;
  reader.Record(&message);
  BodyWriter push;
  push.Record(sender->record.base()).Record(message);
  Broadcast(kTextToAllPush, push, nullptr);
}

void AccessServer::OnRelayToOne(Connection*,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  RoomAttendee* target = ReadTarget(reader, nullptr);
  BodyWriter content;
  content.Bytes(reader.Bytes());
  Forward(sender, target, kRelayToOnePush, content);
}

void AccessServer::OnRelayToAll(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  BodyWriter push;
  push.Record(sender->record.base()).Bytes(reader.Bytes());
  Broadcast(kRelayToAllPush, push, connection);
}

void AccessServer::OnRemoteMonitorQuery(Connection*,
                                        RoomAttendee* sender,
                                        BodyReader& reader) {
  RoomAttendee* target = ReadTarget(reader, nullptr);
  if (!target || !target->connection)
    return;
  BodyWriter push;
  push.Record(sender->record.base());
  host_->Send(target->connection, kRemoteMonitorQuery, push);
}

void AccessServer::OnRemoteMonitorReport(Connection*,
                                         RoomAttendee* sender,
                                         BodyReader& reader) {
  RoomAttendee* requester = ReadTarget(reader, nullptr);
  conf::ConfRemoteMonitor report;
  reader.Record(&report);
  if (!requester || !requester->connection)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Record(report);
  host_->Send(requester->connection, kRemoteMonitorReport, push);
}

void AccessServer::Forward(RoomAttendee* sender,
                           RoomAttendee* target,
                           uint16_t command,
                           const BodyWriter& content) {
  if (!target || !target->connection)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Record(target->record.base());
  push.Raw(content.body());
  host_->Send(target->connection, command, push);
}

void AccessServer::OnVoiceActive(Connection* connection,
                                 RoomAttendee* sender,
                                 BodyReader& reader) {
  const bool active = reader.Bool();
  const std::string& account = sender->record.base().account();
  conf::ConfVoiceSpeaker speaker;
  auto present = room_->voice_speakers.find(account);
  if (present != room_->voice_speakers.end()) {
    speaker = present->second;
  } else {
    speaker.set_stream_id(room_->next_stream_id++);
    speaker.set_account(account);
  }
  if (active)
    room_->voice_speakers[account] = speaker;
  else
    room_->voice_speakers.erase(account);
  BodyWriter answer;
  answer.I32(common::OK).Bool(active).Record(speaker);
  host_->Send(connection, kVoiceActiveAnswer, answer);
  Answered(connection, kVoiceActiveAnswer, common::OK);
  BodyWriter push;
  push.Record(sender->record.base()).Bool(active).Record(speaker);
  Broadcast(kVoiceActivePush, push, connection);
}

void AccessServer::OnWaitingRoomList(Connection* connection,
                                     RoomAttendee*,
                                     BodyReader&) {
  BodyWriter answer;
  answer.I32(common::OK).I32(static_cast<int32_t>(room_->waiting.size()));
  for (Connection* waiting : room_->waiting) {
    conf::ConfWaitEntryAttendee entry;
    entry.set_account(waiting->account);
    entry.set_name(waiting_records_[waiting].name());
    answer.Record(entry);
  }
  host_->Send(connection, kWaitingRoomListAnswer, answer);
  Answered(connection, kWaitingRoomListAnswer, common::OK);
}

void AccessServer::OnWaitingRoomText(Connection*,
                                     RoomAttendee*,
                                     BodyReader& reader) {
  const std::string receiver = reader.Str();
  const std::string text = reader.Str();
  BodyWriter push;
  push.Str(text);
  for (Connection* waiting : room_->waiting) {
    if (receiver.empty() || waiting->account == receiver)
      host_->Send(waiting, kWaitingRoomTextPush, push);
  }
}

bool AccessServer::Decide(const std::string& account, int32_t code) {
  for (auto it = room_->waiting.begin(); it != room_->waiting.end(); ++it) {
    Connection* connection = *it;
    if (connection->account != account)
      continue;
    room_->waiting.erase(it);
    conf::ConfAttendee record = std::move(waiting_records_[connection]);
    waiting_records_.erase(connection);
    connection->state = Connection::kConnected;
    if (code == common::OK)
      Enter(connection, std::move(record));
    else
      AnswerResult(connection, kEntryAnswer, code);
    return true;
  }
  return false;
}

bool AccessServer::AddAttendee(const conf::ConfAttendee& attendee) {
  const std::string& account = attendee.base().account();
  if (account.empty() || room_->Find(account))
    return false;
  RoomAttendee& added = room_->attendees[account];
  added.record = attendee;
  added.record.mutable_base()->set_conf_id(room_->description.conference_id);
  added.record.mutable_base()->set_sequence(room_->next_sequence++);
  room_->run_state.set_attendee_count(
      static_cast<uint32_t>(room_->attendees.size()));
  BodyWriter push;
  push.Record(added.record);
  Broadcast(kAttendeeEnteredPush, push, nullptr);
  return true;
}

bool AccessServer::RemoveAttendee(const std::string& account) {
  RoomAttendee* attendee = room_->Find(account);
  if (!attendee)
    return false;
  Connection* connection = attendee->connection;
  if (connection) {
    Leave(connection, false);
    host_->Close(connection);
    return true;
  }
  const conf::ConfAttendeeBase base = attendee->record.base();
  room_->voice_speakers.erase(account);
  room_->attendees.erase(account);
  room_->run_state.set_attendee_count(
      static_cast<uint32_t>(room_->attendees.size()));
  BodyWriter push;
  push.Record(base).Record(room_->run_state);
  Broadcast(kAttendeeLeftPush, push, nullptr);
  return true;
}

bool AccessServer::SetAttendeeFlags(const std::string& account,
                                    uint32_t flags) {
  RoomAttendee* attendee = room_->Find(account);
  if (!attendee)
    return false;
  attendee->record.set_flags(flags);
  BodyWriter push;
  push.Record(attendee->record.base())
      .U32(flags)
      .Bool((flags & kFlagSpeaking) != 0);
  Broadcast(kSpeechControlPush, push, nullptr);
  return true;
}

void AccessServer::EndRoom() {
  BodyWriter push;
  push.U32(room_->description.conference_id);
  Broadcast(kConferenceDeletedPush, push, nullptr);
  for (Connection* connection :
       host_->ConnectionsOf(kAccessRole, Connection::kEntered)) {
    connection->state = Connection::kLeft;
    host_->Close(connection);
  }
  for (Connection* connection : room_->waiting) {
    connection->state = Connection::kLeft;
    host_->Close(connection);
  }
  room_->waiting.clear();
  waiting_records_.clear();
  room_->attendees.clear();
  room_->voice_speakers.clear();
  room_->run_state.set_attendee_count(0);
}

bool AccessServer::Push(const std::string& account,
                        uint16_t command,
                        const BodyWriter& body) {
  if (account.empty()) {
    Broadcast(command, body, nullptr);
    return true;
  }
  RoomAttendee* attendee = room_->Find(account);
  if (!attendee || !attendee->connection)
    return false;
  host_->Send(attendee->connection, command, body);
  return true;
}

}  // namespace testserver
