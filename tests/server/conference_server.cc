#include "tests/server/conference_server.h"

#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/service_impl.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/keepalive_login_protocol.h"
#include "meeting/common/server_address_list.h"
#include "net/ip_endpoint.h"
#include "net/net_errors.h"

namespace testserver {

ServerOptions::ServerOptions() = default;
ServerOptions::ServerOptions(const ServerOptions&) = default;
ServerOptions& ServerOptions::operator=(const ServerOptions&) = default;
ServerOptions::~ServerOptions() = default;

namespace {

constexpr int kListenBacklog = 64;
// Free ports tried for a voice server whose UDP port of the same number is
// taken.
constexpr int kReliableUdpPortAttempts = 16;
// The reliable-UDP stream kind of the engine's sessions.
constexpr int kReliableUdpStreamType = 2;

}  // namespace

ConferenceServer::ConferenceServer(const RoomDescription& room,
                                   const ServerOptions& options,
                                   ServerEvents* events)
    : options_(options), events_(events), room_(room), access_(this, &room_) {
  for (size_t i = 0; i < room.data_servers.size(); ++i) {
    data_.push_back(
        std::make_unique<DataServer>(this, &room_, i, room.data_servers[i]));
    if (WhiteboardStore* store = data_.back()->whiteboard_store())
      store->set_limits(options.whiteboard_limits);
  }
}

ConferenceServer::~ConferenceServer() = default;

void ConferenceServer::OnInitialize(aio::IoEService* service,
                                    aio::ServiceCallbacks* callbacks) {
  service_ = service;
  task_runner_ = service->GetTaskRunner();
  callbacks->on_accepted = base::BindRepeating(&ConferenceServer::OnAccepted,
                                               base::Unretained(this));
  callbacks->on_stream_pdu = base::BindRepeating(&ConferenceServer::OnStreamPdu,
                                                 base::Unretained(this));
  callbacks->on_datagram_pdu = base::BindRepeating(
      &ConferenceServer::OnDatagramPdu, base::Unretained(this));
  callbacks->on_session_error = base::BindRepeating(
      &ConferenceServer::OnSessionError, base::Unretained(this));
  callbacks->on_receive_timeout = base::BindRepeating(
      &ConferenceServer::OnReceiveTimeout, base::Unretained(this));

  if (!address_.AssignFromIPLiteral(options_.address)) {
    listen_error_ = "not an IP address: " + options_.address;
    return;
  }
  // Clients cannot connect to the any-address; the run state names the
  // loopback address of its family instead.
  advertised_ = address_;
  if (address_.IsZero()) {
    advertised_ = address_.IsIPv4() ? net::IPAddress::IPv4Localhost()
                                    : net::IPAddress::IPv6Localhost();
  }
  access_port_ = Listen(options_.access_port, kAccessRole, 0);
  for (size_t i = 0; i < data_.size() && listen_error_.empty(); ++i) {
    const uint16_t wanted =
        i < options_.data_ports.size() ? options_.data_ports[i] : 0;
    const int32_t kind = data_[i]->description().kind;
    data_ports_.push_back(options_.voice_reliable_udp && kind == kVoiceServer
                              ? ListenWithReliableUdp(wanted, kind, i)
                              : Listen(wanted, kind, i));
  }
  if (!listen_error_.empty())
    return;
  access_address_list_ = common::FormatAddressList({advertised_}, access_port_);
  BuildAccessState();
}

uint16_t ConferenceServer::Listen(uint16_t port,
                                  int32_t role,
                                  size_t server_index) {
  if (!listen_error_.empty())
    return 0;
  scoped_refptr<aio::Session> session =
      service_->GetServiceImpl()->CreateSession(aio::kDriveNative, true,
                                                aio::kSocketTcp, 0);
  const std::string where = options_.address + ":" + std::to_string(port);
  if (!session) {
    listen_error_ = "no socket for " + where;
    return 0;
  }
  const int result =
      session->Listen(net::IPEndPoint(address_, port), kListenBacklog);
  std::unique_ptr<net::IPEndPoint> local;
  session->GetLocalAddress(&local);
  if (result > 0 || result < -1 || !local || local->port() == 0) {
    listen_error_ =
        "cannot listen on " + where + " (" + std::to_string(result) + ")";
    session->Close();
    return 0;
  }
  Listener& listener = listeners_[local->port()];
  listener.session = session;
  listener.role = role;
  listener.server_index = server_index;
  return local->port();
}

uint16_t ConferenceServer::ListenWithReliableUdp(uint16_t port,
                                                 int32_t role,
                                                 size_t server_index) {
  for (int attempt = 0; attempt < kReliableUdpPortAttempts; ++attempt) {
    const uint16_t tcp_port = Listen(port, role, server_index);
    if (!listen_error_.empty())
      return 0;
    scoped_refptr<aio::Session> session =
        service_->GetServiceImpl()->CreateSession(aio::kDriveRudp, true,
                                                  kReliableUdpStreamType, 0);
    const int result =
        session ? session->Listen(net::IPEndPoint(address_, tcp_port),
                                  kListenBacklog)
                : net::ERR_FAILED;
    if (result == 0 || result == -1) {
      listeners_[tcp_port].reliable_udp = session;
      return tcp_port;
    }
    if (session)
      session->Close();
    listeners_[tcp_port].session->Close();
    listeners_.erase(tcp_port);
    // A port the options name is not traded for another.
    if (port != 0)
      break;
  }
  listen_error_ = "cannot listen for reliable UDP on " + options_.address +
                  ":" + std::to_string(port);
  return 0;
}

void ConferenceServer::BuildAccessState() {
  conf::ConfAccessServerRunState& state = room_.access_state;
  state.Clear();
  state.mutable_server_state()->set_state(kServerStateRunning);
  state.mutable_server_state()->set_address(access_address_list_);
  state.mutable_server_attribute()->set_id(1);
  state.mutable_server_attribute()->set_name("access");
  for (size_t i = 0; i < data_.size(); ++i) {
    if (data_[i]->online())
      *state.add_data_servers() = RunStateOf(i);
  }
}

conf::ConfDataServerRunState ConferenceServer::RunStateOf(size_t index) const {
  const DataServerDescription& description = data_[index]->description();
  conf::ConfDataServerRunState server;
  server.mutable_server_state()->set_state(kServerStateRunning);
  server.mutable_server_state()->set_online_attendees(
      data_[index]->reported_attendees());
  server.mutable_server_state()->set_max_attendees(description.max_attendees);
  server.mutable_server_state()->set_address(
      common::FormatAddressList({advertised_}, data_ports_[index]));
  server.mutable_server_attribute()->set_type(
      static_cast<uint32_t>(description.kind));
  server.mutable_server_attribute()->set_id(description.id);
  server.mutable_server_attribute()->set_name(description.name);
  return server;
}

bool ConferenceServer::SetDataServerOnline(size_t index, bool online) {
  DCHECK(OnServerThread());
  if (index >= data_.size() || data_[index]->online() == online)
    return false;
  data_[index]->set_online(online);
  if (!online) {
    for (Connection* connection : ConnectionsOf(
             data_[index]->description().kind, Connection::kEntered)) {
      if (connection->server_index == index)
        Close(connection);
    }
  }
  BuildAccessState();
  BodyWriter push;
  push.Record(RunStateOf(index));
  access_.Push(std::string(),
               online ? kDataServerOnlinePush : kDataServerOfflinePush, push);
  return true;
}

bool ConferenceServer::SetDataServerAttendeeCount(size_t index,
                                                  uint32_t count) {
  DCHECK(OnServerThread());
  if (index >= data_.size())
    return false;
  data_[index]->set_reported_attendees(count);
  BuildAccessState();
  BodyWriter push;
  push.U32(data_[index]->description().id)
      .I32(data_[index]->description().kind)
      .I32(static_cast<int32_t>(count));
  access_.Push(std::string(), kDataServerAttendeePush, push);
  return true;
}

void ConferenceServer::PushAccessServerState() {
  DCHECK(OnServerThread());
  BodyWriter push;
  push.Record(room_.access_state);
  access_.Push(std::string(), kAccessServerStatePush, push);
}

void ConferenceServer::OnUninitialize() {
  for (auto& server : data_)
    server->Shutdown();
  for (auto& item : connections_) {
    if (item.second->session)
      item.second->session->Close();
  }
  connections_.clear();
  closing_.clear();
  for (auto& item : listeners_) {
    item.second.session->Close();
    if (item.second.reliable_udp)
      item.second.reliable_udp->Close();
  }
  listeners_.clear();
  service_ = nullptr;
}

void ConferenceServer::OnAccepted(const scoped_refptr<aio::Session>& session,
                                  const net::IPEndPoint* local,
                                  const net::IPEndPoint*) {
  DCHECK(OnServerThread());
  std::unique_ptr<net::IPEndPoint> own;
  if (!local) {
    session->GetLocalAddress(&own);
    local = own.get();
  }
  auto listener = local ? listeners_.find(local->port()) : listeners_.end();
  if (listener == listeners_.end()) {
    LOG(WARNING) << "conference server: a connection of no known port";
    session->Close();
    return;
  }
  auto connection = std::make_unique<Connection>();
  connection->session = session;
  connection->key = session->GetKey();
  connection->role = listener->second.role;
  connection->server_index = listener->second.server_index;
  connection->reliable_udp = session->IsSocketType2();
  session->SetReceiveTimeout(options_.receive_timeout);
  session->NeedMoreData(8, 0);
  if (connection->reliable_udp)
    session->NeedMoreData(8, 1);
  connections_[connection->key] = std::move(connection);
}

void ConferenceServer::OnStreamPdu(const scoped_refptr<aio::Session>& session,
                                   uint16_t command,
                                   const uint8_t* body,
                                   uint32_t* length) {
  Handle(session, command, 0, [&](Connection* connection) {
    if (command < common::kKeepaliveCommandLimit)
      OnKeepaliveLogin(connection, command, body, *length);
    else if (connection->role == kAccessRole)
      access_.OnMessage(connection, command, body, *length);
    else
      data_[connection->server_index]->OnMessage(connection, command, body,
                                                 *length);
  });
}

void ConferenceServer::OnDatagramPdu(const scoped_refptr<aio::Session>& session,
                                     uint16_t command,
                                     const uint8_t* body,
                                     uint32_t length,
                                     const net::IPEndPoint&) {
  Handle(session, command, 1, [&](Connection* connection) {
    if (connection->role != kAccessRole) {
      data_[connection->server_index]->OnDatagram(connection, command, body,
                                                  length);
    }
  });
}

void ConferenceServer::Handle(const scoped_refptr<aio::Session>& session,
                              uint16_t command,
                              int channel,
                              const std::function<void(Connection*)>& handle) {
  DCHECK(OnServerThread());
  auto it = connections_.find(session->GetKey());
  if (it == connections_.end())
    return;
  Connection* connection = it->second.get();
  ServerEvent event;
  event.role = connection->role;
  event.command = command;
  event.account = connection->account;
  events_->Add(event);

  ++handling_depth_;
  try {
    handle(connection);
  } catch (base::ByteStream::Exception* e) {
    LOG(WARNING) << "conference server: command " << command << " from \""
                 << connection->account << "\" is malformed: " << e->ToString();
    delete e;
    event.type = ServerEvent::kMalformed;
    events_->Add(event);
  }
  --handling_depth_;
  // A connection that a handler closed has given its session up.
  if (connection->session) {
    if (connection->reading_paused)
      connection->read_withheld[channel] = true;
    else
      session->NeedMoreData(8, channel);
  }
  FlushClosed();
}

bool ConferenceServer::SetReadingPaused(int32_t role,
                                        const std::string& account,
                                        bool paused) {
  DCHECK(OnServerThread());
  bool found = false;
  for (auto& [key, connection] : connections_) {
    if (connection->role != role || connection->account != account ||
        !connection->session) {
      continue;
    }
    found = true;
    connection->reading_paused = paused;
    if (paused)
      continue;
    for (int channel = 0; channel < 2; ++channel) {
      if (connection->read_withheld[channel])
        connection->session->NeedMoreData(8, channel);
      connection->read_withheld[channel] = false;
    }
  }
  return found;
}

void ConferenceServer::OnKeepaliveLogin(Connection* connection,
                                        uint16_t command,
                                        const uint8_t* body,
                                        size_t length) {
  if (command != common::kLoginRequestCommand)
    return;
  const common::KeepaliveLoginRequest request =
      common::ParseKeepaliveLoginRequest(body, length);
  const std::vector<uint8_t> answer =
      common::EncodeKeepaliveLoginAnswer(common::kLoginAccepted);
  BodyWriter writer;
  writer.Raw(answer.data(), answer.size());
  Send(connection, common::kLoginAnswerCommand, writer);
  ServerEvent event;
  event.type = ServerEvent::kAnswered;
  event.role = connection->role;
  event.command = common::kLoginAnswerCommand;
  event.account = "server " + std::to_string(request.local_id);
  events_->Add(std::move(event));
}

void ConferenceServer::OnSessionError(
    int32_t error,
    const scoped_refptr<aio::Session>& session) {
  LOG(INFO) << "conference server: session error " << error;
  Drop(session->GetKey());
}

void ConferenceServer::OnReceiveTimeout(
    const scoped_refptr<aio::Session>& session) {
  LOG(INFO) << "conference server: nothing received for "
            << options_.receive_timeout.InSeconds() << " s";
  Drop(session->GetKey());
}

void ConferenceServer::Drop(uint64_t key) {
  DCHECK(OnServerThread());
  auto it = connections_.find(key);
  if (it == connections_.end())
    return;
  Connection* connection = it->second.get();
  if (connection->role == kAccessRole)
    access_.OnClosed(connection);
  else
    data_[connection->server_index]->OnClosed(connection);
  Close(connection);
  FlushClosed();
}

void ConferenceServer::Send(Connection* connection,
                            uint16_t command,
                            const BodyWriter& body) {
  DCHECK(OnServerThread());
  if (!connection->session)
    return;
  const std::string& buffer = body.buffer();
  connection->session->SendBytes(command, buffer.data(),
                                 static_cast<int>(body.body_size()), 0);
}

void ConferenceServer::SendDatagram(Connection* connection,
                                    uint16_t command,
                                    const BodyWriter& body) {
  DCHECK(OnServerThread());
  if (!connection->session)
    return;
  if (!connection->reliable_udp) {
    Send(connection, command, body);
    return;
  }
  const std::string& buffer = body.buffer();
  connection->session->SendToBytes(net::IPEndPoint(), command, buffer.data(),
                                   static_cast<int>(body.body_size()), 0);
}

void ConferenceServer::Close(Connection* connection) {
  DCHECK(OnServerThread());
  if (!connection->session)
    return;
  ServerEvent event;
  event.type = ServerEvent::kClosed;
  event.role = connection->role;
  event.account = connection->account;
  events_->Add(std::move(event));
  if (connection->role != kAccessRole)
    data_[connection->server_index]->OnClosed(connection);
  connection->state = Connection::kLeft;
  scoped_refptr<aio::Session> session = std::move(connection->session);
  session->Close();
  closing_.push_back(connection->key);
}

void ConferenceServer::FlushClosed() {
  DCHECK(OnServerThread());
  if (handling_depth_ > 0)
    return;
  for (uint64_t key : closing_) {
    auto it = connections_.find(key);
    if (it == connections_.end())
      continue;
    Connection* connection = it->second.get();
    // Nothing of the room may point at a forgotten connection.
    for (auto& attendee : room_.attendees) {
      if (attendee.second.connection == connection)
        attendee.second.connection = nullptr;
    }
    for (auto w = room_.waiting.begin(); w != room_.waiting.end();) {
      if (*w == connection)
        w = room_.waiting.erase(w);
      else
        ++w;
    }
    connections_.erase(it);
  }
  closing_.clear();
}

bool ConferenceServer::OnServerThread() const {
  return !task_runner_ || task_runner_->BelongsToCurrentThread();
}

std::vector<Connection*> ConferenceServer::ConnectionsOf(
    int32_t role,
    Connection::State state) {
  std::vector<Connection*> found;
  for (auto& item : connections_) {
    Connection* connection = item.second.get();
    if (connection->role == role && connection->state == state &&
        connection->session) {
      found.push_back(connection);
    }
  }
  return found;
}

}  // namespace testserver
