#include "tests/server/data_server.h"

#include <utility>
#include <vector>

#include "base/logging.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/pb/conf_attendee_base.pb.h"
#include "meeting/conference/common/pb/conf_screen_sharer.pb.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_voice_speaker.pb.h"
#include "meeting/conference/common/pb/stream_state.pb.h"
#include "tests/server/data_server_commands.h"

namespace testserver {

namespace {

constexpr uint16_t kLoginCommands[kDataServerKindCount] = {896, 960, 1024, 1088,
                                                           1152};
constexpr int32_t kChannelCounts[kDataServerKindCount] = {1, 4, 1, 1, 1};
// Streams one data server keeps at most.
constexpr size_t kMaxStreams = 4096;

}  // namespace

uint16_t LoginCommandOf(int32_t kind) {
  return kind >= 0 && kind < kDataServerKindCount ? kLoginCommands[kind] : 0;
}

int32_t ChannelCountOf(int32_t kind) {
  return kind >= 0 && kind < kDataServerKindCount ? kChannelCounts[kind] : 0;
}

const DataServer::Message DataServer::kMessages[] = {
    {kVoiceServer, kRegisterSpeaker, &DataServer::OnRegisterSpeaker},
    {kVoiceServer, kUnregisterSpeaker, &DataServer::OnRegisterSpeaker},
    {kVoiceServer, kVoiceMedia, &DataServer::OnVoiceMedia},
    {kVoiceServer, 905, &DataServer::OnVoiceQuality},
    {kVoiceServer, 906, &DataServer::OnTaken},
    {kVoiceServer, 907, &DataServer::OnTaken},
    {kVideoServer, kRegisterShower, &DataServer::OnShower},
    {kVideoServer, kUnregisterShower, &DataServer::OnShower},
    {kVideoServer, kRegisterPreviewer, &DataServer::OnShower},
    {kVideoServer, kUnregisterPreviewer, &DataServer::OnShower},
    {kVideoServer, kVideoStream, &DataServer::OnVideoStream},
    {kVideoServer, kUpdateShower, &DataServer::OnVideoUpdate},
    {kVideoServer, kUpdatePreviewer, &DataServer::OnVideoUpdate},
    {kVideoServer, kUpdateShowerOther, &DataServer::OnTaken},
    {kWhiteboardServer, 1028, &DataServer::OnTaken},
    {kWhiteboardServer, kWhiteboardData, &DataServer::OnWhiteboardData},
    {kScreenShareServer, kScreenStream, &DataServer::OnScreenStream},
    {kScreenShareServer, kRemoteInput, &DataServer::OnRemoteInput},
    {kScreenShareServer, kRegisterSharer, &DataServer::OnSharer},
    {kScreenShareServer, kUnregisterSharer, &DataServer::OnSharer},
    {kScreenShareServer, kAddViewer, &DataServer::OnSharer},
    {kScreenShareServer, kRemoveViewer, &DataServer::OnSharer},
    {kScreenShareServer, 1102, &DataServer::OnNoFrameNotice},
};

DataServer::DataServer(ConnectionHost* host,
                       Room* room,
                       size_t index,
                       const DataServerDescription& description)
    : host_(host), room_(room), index_(index), description_(description) {
  if (description_.kind == kFileShareServer)
    file_store_ = std::make_unique<RoomFileStore>(host_);
  if (description_.kind == kWhiteboardServer) {
    whiteboard_store_ = std::make_unique<WhiteboardStore>(
        host_, room_, [this] { return LoggedIn(); });
  }
}

std::vector<Connection*> DataServer::LoggedIn() const {
  std::vector<Connection*> own;
  for (Connection* connection :
       host_->ConnectionsOf(description_.kind, Connection::kEntered)) {
    if (connection->server_index == index_)
      own.push_back(connection);
  }
  return own;
}

DataServer::~DataServer() = default;

size_t DataServer::logged_in_count() const {
  return LoggedIn().size();
}

void DataServer::OnMessage(Connection* connection,
                           uint16_t command,
                           const uint8_t* body,
                           size_t length) {
  BodyReader reader(body, length);
  const uint16_t login = LoginCommandOf(description_.kind);
  if (command == login) {
    OnLogin(connection, reader);
    return;
  }
  if (command == login + 2) {
    host_->Send(connection, command, BodyWriter());
    return;
  }
  if (connection->state != Connection::kEntered) {
    LOG(INFO) << "data server " << description_.name << ": command " << command
              << " before the login is dropped";
    return;
  }
  if (tap_)
    tap_(connection->account, command, body, length);
  if (file_store_ && file_store_->OnMessage(connection, command, body, length))
    return;
  for (const Message& message : kMessages) {
    if (message.kind != description_.kind || message.command != command)
      continue;
    current_body_ = body;
    current_length_ = length;
    (this->*message.handler)(connection, command, reader);
    current_body_ = nullptr;
    current_length_ = 0;
    return;
  }
  LOG(INFO) << "data server " << description_.name << ": command " << command
            << " is not served";
}

void DataServer::OnDatagram(Connection* connection,
                            uint16_t command,
                            const uint8_t* body,
                            size_t length) {
  if (description_.kind != kVoiceServer || command != kVoiceMedia ||
      connection->state != Connection::kEntered) {
    LOG(INFO) << "data server " << description_.name << ": datagram " << command
              << " is not served";
    return;
  }
  if (tap_)
    tap_(connection->account, command, body, length);
  BodyReader reader(body, length);
  current_body_ = body;
  current_length_ = length;
  OnVoiceMedia(connection, command, reader);
  current_body_ = nullptr;
  current_length_ = 0;
}

void DataServer::OnLogin(Connection* connection, BodyReader& reader) {
  reader.I32();  // login value
  conf::ConfAttendeeBase identity;
  reader.Record(&identity);
  const uint32_t server_id = reader.U32();
  const int32_t channel = reader.I32();
  reader.U32();  // attendee number
  const int32_t proof_length = reader.I32();
  if (proof_length < 0 ||
      static_cast<size_t>(proof_length) > reader.remaining())
    throw new base::ByteStream::Exception("Proof", "length %d", proof_length);
  const std::string proof = reader.Raw(static_cast<size_t>(proof_length));

  const uint16_t answer_command =
      static_cast<uint16_t>(LoginCommandOf(description_.kind) + 1);
  const RoomAttendee* attendee = room_->Find(identity.account());
  int32_t result = common::OK;
  if (connection->state == Connection::kEntered) {
    result = common::OK;
  } else if (!online_) {
    result = common::FAILED;
  } else if (server_id != description_.id) {
    result = common::CLUSTER_DATA_SERVER_ID;
  } else if (identity.conf_id() != room_->RoomIdOf(identity.account())) {
    result = common::ROOM_NO_EXIST;
  } else if (!attendee || !attendee->connection) {
    result = common::USER_NO_EXIST;
  } else if (channel < 0 || channel >= ChannelCountOf(description_.kind)) {
    result = common::FAILED;
  } else if (proof_length != 16 ||
             proof != ComputeProof(room_->description.token,
                                   room_->password_digest)) {
    result = common::PASSWORD;
  }
  if (result == common::OK && connection->state != Connection::kEntered &&
      login_waits_ > 0) {
    --login_waits_;
    result = common::WAIT;
  }
  if (result == common::OK && connection->state != Connection::kEntered) {
    connection->state = Connection::kEntered;
    connection->account = identity.account();
    connection->channel_index = channel;
  }
  BodyWriter answer;
  answer.I32(result).I32(0);
  host_->Send(connection, answer_command, answer);
  if (connection->account.empty())
    connection->account = identity.account();
  Answered(connection, answer_command, result);
}

void DataServer::OnRegisterSpeaker(Connection* connection,
                                   uint16_t command,
                                   BodyReader& reader) {
  const uint32_t conference_id = reader.U32();
  conf::ConfVoiceSpeaker speaker;
  reader.Record(&speaker);
  BodyWriter answer;
  answer.I32(Register(connection, command, conference_id, speaker.account(),
                      speaker.stream_id()));
  Answer(connection, command, answer);
}

size_t DataServer::SubscriberCount(const std::string& publisher) const {
  size_t count = 0;
  for (const auto& [id, stream] : streams_) {
    if (stream.publisher && stream.publisher->account == publisher)
      count += stream.subscribers.size();
  }
  return count;
}

int32_t DataServer::Register(Connection* connection,
                             uint16_t command,
                             uint32_t conference_id,
                             const std::string& account,
                             uint32_t stream_id) {
  const bool publish = command == kRegisterSpeaker ||
                       command == kRegisterShower || command == kRegisterSharer;
  const bool unpublish = command == kUnregisterSpeaker ||
                         command == kUnregisterShower ||
                         command == kUnregisterSharer;
  if (conference_id != room_->RoomIdOf(connection->account))
    return common::FAILED;
  // A client registers and unregisters only its own streams.
  if ((publish || unpublish) && account != connection->account)
    return common::USER_NO_EXIST;
  // A client may name any stream id; the table stays bounded.
  if (!streams_.count(stream_id) && streams_.size() >= kMaxStreams)
    return common::FAILED;
  Stream& stream = streams_[stream_id];
  if (publish)
    stream.publisher = connection;
  else if (unpublish && stream.publisher == connection)
    stream.publisher = nullptr;
  else if (command == kRegisterPreviewer || command == kAddViewer)
    stream.subscribers.insert(connection);
  else if (!publish && !unpublish)
    stream.subscribers.erase(connection);
  if (!stream.publisher && stream.subscribers.empty())
    streams_.erase(stream_id);
  return common::OK;
}

void DataServer::Answer(Connection* connection,
                        uint16_t request,
                        const BodyWriter& answer) {
  const uint16_t command = static_cast<uint16_t>(request + 1);
  host_->Send(connection, command, answer);
  BodyReader result(
      reinterpret_cast<const uint8_t*>(answer.buffer().data()) + kHeaderRoom,
      answer.body_size());
  Answered(connection, command, result.I32());
}

void DataServer::OnVoiceMedia(Connection* connection,
                              uint16_t command,
                              BodyReader& reader) {
  const uint32_t conference_id = reader.U32();
  const uint32_t stream_id = reader.U32();
  auto stream = streams_.find(stream_id);
  if (conference_id != room_->RoomIdOf(connection->account) ||
      stream == streams_.end() || stream->second.publisher != connection) {
    return;
  }
  const size_t ids = reader.position();
  if (!voice_relay_.PassUnit(stream_id, current_body_ + ids,
                             current_length_ - ids)) {
    return;
  }
  BodyWriter copy;
  copy.Raw(current_body_, current_length_);
  // Voice stays inside the room (main venue or discussion group) it is
  // spoken in.
  for (Connection* to : LoggedIn()) {
    if (to != connection && room_->SameRoom(to->account, connection->account))
      host_->SendDatagram(to, command, copy);
  }
}

void DataServer::OnVoiceQuality(Connection* connection,
                                uint16_t,
                                BodyReader& reader) {
  if (reader.U32() == room_->RoomIdOf(connection->account))
    voice_relay_.OnQualityReport(reader);
}

void DataServer::OnTaken(Connection*, uint16_t, BodyReader&) {}

void DataServer::OnShower(Connection* connection,
                          uint16_t command,
                          BodyReader& reader) {
  const uint32_t conference_id = reader.U32();
  reader.I32();  // channel
  conf::ConfVideoShower shower;
  reader.Record(&shower);
  const int32_t value = reader.empty() ? -1 : reader.I32();
  auto known = streams_.find(shower.stream_id());
  const bool new_subscriber =
      command == kRegisterPreviewer &&
      (known == streams_.end() || !known->second.subscribers.count(connection));
  const int32_t result = Register(connection, command, conference_id,
                                  shower.account(), shower.stream_id());
  if (result == common::OK && new_subscriber)
    TellPublisherOfNewSubscriber(shower);
  if (result == common::OK &&
      !video_relay_.OnShower(connection, command, shower.stream_id(), value)) {
    return;
  }
  BodyWriter answer;
  answer.I32(result).I32(0);
  if (result == common::OK)
    answer.Record(shower);
  Answer(connection, command, answer);
}

void DataServer::TellPublisherOfNewSubscriber(
    const conf::ConfVideoShower& shower) {
  auto stream = streams_.find(shower.stream_id());
  if (stream == streams_.end() || !stream->second.publisher)
    return;
  BodyWriter again;
  again.I32(common::OK).I32(0).Record(shower);
  host_->Send(stream->second.publisher, kRegisterShower + 1, again);
  Answered(stream->second.publisher, kRegisterShower + 1, common::OK);
}

void DataServer::OnVideoStream(Connection* connection,
                               uint16_t command,
                               BodyReader& reader) {
  conf::StreamState state;
  reader.Record(&state);
  auto stream = streams_.find(state.stream_id());
  if (state.conference_id() != room_->RoomIdOf(connection->account) ||
      stream == streams_.end() || stream->second.publisher != connection) {
    return;
  }
  const std::set<Connection*> to = stream->second.subscribers;
  const int32_t layer = static_cast<int32_t>((state.flags() >> 21) & 0xFu);
  for (Connection* subscriber : to) {
    if (!room_->SameRoom(subscriber->account, connection->account))
      continue;
    if (command != kVideoStream ||
        video_relay_.Passes(subscriber, state.stream_id(), layer))
      Relay(subscriber, command, current_body_, current_length_);
  }
}

void DataServer::OnVideoUpdate(Connection* connection,
                               uint16_t command,
                               BodyReader& reader) {
  reader.U32();  // conference id
  reader.I32();  // channel
  conf::ConfVideoShower shower;
  reader.Record(&shower);
  video_relay_.OnUpdate(connection, command, shower.stream_id(), reader.I32());
}

void DataServer::OnSharer(Connection* connection,
                          uint16_t command,
                          BodyReader& reader) {
  const uint32_t conference_id = reader.U32();
  conf::ConfScreenSharer sharer;
  reader.Record(&sharer);
  // Only the share the room names may publish frames.
  auto named = room_->screen_sharers.find(sharer.account());
  const bool refused = command == kRegisterSharer &&
                       (named == room_->screen_sharers.end() ||
                        named->second.stream_id() != sharer.stream_id());
  auto known = streams_.find(sharer.stream_id());
  const bool new_viewer =
      command == kAddViewer &&
      (known == streams_.end() || !known->second.subscribers.count(connection));
  const int32_t result = refused
                             ? common::DESKTOPSHARE_STATE
                             : Register(connection, command, conference_id,
                                        sharer.account(), sharer.stream_id());
  BodyWriter answer;
  answer.I32(result).Record(sharer);
  Answer(connection, command, answer);
  if (result == common::OK && new_viewer)
    TellSharerOfNewViewer(sharer);
}

void DataServer::TellSharerOfNewViewer(const conf::ConfScreenSharer& sharer) {
  auto stream = streams_.find(sharer.stream_id());
  if (stream == streams_.end() || !stream->second.publisher)
    return;
  BodyWriter again;
  again.I32(common::OK).Record(sharer);
  host_->Send(stream->second.publisher, kRegisterSharer + 1, again);
  Answered(stream->second.publisher, kRegisterSharer + 1, common::OK);
}

void DataServer::OnScreenStream(Connection* connection,
                                uint16_t command,
                                BodyReader& reader) {
  conf::StreamState state;
  reader.Record(&state);
  auto stream = streams_.find(state.stream_id());
  if (state.conference_id() != room_->RoomIdOf(connection->account) ||
      stream == streams_.end() || stream->second.publisher != connection) {
    return;
  }
  const std::set<Connection*> to = stream->second.subscribers;
  ScreenRelayCount& count = screen_relayed_[state.stream_id()];
  for (Connection* subscriber : to) {
    if (!room_->SameRoom(subscriber->account, connection->account))
      continue;
    Relay(subscriber, command, current_body_, current_length_);
    count.messages += 1;
    count.bytes += current_length_;
  }
}

void DataServer::OnNoFrameNotice(Connection* connection,
                                 uint16_t,
                                 BodyReader& reader) {
  if (reader.U32() != room_->RoomIdOf(connection->account))
    return;
  conf::ConfScreenSharer sharer;
  reader.Record(&sharer);
  notices_.push_back(
      {connection->account, sharer.account(), sharer.stream_id()});
  // A viewer that sees no picture gets a complete one, as a new viewer does.
  auto stream = streams_.find(sharer.stream_id());
  if (stream != streams_.end() && stream->second.subscribers.count(connection))
    TellSharerOfNewViewer(sharer);
}

ScreenRelayCount DataServer::screen_relay_count(uint32_t stream_id) const {
  auto found = screen_relayed_.find(stream_id);
  return found == screen_relayed_.end() ? ScreenRelayCount() : found->second;
}

void DataServer::OnRemoteInput(Connection* connection,
                               uint16_t command,
                               BodyReader& reader) {
  const uint32_t conference_id = reader.U32();
  const uint32_t stream_id = reader.U32();
  reader.Str();  // the sender's account as it claims it
  const std::string input = reader.Rest();
  auto stream = streams_.find(stream_id);
  if (conference_id != room_->RoomIdOf(connection->account) ||
      stream == streams_.end() || !stream->second.publisher ||
      !stream->second.subscribers.count(connection)) {
    return;
  }
  BodyWriter forward;
  forward.U32(stream_id).Str(connection->account).Raw(input);
  host_->Send(stream->second.publisher, command, forward);
}

void DataServer::OnWhiteboardData(Connection* connection,
                                  uint16_t,
                                  BodyReader&) {
  whiteboard_store_->OnWhiteboardData(connection, current_body_,
                                      current_length_);
}

void DataServer::Relay(Connection* to,
                       uint16_t command,
                       const uint8_t* body,
                       size_t n) {
  BodyWriter copy;
  copy.Raw(body, n);
  host_->Send(to, command, copy);
}

size_t DataServer::SendTo(const std::string& account,
                          uint16_t command,
                          const std::string& body,
                          bool datagram) {
  BodyWriter copy;
  copy.Raw(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  size_t sent = 0;
  for (Connection* to : LoggedIn()) {
    if (to->account != account)
      continue;
    if (datagram)
      host_->SendDatagram(to, command, copy);
    else
      host_->Send(to, command, copy);
    ++sent;
  }
  return sent;
}

void DataServer::OnClosed(Connection* connection) {
  video_relay_.OnClosed(connection);
  if (file_store_)
    file_store_->OnClosed(connection);
  if (whiteboard_store_)
    whiteboard_store_->OnClosed(connection);
  for (auto it = streams_.begin(); it != streams_.end();) {
    if (it->second.publisher == connection)
      it->second.publisher = nullptr;
    it->second.subscribers.erase(connection);
    if (!it->second.publisher && it->second.subscribers.empty())
      it = streams_.erase(it);
    else
      ++it;
  }
  connection->state = Connection::kLeft;
}

void DataServer::Shutdown() {
  if (file_store_)
    file_store_->Shutdown();
  if (whiteboard_store_)
    whiteboard_store_->Shutdown();
}

void DataServer::Answered(Connection* connection,
                          uint16_t command,
                          int32_t result) {
  ServerEvent event;
  event.type = ServerEvent::kAnswered;
  event.role = description_.kind;
  event.command = command;
  event.account = connection->account;
  event.result = result;
  host_->events()->Add(std::move(event));
}

}  // namespace testserver
