#include "tests/server/access_server.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/logging.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/pb/conf_flow_statistics.pb.h"
#include "meeting/conference/common/pb/conf_remote_monitor.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_text_message.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_wait_entry_attendee.pb.h"
#include "net/ip_endpoint.h"

namespace testserver {

const AccessServer::Request AccessServer::kRequests[] = {
    {kLeaveRequest, &AccessServer::OnLeave},
    {kKeepAliveRequest, &AccessServer::OnKeepAlive},
    {kApplySpeechRequest, &AccessServer::OnApplyRight},
    {kSpeechControlRequest, &AccessServer::OnGrantRight},
    {kApplyDataOperationRequest, &AccessServer::OnApplyRight},
    {kDataOperationControlRequest, &AccessServer::OnGrantRight},
    {kApplySyncRightRequest, &AccessServer::OnApplyRight},
    {kSyncRightControlRequest, &AccessServer::OnGrantRight},
    {kApplyKeynoteRequest, &AccessServer::OnApplyRight},
    {kKeynoteControlRequest, &AccessServer::OnGrantRight},
    {kSyncLayoutRequest, &AccessServer::OnSyncLayout},
    {kScreenShareRequest, &AccessServer::OnScreenShare},
    {kAuthorizeScreenShareRequest, &AccessServer::OnAuthorizeScreenShare},
    {kSetRoomAttributeRequest, &AccessServer::OnSetRoomAttribute},
    {kRoomOperationRequest, &AccessServer::OnRoomOperation},
    {kMuteRequest, &AccessServer::OnMuteAccount},
    {kNicknameRequest, &AccessServer::OnNickname},
    {kAdministratorStatusRequest, &AccessServer::OnAdministratorStatus},
    {kTempAdministratorRequest, &AccessServer::OnTempAdministrator},
    {kApplyTempAdministratorRequest, &AccessServer::OnApplyTempAdministrator},
    {kSwitchMainVideoRequest, &AccessServer::OnDeviceChange},
    {kShareVideoRequest, &AccessServer::OnDeviceChange},
    {kPreviewPermissionRequest, &AccessServer::OnDeviceChange},
    {kVideoDeviceListRequest, &AccessServer::OnDeviceChange},
    {kShowNameRequest, &AccessServer::OnDeviceChange},
    {kVideoDeviceLevelRequest, &AccessServer::OnDeviceChange},
    {kFlowStatisticsReport, &AccessServer::OnFlowStatistics},
    {kOpenVideoRequest, &AccessServer::OnOpenVideo},
    {kApplyRemoteControlRequest, &AccessServer::OnApplyRemoteControl},
    {kStopRemoteControlRequest, &AccessServer::OnRemoteControlChange},
    {kReplyRemoteControlRequest, &AccessServer::OnRemoteControlChange},
    {kTakeBackControlRequest, &AccessServer::OnRemoteControlChange},
    {kAuthorizeRemoteControlRequest, &AccessServer::OnRemoteControlChange},
    {kCloseVideoRequest, &AccessServer::OnCloseVideo},
    {kPrivateTextRequest, &AccessServer::OnPrivateText},
    {kTextToAllRequest, &AccessServer::OnTextToAll},
    {kRelayToOneRequest, &AccessServer::OnRelayToOne},
    {kRelayToAllRequest, &AccessServer::OnRelayToAll},
    {kRemoteMonitorQuery, &AccessServer::OnRemoteMonitorQuery},
    {kRemoteMonitorReport, &AccessServer::OnRemoteMonitorReport},
    {kVoiceActiveRequest, &AccessServer::OnVoiceActive},
    {kWaitingRoomListRequest, &AccessServer::OnWaitingRoomList},
    {kWaitingRoomTextRequest, &AccessServer::OnWaitingRoomText},
    {kAdmitWaitingRequest, &AccessServer::OnAdmitWaiting},
    {kCreateVoteRequest, &AccessServer::OnCreateVote},
    {kModifyVoteRequest, &AccessServer::OnCreateVote},
    {kDeleteVoteRequest, &AccessServer::OnVoteStep},
    {kStartVoteRequest, &AccessServer::OnVoteStep},
    {kStopVoteRequest, &AccessServer::OnVoteStep},
    {kPublishVoteRequest, &AccessServer::OnVoteStep},
    {kSubmitVoteRequest, &AccessServer::OnSubmitVote},
    {kVoteListRequest, &AccessServer::OnVoteList},
    {kStartGroupRequest, &AccessServer::OnGroupDiscussion},
    {kStopGroupRequest, &AccessServer::OnGroupDiscussion},
    {kQueryGroupRequest, &AccessServer::OnGroupDiscussion},
    {kMoveToGroupRequest, &AccessServer::OnMoveToGroup},
    {kAddFileShareRequest, &AccessServer::OnFileShare},
    {kRemoveFileShareRequest, &AccessServer::OnFileShare},
    {kUpdateFileShareRequest, &AccessServer::OnFileShare},
    {kModifyFileReceiversRequest, &AccessServer::OnFileShare},
    {kCompleteDownloadRequest, &AccessServer::OnFileShare},
    {kFileShareListRequest, &AccessServer::OnFileShareList},
    {kDownloadFileShareRequest, &AccessServer::OnDownloadFileShare},
    {kFileShareInfoRequest, &AccessServer::OnFileShareInfo},
    {kSetSignInRequest, &AccessServer::OnSetSignIn},
    {kSignInRequest, &AccessServer::OnSignIn},
    {kSignInListRequest, &AccessServer::OnSignInList},
    {kSetSubtitlesRequest, &AccessServer::OnSetSubtitles},
    {kServerRecordingRequest, &AccessServer::OnServerRecording},
    {kServerRecording705Request, &AccessServer::OnServerRecording},
    {kMediaPlayRequest, &AccessServer::OnMediaPlay},
    {kPlaybackRequest, &AccessServer::OnMediaPlay},
    {kMediaPlayStateRequest, &AccessServer::OnMediaPlayState},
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
    command_ = command;
    body_ = body;
    // What an attendee says reaches the room it sits in.
    scope_room_ = sender ? room_->RoomIdOf(sender->record.base().account()) : 0;
    (this->*request.handler)(connection, sender, reader);
    scope_room_ = 0;
    body_ = nullptr;
    CheckGroupEnd();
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
  // The main venue, or a discussion group's room while the discussion runs.
  const uint32_t target = record.base().conf_id();
  connection->account = account;
  int32_t result = common::OK;
  auto refused = room_->description.refuse.find(account);
  if (account.empty()) {
    result = common::USER_NAME;
  } else if (refused != room_->description.refuse.end()) {
    result = refused->second;
  } else if (room_->fail_next_entry != 0) {
    result = room_->fail_next_entry;
    room_->fail_next_entry = 0;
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
  } else if (room_->ended || (target != room_->description.conference_id &&
                              !IsGroupRoom(target))) {
    result = common::ROOM_NO_EXIST;
  } else if (IsGroupRoom(target) && room_->fail_next_group_entry != 0) {
    result = room_->fail_next_group_entry;
    room_->fail_next_group_entry = 0;
  } else if (!IsGroupRoom(target) && IsReturning(account) &&
             room_->fail_next_return != 0) {
    result = room_->fail_next_return;
    room_->fail_next_return = 0;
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
    PushWaitingChange(connection, false);
    return;
  }
  Enter(connection, std::move(record));
}

void AccessServer::Enter(Connection* connection, conf::ConfAttendee record) {
  const std::string account = record.base().account();
  // The address the client's connection comes from, as a gateway of the
  // hosted servers reports it; a client leaves the field empty.
  record.set_gateway_address(std::string());
  if (connection->session) {
    std::unique_ptr<net::IPEndPoint> peer;
    connection->session->GetRemoteAddress(&peer);
    if (peer)
      record.set_gateway_address(peer->ToString());
  }
  conf::ConfAttendeeBase* base = record.mutable_base();
  const uint32_t target = IsGroupRoom(base->conf_id())
                              ? base->conf_id()
                              : room_->description.conference_id;
  base->set_sequence(room_->next_sequence++);
  base->set_conf_id(target);
  record.set_flags(record.flags() &
                   (kFlagMicrophoneMuted | kFlagLoudspeakerMuted));
  auto role = room_->description.roles.find(account);
  record.set_role(role == room_->description.roles.end() ? 0 : role->second);

  RoomAttendee* present = room_->Find(account);
  // An entry into another room while the old session lasts is a switch:
  // the old room hears of a leave, the new one of an arrival.
  const bool switching = present && room_->RoomIdOf(account) != target;
  if (switching) {
    Connection* old = present->connection;
    if (old) {
      Leave(old, false);
      host_->Close(old);
    } else {
      room_->attendees.erase(account);
    }
  }
  present = room_->Find(account);
  const bool reconnect = present != nullptr;
  if (present && present->connection && present->connection != connection) {
    Connection* old = present->connection;
    old->state = Connection::kLeft;
    present->connection = nullptr;
    host_->Close(old);
  }
  returning_.erase(account);
  RoomAttendee& attendee = room_->attendees[account];
  attendee.record = record;
  attendee.connection = connection;
  attendee.room_id = target;
  connection->state = Connection::kEntered;
  if (!reconnect) {
    room_->run_state.set_attendee_count(
        static_cast<uint32_t>(room_->attendees.size()));
  }
  SendEntryAnswer(connection, account);
  if (!reconnect) {
    BodyWriter push;
    push.Record(attendee.record);
    const uint32_t scope = scope_room_;
    scope_room_ = target;
    Broadcast(kAttendeeEnteredPush, push, connection);
    scope_room_ = scope;
  }
  MarkJoined(account, target);
}

void AccessServer::SendEntryAnswer(Connection* connection,
                                   const std::string& account) {
  const RoomAttendee& own = room_->attendees[account];
  // A discussion group's room has its own attendees and its own id.
  const uint32_t in = room_->RoomIdOf(account);
  BodyWriter answer;
  answer.I32(common::OK).Record(own.record);
  answer.I32(static_cast<int32_t>(room_->CountIn(in) - 1));
  for (const auto& item : room_->attendees) {
    if (item.first != account && room_->RoomIdOf(item.first) == in)
      answer.Record(item.second.record);
  }
  answer.Record(room_->startup_options)
      .Record(RoomAttributeOf(in))
      .Record(RunStateOf(in))
      .Record(room_->sync_state);
  answer.I32(static_cast<int32_t>(room_->voice_speakers.size()));
  for (const auto& item : room_->voice_speakers)
    answer.Record(item.second);
  // Video showers are the video server's; none are listed here.
  answer.I32(0);
  answer.I32(static_cast<int32_t>(room_->screen_sharers.size()));
  for (const auto& item : room_->screen_sharers)
    answer.Record(item.second);
  answer.Record(room_->access_state);
  // The room's votes and its group discussion, as a late arrival needs them.
  answer.I32(static_cast<int32_t>(collaboration_.votes.size()));
  for (const auto& item : collaboration_.votes)
    answer.Record(item.second);
  answer.Bool(collaboration_.group.has_value());
  if (collaboration_.group)
    answer.Record(*collaboration_.group);
  if (room_->cut_entry_answer > 0) {
    const std::string whole = answer.body();
    const size_t cut = std::min(room_->cut_entry_answer, whole.size());
    room_->cut_entry_answer = 0;
    answer = BodyWriter();
    answer.Raw(whole.substr(0, whole.size() - cut));
  }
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
        PushWaitingChange(connection, true);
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
  SetScreenShare(record.base().account(), false);
  SetFlags(attendee, 0);
  const uint32_t in = room_->RoomIdOf(record.base().account());
  if (in != room_->description.conference_id)
    returning_.insert(record.base().account());
  room_->attendees.erase(record.base().account());
  room_->run_state.set_attendee_count(
      static_cast<uint32_t>(room_->attendees.size()));
  BodyWriter push;
  push.Record(record.base()).Record(RunStateOf(in));
  const uint32_t scope = scope_room_;
  scope_room_ = in;
  Broadcast(kAttendeeLeftPush, push, connection);
  scope_room_ = scope;
}

bool AccessServer::IsGroupRoom(uint32_t room_id) const {
  if (!collaboration_.group || room_id == room_->description.conference_id)
    return false;
  for (const auto& grouping : collaboration_.group->grouping_list()) {
    if (grouping.group_id() == room_id)
      return true;
  }
  return false;
}

bool AccessServer::IsReturning(const std::string& account) const {
  if (returning_.count(account))
    return true;
  auto it = room_->attendees.find(account);
  return it != room_->attendees.end() &&
         room_->RoomIdOf(account) != room_->description.conference_id;
}

conf::ConfAttribute AccessServer::RoomAttributeOf(uint32_t room_id) const {
  conf::ConfAttribute attribute = room_->attribute;
  attribute.set_conf_id(room_id);
  return attribute;
}

conf::ConfRunState AccessServer::RunStateOf(uint32_t room_id) const {
  conf::ConfRunState state = room_->run_state;
  if (room_id == room_->description.conference_id)
    return state;
  state.set_value1(room_id);
  state.set_attendee_count(room_->CountIn(room_id));
  return state;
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
    if (scope_room_ != 0 && room_->RoomIdOf(item.first) != scope_room_)
      continue;
    if (to && to != except && to->state == Connection::kEntered)
      host_->Send(to, command, body);
  }
}

void AccessServer::BroadcastAll(uint16_t command,
                                const BodyWriter& body,
                                const Connection* except) {
  const uint32_t scope = scope_room_;
  scope_room_ = 0;
  Broadcast(command, body, except);
  scope_room_ = scope;
}

void AccessServer::PushWaitingChange(Connection* connection, bool left) {
  BodyWriter push;
  push.Str(connection->account)
      .Str(waiting_records_[connection].name())
      .I32(left ? 1 : 0)
      .I32(0);
  for (auto& item : room_->attendees) {
    Connection* to = item.second.connection;
    if (to && to->state == Connection::kEntered &&
        Room::IsPrivileged(item.second.record))
      host_->Send(to, kWaitingAttendeePush, push);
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

const AccessServer::RightPair AccessServer::kRightPairs[] = {
    {kApplySpeechRequest, kSpeechControlRequest, kFlagApplyingSpeech,
     kFlagSpeaking, common::SPEAK_STATE},
    {kApplyDataOperationRequest, kDataOperationControlRequest,
     kFlagApplyingDataOperation, kFlagDataOperation, common::DATA_OP_STATE},
    {kApplySyncRightRequest, kSyncRightControlRequest, kFlagApplyingSyncRight,
     kFlagSyncRight, common::SYNC_OP_STATE},
    {kApplyKeynoteRequest, kKeynoteControlRequest, kFlagApplyingKeynote,
     kFlagKeynoteSpeaker, common::SPEAK_STATE},
};

const AccessServer::RightPair* AccessServer::RightOf(uint16_t command) {
  for (const RightPair& pair : kRightPairs) {
    if (pair.apply == command || pair.grant == command)
      return &pair;
  }
  return nullptr;
}

int32_t AccessServer::ChangeRight(const RightPair& pair,
                                  RoomAttendee* attendee,
                                  bool on,
                                  bool grant_now) {
  conf::ConfAttendee& record = attendee->record;
  const uint32_t both = pair.applying | pair.granted;
  uint32_t flags = record.flags() & ~both;
  if (on)
    flags |= grant_now ? pair.granted : pair.applying;
  if ((flags & kFlagSyncRight) != 0 && (record.flags() & kFlagSyncRight) == 0) {
    for (const auto& item : room_->attendees) {
      if (&item.second != attendee &&
          (item.second.record.flags() & kFlagSyncRight) != 0) {
        return common::SYNCER_HAS_EXIST;
      }
    }
  }
  SetFlags(attendee, flags);
  return common::OK;
}

void AccessServer::SetFlags(RoomAttendee* attendee, uint32_t flags) {
  conf::ConfAttendee& record = attendee->record;
  const uint32_t old = record.flags();
  const std::string& account = record.base().account();
  record.set_flags(flags);
  // The sync right makes its holder the room's syncer.
  if ((flags & kFlagSyncRight) != 0) {
    room_->sync_state.set_syncing(true);
    room_->sync_state.set_syncer(account);
  } else if ((old & kFlagSyncRight) != 0 &&
             room_->sync_state.syncer() == account) {
    room_->sync_state.set_syncing(false);
    room_->sync_state.clear_syncer();
  }
  // The keynote speaker holds the room's keynote mode.
  if ((flags & kFlagKeynoteSpeaker) != 0) {
    room_->run_state.set_mode_flags(room_->run_state.mode_flags() |
                                    kRoomKeynoteMode);
    room_->run_state.set_keynote_speaker_model_oper(account);
  } else if (room_->run_state.keynote_speaker_model_oper() == account) {
    room_->run_state.set_mode_flags(room_->run_state.mode_flags() &
                                    ~kRoomKeynoteMode);
    room_->run_state.clear_keynote_speaker_model_oper();
  }
}

void AccessServer::OnApplyRight(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  const RightPair& pair = *RightOf(command_);
  const uint16_t answer_command = static_cast<uint16_t>(command_ + 1);
  const bool apply = reader.Bool();
  const bool holds =
      (sender->record.flags() & (pair.applying | pair.granted)) != 0;
  int32_t result = apply == holds ? pair.state_error : common::OK;
  // A room that prohibits speech takes no application from the
  // unprivileged.
  if (result == common::OK && apply && pair.granted == kFlagSpeaking &&
      (room_->run_state.mode_flags() & kRoomSpeechProhibited) != 0 &&
      !Room::IsPrivileged(sender->record)) {
    result = common::ROOM_STATE;
  }
  if (result == common::OK) {
    const bool free = pair.granted == kFlagSpeaking &&
                      (room_->run_state.mode_flags() & kRoomFreeSpeech) != 0;
    result = ChangeRight(pair, sender, apply,
                         free || Room::IsPrivileged(sender->record));
  }
  BodyWriter answer;
  answer.I32(result).Bool(apply);
  if (result == common::OK)
    answer.Record(sender->record.base()).U32(sender->record.flags());
  host_->Send(connection, answer_command, answer);
  Answered(connection, answer_command, result);
  if (result != common::OK)
    return;
  // The clients hear of a changed right through the grant's push.
  BodyWriter push;
  push.Record(sender->record.base()).U32(sender->record.flags()).Bool(apply);
  Broadcast(static_cast<uint16_t>(pair.grant + 2), push, connection);
}

void AccessServer::OnGrantRight(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  const RightPair& pair = *RightOf(command_);
  const uint16_t answer_command = static_cast<uint16_t>(command_ + 1);
  conf::ConfAttendeeBase target_identity;
  RoomAttendee* target = ReadTarget(reader, &target_identity);
  const bool grant = reader.Bool();
  int32_t result = CheckGrant(sender, target);
  if (result == common::OK) {
    const uint32_t flags = target->record.flags();
    const bool already = grant ? (flags & pair.granted) != 0
                               : (flags & (pair.applying | pair.granted)) == 0;
    result =
        already ? pair.state_error : ChangeRight(pair, target, grant, true);
  }
  BodyWriter answer;
  answer.I32(result).Bool(grant);
  answer.Record(target ? target->record.base() : target_identity);
  if (result == common::OK)
    answer.U32(target->record.flags());
  host_->Send(connection, answer_command, answer);
  Answered(connection, answer_command, result);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(target->record.base()).U32(target->record.flags()).Bool(grant);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnScreenShare(Connection* connection,
                                 RoomAttendee* sender,
                                 BodyReader& reader) {
  const bool start = reader.Bool();
  const std::string& account = sender->record.base().account();
  const bool sharing = (sender->record.flags() & kFlagScreenSharing) != 0;
  const bool other_shares =
      (room_->run_state.mode_flags() & kRoomScreenShare) != 0 &&
      room_->run_state.screen_share_oper() != account;
  BodyWriter answer;
  if (start ? sharing || other_shares : !sharing) {
    answer.I32(common::DESKTOPSHARE_STATE).Bool(start);
    host_->Send(connection, kScreenShareAnswer, answer);
    Answered(connection, kScreenShareAnswer, common::DESKTOPSHARE_STATE);
    return;
  }
  conf::ConfScreenSharer sharer;
  if (start) {
    sharer = BeginScreenShare(sender);
  } else {
    sharer = room_->screen_sharers[account];
    sender->record.set_flags(sender->record.flags() & ~kFlagScreenSharing);
    SetScreenShare(account, false);
  }
  answer.I32(common::OK).Bool(start);
  answer.Record(sender->record.base())
      .U32(sender->record.flags())
      .Record(sharer)
      .Record(room_->run_state);
  host_->Send(connection, kScreenShareAnswer, answer);
  Answered(connection, kScreenShareAnswer, common::OK);
  BodyWriter push;
  push.Record(sender->record.base())
      .U32(sender->record.flags())
      .Bool(start)
      .Record(sharer)
      .Record(room_->run_state);
  Broadcast(kScreenSharePush, push, connection);
}

void AccessServer::SetScreenShare(const std::string& account, bool on) {
  if (on) {
    room_->run_state.set_mode_flags(room_->run_state.mode_flags() |
                                    kRoomScreenShare);
    room_->run_state.set_screen_share_oper(account);
    return;
  }
  room_->screen_sharers.erase(account);
  if (room_->run_state.screen_share_oper() == account) {
    room_->run_state.set_mode_flags(room_->run_state.mode_flags() &
                                    ~kRoomScreenShare);
    room_->run_state.clear_screen_share_oper();
  }
}

conf::ConfScreenSharer AccessServer::BeginScreenShare(RoomAttendee* sender) {
  const std::string& account = sender->record.base().account();
  conf::ConfScreenSharer sharer;
  sharer.set_stream_id(room_->next_stream_id++);
  sharer.set_account(account);
  room_->screen_sharers[account] = sharer;
  sender->record.set_flags(sender->record.flags() | kFlagScreenSharing);
  SetScreenShare(account, true);
  return sharer;
}

void AccessServer::OnAuthorizeScreenShare(Connection* connection,
                                          RoomAttendee* sender,
                                          BodyReader& reader) {
  const std::string account = reader.Str();
  const bool grant = reader.Bool();
  int32_t result = common::OK;
  if (!Room::IsPrivileged(sender->record))
    result = common::ADMIN_PRIVILEGE;
  else if (!room_->Find(account))
    result = common::USER_NO_EXIST;
  BodyWriter answer;
  answer.I32(result).Str(account).Bool(grant);
  host_->Send(connection, kAuthorizeScreenShareAnswer, answer);
  Answered(connection, kAuthorizeScreenShareAnswer, result);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Str(account).Bool(grant);
  Broadcast(kAuthorizeScreenSharePush, push, connection);
}

// Room attribute kinds: the bit of the room flag word each one sets (the
// preview permission, kind 7, is a field of its own) and the field naming
// who set it.
struct AccessServer::RoomSwitch {
  int32_t kind;
  uint32_t bit;
  std::string* (conf::ConfRunState::*oper)();
};

const AccessServer::RoomSwitch AccessServer::kRoomSwitches[] = {
    {0, kRoomLocked, &conf::ConfRunState::mutable_lock_oper},
    {1, kRoomFreeSpeech, &conf::ConfRunState::mutable_free_oper},
    {2, 0x4, &conf::ConfRunState::mutable_disable_text_oper},
    {3, 0x8, &conf::ConfRunState::mutable_disable_record_oper},
    {4, 0x80, &conf::ConfRunState::mutable_lock_screen_oper},
    {5, kRoomSpeechProhibited,
     &conf::ConfRunState::mutable_disable_microphone_oper},
    {6, 0x40, &conf::ConfRunState::mutable_muted_oper},
    {7, 0, &conf::ConfRunState::mutable_preview_video_permission_oper},
    {8, 0x8000, &conf::ConfRunState::mutable_disable_live_oper},
    {9, 0x20000, &conf::ConfRunState::mutable_forcesync_oper},
};

void AccessServer::OnSetRoomAttribute(Connection* connection,
                                      RoomAttendee* sender,
                                      BodyReader& reader) {
  const int32_t kind = reader.I32();
  const int32_t value = reader.I32();
  if (kind == 0 && value != 0 && !reader.empty())
    ReadStrList(reader);
  const RoomSwitch* room_switch = nullptr;
  for (const RoomSwitch& candidate : kRoomSwitches) {
    if (candidate.kind == kind)
      room_switch = &candidate;
  }
  int32_t result = common::OK;
  if (!Room::IsPrivileged(sender->record))
    result = common::ADMIN_PRIVILEGE;
  else if (!room_switch)
    result = common::ROOM_STATE;
  BodyWriter answer;
  answer.I32(result).I32(kind).I32(value);
  if (result != common::OK) {
    host_->Send(connection, kSetRoomAttributeAnswer, answer);
    Answered(connection, kSetRoomAttributeAnswer, result);
    return;
  }
  ApplyRoomSwitch(*room_switch, sender->record.base().account(), value);
  const conf::ConfRunState& run_state = room_->run_state;
  answer.Record(run_state);
  if (kind == 0 && value != 0) {
    std::vector<std::string> waiting;
    for (const Connection* held : room_->waiting)
      waiting.push_back(held->account);
    answer.StrList(waiting);
  }
  host_->Send(connection, kSetRoomAttributeAnswer, answer);
  Answered(connection, kSetRoomAttributeAnswer, common::OK);
  BodyWriter push;
  push.Record(sender->record.base()).I32(kind).I32(value).Record(run_state);
  Broadcast(kSetRoomAttributePush, push, connection);
  // Unlocking lets in whoever the lock held back.
  if (kind == 0 && value == 0 && !room_->description.waiting_room) {
    while (!room_->waiting.empty())
      Decide(room_->waiting.front()->account, common::OK);
  }
}

void AccessServer::ApplyRoomSwitch(const RoomSwitch& room_switch,
                                   const std::string& account,
                                   int32_t value) {
  conf::ConfRunState& run_state = room_->run_state;
  if (room_switch.bit == kRoomSpeechProhibited && value != 0)
    EndUnprivilegedSpeech();
  if (room_switch.kind == 7)
    run_state.set_preview_video_permission(static_cast<uint32_t>(value));
  else if (value != 0)
    run_state.set_mode_flags(run_state.mode_flags() | room_switch.bit);
  else
    run_state.set_mode_flags(run_state.mode_flags() & ~room_switch.bit);
  *(run_state.*room_switch.oper)() = value != 0 ? account : std::string();
}

void AccessServer::EndUnprivilegedSpeech() {
  const RightPair& speech = *RightOf(kApplySpeechRequest);
  for (auto& [account, attendee] : room_->attendees) {
    if (Room::IsPrivileged(attendee.record) ||
        (attendee.record.flags() & (speech.applying | speech.granted)) == 0) {
      continue;
    }
    ChangeRight(speech, &attendee, false, false);
    // As the privileged withdrawal's push tells it.
    BodyWriter push;
    push.Record(attendee.record.base())
        .U32(attendee.record.flags())
        .Bool(false);
    const uint32_t scope = scope_room_;
    scope_room_ = room_->RoomIdOf(account);
    Broadcast(kSpeechControlPush, push, nullptr);
    scope_room_ = scope;
  }
}

bool AccessServer::SetRoomAttribute(int32_t kind, int32_t value) {
  for (const RoomSwitch& room_switch : kRoomSwitches) {
    if (room_switch.kind != kind)
      continue;
    // As the room's own setting: nobody is named as its operator.
    ApplyRoomSwitch(room_switch, std::string(), value);
    BodyWriter push;
    push.Record(conf::ConfAttendeeBase())
        .I32(kind)
        .I32(value)
        .Record(room_->run_state);
    Broadcast(kSetRoomAttributePush, push, nullptr);
    return true;
  }
  return false;
}

std::vector<std::string> AccessServer::ReadStrList(BodyReader& reader) {
  const int32_t count = reader.I32();
  // Each string takes at least its one-byte length.
  if (count < 0 || static_cast<size_t>(count) > reader.remaining())
    throw new base::ByteStream::Exception("StrList", "count %d", count);
  std::vector<std::string> values;
  for (int32_t i = 0; i < count; ++i)
    values.push_back(reader.Str());
  return values;
}

void AccessServer::OnRoomOperation(Connection* connection,
                                   RoomAttendee* sender,
                                   BodyReader& reader) {
  conf::ConfAttendeeBase target_identity;
  RoomAttendee* target = ReadTarget(reader, &target_identity);
  const int32_t operation = reader.I32();
  int32_t result = common::OK;
  if (!Room::IsPrivileged(sender->record))
    result = common::ADMIN_PRIVILEGE;
  else if (operation == kKickOut && !target)
    result = common::USER_NO_EXIST;
  else if (operation != kKickOut && operation != kEndConference &&
           operation != kClearance)
    result = common::FAILED;
  BodyWriter answer;
  answer.I32(result)
      .Record(target ? target->record.base() : target_identity)
      .I32(operation);
  host_->Send(connection, kRoomOperationAnswer, answer);
  Answered(connection, kRoomOperationAnswer, result);
  if (result != common::OK)
    return;
  if (operation == kEndConference) {
    EndRoom();
    room_->ended = true;
    return;
  }
  std::vector<std::string> removed;
  if (operation == kKickOut) {
    removed.push_back(target->record.base().account());
  } else {
    for (const auto& item : room_->attendees) {
      if (item.first != sender->record.base().account())
        removed.push_back(item.first);
    }
  }
  const conf::ConfAttendeeBase operator_identity = sender->record.base();
  for (const std::string& account : removed) {
    RoomAttendee* attendee = room_->Find(account);
    if (attendee->connection) {
      BodyWriter push;
      push.Record(operator_identity)
          .Record(attendee->record.base())
          .I32(operation);
      host_->Send(attendee->connection, kRoomOperationPush, push);
    }
    RemoveAttendee(account);
  }
}

void AccessServer::OnMuteAccount(Connection* connection,
                                 RoomAttendee* sender,
                                 BodyReader& reader) {
  const std::string account = reader.Str();
  const bool microphone = reader.Bool();
  const bool mute = reader.Bool();
  RoomAttendee* target = room_->Find(account);
  int32_t result = common::OK;
  if (!target)
    result = common::USER_NO_EXIST;
  else if (target != sender && !Room::IsPrivileged(sender->record))
    result = common::ADMIN_PRIVILEGE;
  BodyWriter answer;
  answer.I32(result).Str(account).Bool(microphone).Bool(mute);
  if (result != common::OK) {
    host_->Send(connection, kMuteAnswer, answer);
    Answered(connection, kMuteAnswer, result);
    return;
  }
  const uint32_t bit =
      microphone ? kFlagMicrophoneMuted : kFlagLoudspeakerMuted;
  target->record.set_flags(mute ? target->record.flags() | bit
                                : target->record.flags() & ~bit);
  answer.Record(target->record.base());
  host_->Send(connection, kMuteAnswer, answer);
  Answered(connection, kMuteAnswer, common::OK);
  BodyWriter push;
  push.Record(sender->record.base())
      .Record(target->record.base())
      .Bool(microphone)
      .Bool(mute);
  Broadcast(kMutePush, push, connection);
}

void AccessServer::OnNickname(Connection* connection,
                              RoomAttendee* sender,
                              BodyReader& reader) {
  const std::string name = reader.Str();
  sender->record.set_name(name);
  BodyWriter answer;
  answer.I32(common::OK).Record(sender->record.base());
  host_->Send(connection, kNicknameAnswer, answer);
  Answered(connection, kNicknameAnswer, common::OK);
  BodyWriter push;
  push.Record(sender->record.base()).Str(name);
  Broadcast(kNicknamePush, push, connection);
}

void AccessServer::OnDeviceChange(Connection* connection,
                                  RoomAttendee* sender,
                                  BodyReader& reader) {
  const size_t start = reader.position();
  conf::ConfAttendee& record = sender->record;
  switch (command_) {
    case kSwitchMainVideoRequest:
      record.set_main_video_device(reader.U32());
      break;
    case kShareVideoRequest:
      record.set_video_closed(!reader.Bool());
      break;
    case kPreviewPermissionRequest: {
      const uint32_t device = reader.U32();
      const bool prohibited = reader.Bool();
      if (conf::VideoDeviceState* state = DeviceOf(&record, device)) {
        state->set_flags(prohibited ? state->flags() | 1u
                                    : state->flags() & ~1u);
      }
      break;
    }
    case kVideoDeviceListRequest: {
      const int32_t count = reader.I32();
      // Every record takes at least its four-byte length.
      if (count < 0 || static_cast<size_t>(count) > reader.remaining() / 4)
        throw new base::ByteStream::Exception("Devices", "count %d", count);
      google::protobuf::RepeatedPtrField<conf::VideoDeviceState> devices;
      for (int32_t i = 0; i < count; ++i)
        reader.Record(devices.Add());
      const uint32_t main_device = reader.U32();
      *record.mutable_video_devices() = std::move(devices);
      record.set_main_video_device(main_device);
      break;
    }
    case kVideoDeviceLevelRequest: {
      const uint32_t device = reader.U32();
      const uint32_t level = static_cast<uint32_t>(reader.I32()) & 7u;
      constexpr uint32_t kLevelBits = 7u << 16;
      if (conf::VideoDeviceState* state = DeviceOf(&record, device))
        state->set_flags((state->flags() & ~kLevelBits) | (level << 16));
      break;
    }
    default: {  // the show name
      const uint32_t device = reader.U32();
      const std::string text = reader.Str();
      if (conf::VideoDeviceState* state = DeviceOf(&record, device))
        state->set_showtext(text);
      break;
    }
  }
  // The push repeats what the request changed, behind the identity.
  const std::string change(reinterpret_cast<const char*>(body_) + start,
                           reader.position() - start);
  const uint16_t answer_command = static_cast<uint16_t>(command_ + 1);
  BodyWriter answer;
  answer.I32(common::OK).Record(record.base());
  host_->Send(connection, answer_command, answer);
  Answered(connection, answer_command, common::OK);
  BodyWriter push;
  push.Record(record.base()).Raw(change);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

conf::VideoDeviceState* AccessServer::DeviceOf(conf::ConfAttendee* attendee,
                                               uint32_t device) {
  for (conf::VideoDeviceState& state : *attendee->mutable_video_devices()) {
    if (state.device_id() == device)
      return &state;
  }
  return nullptr;
}

void AccessServer::OnFlowStatistics(Connection*,
                                    RoomAttendee*,
                                    BodyReader& reader) {
  // Taken without an answer, as the clients expect.
  conf::ConfFlowStatistics statistics;
  reader.Record(&statistics);
}

int32_t AccessServer::CheckGrant(const RoomAttendee* sender,
                                 const RoomAttendee* target) {
  if (!Room::IsPrivileged(sender->record))
    return common::ADMIN_PRIVILEGE;
  return target ? common::OK : common::USER_NO_EXIST;
}

void AccessServer::OnAdministratorStatus(Connection* connection,
                                         RoomAttendee* sender,
                                         BodyReader& reader) {
  const bool take = reader.Bool();
  conf::ConfAttendee& record = sender->record;
  const bool ordinary = !Room::IsPrivileged(record);
  const bool holds = (record.flags() & kFlagAdministrator) != 0;
  const bool allowed = take ? ordinary && !holds : holds || !ordinary;
  const int32_t result = allowed ? common::OK : common::ADMIN_OP_STATE;
  if (allowed) {
    record.set_flags(take ? record.flags() | kFlagAdministrator
                          : record.flags() & ~kFlagAdministrator);
  }
  BodyWriter answer;
  answer.I32(result).Bool(take);
  if (allowed)
    answer.Record(record.base()).U32(record.flags());
  host_->Send(connection, kAdministratorStatusAnswer, answer);
  Answered(connection, kAdministratorStatusAnswer, result);
}

void AccessServer::OnTempAdministrator(Connection* connection,
                                       RoomAttendee* sender,
                                       BodyReader& reader) {
  conf::ConfAttendeeBase target_identity;
  RoomAttendee* target = ReadTarget(reader, &target_identity);
  const bool grant = reader.Bool();
  int32_t result = CheckGrant(sender, target);
  if (result == common::OK) {
    const bool ordinary = !Room::IsPrivileged(target->record);
    const bool holds = (target->record.flags() & kFlagAdministrator) != 0;
    if (grant ? !ordinary : !holds && ordinary)
      result = common::ADMIN_OP_STATE;
  }
  BodyWriter answer;
  answer.I32(result).Bool(grant).Record(target ? target->record.base()
                                               : target_identity);
  if (result == common::OK) {
    target->record.set_role(grant ? kRoleTempAdministrator : 0);
    answer.U32(target->record.flags());
  }
  host_->Send(connection, kTempAdministratorAnswer, answer);
  Answered(connection, kTempAdministratorAnswer, result);
  if (result == common::OK)
    PushRole(target, connection);
}

void AccessServer::OnApplyTempAdministrator(Connection* connection,
                                            RoomAttendee* sender,
                                            BodyReader& reader) {
  const std::string digest = reader.Str();
  int32_t result = common::OK;
  if (Room::IsPrivileged(sender->record) ||
      (sender->record.flags() & kFlagAdministrator) != 0) {
    result = common::ADMIN_OP_STATE;
  } else if (room_->description.admin_code.empty() ||
             digest != PasswordDigest(room_->description.admin_code)) {
    result = common::PASSWORD;
  }
  BodyWriter answer;
  answer.I32(result);
  if (result == common::OK) {
    sender->record.set_role(kRoleTempAdministrator);
    answer.Record(sender->record.base());
  }
  host_->Send(connection, kApplyTempAdministratorAnswer, answer);
  Answered(connection, kApplyTempAdministratorAnswer, result);
  if (result == common::OK)
    PushRole(sender, connection);
}

void AccessServer::PushRole(RoomAttendee* attendee, const Connection* except) {
  BodyWriter push;
  push.Record(attendee->record.base())
      .U32(attendee->record.flags())
      .Byte(static_cast<uint8_t>(attendee->record.role()));
  Broadcast(kTempAdministratorPush, push, except);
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

void AccessServer::OnWaitingRoomText(Connection* connection,
                                     RoomAttendee* sender,
                                     BodyReader& reader) {
  const std::string receiver = reader.Str();
  const std::string text = reader.Str();
  // The waiting room is the administrators': as with deciding on a waiting
  // attendee (774), nobody else reaches it.
  if (!Room::IsPrivileged(sender->record)) {
    LOG(INFO) << "access server: \"" << connection->account
              << "\" may not write to the waiting room";
    return;
  }
  SendWaitingRoomText(receiver, text);
}

bool AccessServer::SendWaitingRoomText(const std::string& account,
                                       const std::string& text) {
  BodyWriter push;
  push.Str(text);
  bool sent = false;
  for (Connection* waiting : room_->waiting) {
    if (account.empty() || waiting->account == account) {
      host_->Send(waiting, kWaitingRoomTextPush, push);
      sent = true;
    }
  }
  return sent;
}

bool AccessServer::Decide(const std::string& account, int32_t code) {
  for (auto it = room_->waiting.begin(); it != room_->waiting.end(); ++it) {
    Connection* connection = *it;
    if (connection->account != account)
      continue;
    room_->waiting.erase(it);
    PushWaitingChange(connection, true);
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
  SetFlags(attendee, flags);
  BodyWriter push;
  push.Record(attendee->record.base())
      .U32(flags)
      .Bool((flags & kFlagSpeaking) != 0);
  Broadcast(kSpeechControlPush, push, nullptr);
  return true;
}

bool AccessServer::SetAttendeeRole(const std::string& account, uint32_t role) {
  RoomAttendee* attendee = room_->Find(account);
  if (!attendee)
    return false;
  attendee->record.set_role(role);
  PushRole(attendee, nullptr);
  return true;
}

bool AccessServer::SetAttendeeVideoDevices(
    const std::string& account,
    const std::vector<conf::VideoDeviceState>& devices,
    uint32_t main_device,
    bool tell_owner) {
  RoomAttendee* attendee = room_->Find(account);
  if (!attendee)
    return false;
  conf::ConfAttendee& record = attendee->record;
  record.clear_video_devices();
  for (const conf::VideoDeviceState& device : devices)
    *record.add_video_devices() = device;
  record.set_main_video_device(main_device);
  BodyWriter push;
  push.Record(record.base()).I32(static_cast<int32_t>(devices.size()));
  for (const conf::VideoDeviceState& device : devices)
    push.Record(device);
  push.U32(main_device);
  Broadcast(static_cast<uint16_t>(kVideoDeviceListRequest + 2), push,
            tell_owner ? nullptr : attendee->connection);
  return true;
}

bool AccessServer::SetAttendeeMainVideo(const std::string& account,
                                        uint32_t device,
                                        bool tell_owner) {
  RoomAttendee* attendee = room_->Find(account);
  if (!attendee)
    return false;
  attendee->record.set_main_video_device(device);
  BodyWriter push;
  push.Record(attendee->record.base()).U32(device);
  Broadcast(static_cast<uint16_t>(kSwitchMainVideoRequest + 2), push,
            tell_owner ? nullptr : attendee->connection);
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
