// Connecting, listening, host resolution and the connection events of a
// service: accepted connections, connect results and time-outs, socket
// errors, and the hand-over of a live session to another service.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/host_resolver.h"
#include "core/aio/operation_result.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/speed/test_speed_manager.h"
#include "net/net_errors.h"

namespace aio {
namespace {

// Address family codes of the sockets: 2 IPv4, 23 IPv6, 0 unknown.
int FamilyOf(const net::IPEndPoint& endpoint) {
  if (endpoint.address().IsIPv4())
    return 2;
  if (endpoint.address().IsIPv6())
    return 23;
  return 0;
}

}  // namespace

void ServiceImpl::MarkConnected(Session* session) {
  session->set_state(kSessionConnected);
  const base::TimeTicks now = clock_->NowTicks();
  session->set_last_receive(now);
  session->set_last_send(now);
  session->SetSocketFlag(true);
}

int ServiceImpl::ConnectNow(const scoped_refptr<Session>& session,
                            const net::IPEndPoint& endpoint) {
  return session->socket()->Connect(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), endpoint);
}

void ServiceImpl::ArmConnectTimeout(const scoped_refptr<Session>& session,
                                    base::TimeDelta timeout,
                                    const base::Location& from_here) {
  // Never cancelled: it holds the session until it has run. It carries the
  // attempt it was armed for, so that it cannot end a later attempt.
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      from_here,
      base::BindOnce(&ServiceImpl::OnConnectTimeout, weak_factory_.GetWeakPtr(),
                     session, session->connect_attempt()),
      timeout);
}

int ServiceImpl::StartConnectAttempt(const scoped_refptr<Session>& session) {
  if (!session->socket() || !session->socket()->GetDrive())
    return net::ERR_ACCESS_DENIED;
  session->set_state(kSessionConnecting);
  session->BeginConnectAttempt();
  return net::OK;
}

int ServiceImpl::FinishConnectStart(const scoped_refptr<Session>& session,
                                    int result,
                                    base::TimeDelta timeout,
                                    const base::Location& from_here) {
  if (Accepted(result)) {
    ArmConnectTimeout(session, timeout, from_here);
  } else {
    // Refused at once: the caller has the answer, and the session is idle
    // again rather than left connecting with no time-out to end it.
    session->set_state(kSessionIdle);
  }
  return result;
}

int ServiceImpl::Connect(scoped_refptr<Session> session,
                         const net::IPEndPoint& endpoint,
                         base::TimeDelta timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int checked = StartConnectAttempt(session);
  if (checked != net::OK)
    return checked;
  return FinishConnectStart(session, ConnectNow(session, endpoint), timeout,
                            FROM_HERE);
}

int ServiceImpl::Connect(scoped_refptr<Session> session,
                         const std::string& host,
                         uint16_t port,
                         base::TimeDelta timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int checked = StartConnectAttempt(session);
  if (checked != net::OK)
    return checked;
  net::IPAddress address;
  if (address.AssignFromIPLiteral(host)) {
    return FinishConnectStart(
        session, ConnectNow(session, net::IPEndPoint(address, port)), timeout,
        FROM_HERE);
  }

  // A connect by name always resolves afresh, on a worker: the service
  // thread never waits for a lookup.
  auto request = std::make_unique<HostResolveRequest>();
  HostResolveEntry entry;
  entry.host = host;
  entry.port = port;
  entry.error = net::ERR_FAILED;
  request->entries.push_back(std::move(entry));
  auto resolver = base::MakeRefCounted<HostResolver>(base::BindRepeating(
      &ServiceImpl::OnHostResolveReplyWithConnect, weak_factory_.GetWeakPtr(),
      session->id(), session->serial(), session->connect_attempt(), port,
      timeout));
  resolver->Resolve(std::move(request));
  // One deadline for resolution, choice of address and the socket connect.
  ArmConnectTimeout(session, timeout, FROM_HERE);
  return net::OK;
}

int ServiceImpl::Connect(scoped_refptr<Session> session,
                         const net::IPEndPoint& endpoint,
                         const net::IPEndPoint& local,
                         base::TimeDelta timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!session->socket())
    return net::ERR_ACCESS_DENIED;
  session->set_state(kSessionConnecting);
  session->BeginConnectAttempt();
  const int result = session->socket()->ConnectFrom(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), local, endpoint);
  return FinishConnectStart(session, result, timeout, FROM_HERE);
}

void ServiceImpl::OnHostResolveReplyWithConnect(
    uint32_t session_id,
    uint32_t serial,
    uint32_t attempt,
    uint16_t port,
    base::TimeDelta timeout,
    std::unique_ptr<std::vector<ResolvedHost>> results) {
  scoped_refptr<Session> session = LookupSession(session_id, serial);
  if (!session || session->GetState() != kSessionConnecting ||
      session->connect_attempt() != attempt || !results) {
    return;
  }
  if (results->empty() || (*results)[0].addresses.empty()) {
    session->set_state(kSessionIdle);
    int error = net::ERR_NAME_NOT_RESOLVED;
    if (!results->empty() && (*results)[0].error != net::OK)
      error = (*results)[0].error;
    if (callbacks_.on_connected)
      callbacks_.on_connected.Run(error, session);
    return;
  }
  const std::vector<net::IPAddress> addresses = (*results)[0].addresses;
  shared_data_->UpdateHostCache(std::move(results));
  ConnectToBestAddress(session, addresses, port, timeout);
}

void ServiceImpl::ConnectToBestAddress(
    const scoped_refptr<Session>& session,
    const std::vector<net::IPAddress>& addresses,
    uint16_t port,
    base::TimeDelta /*timeout*/) {
  // Several addresses: a short speed test picks the one with the best
  // score, and the connect goes on when it reports. Without a running
  // speed-test manager (or offline) the first address is taken.
  TestSpeedManager* manager = shared_data_->GetTestSpeedManager();
  if (addresses.size() > 1 && manager) {
    std::unique_ptr<TestTask> task = manager->CreateTestTask(
        base::BindRepeating(&ServiceImpl::OnPingReplyWithConnect,
                            weak_factory_.GetWeakPtr(), session->id(),
                            session->serial(), session->connect_attempt()),
        MakeTestAddresses(addresses, port), kConnectTestRounds,
        kConnectTestSize, kTestProtocolUdp, 0);
    if (task) {
      connect_tests_.push_back(std::move(task));
      return;
    }
  }
  ConnectToResolvedAddress(session, net::IPEndPoint(addresses[0], port));
}

void ServiceImpl::OnPingReplyWithConnect(uint32_t session_id,
                                         uint32_t serial,
                                         uint32_t attempt,
                                         TestTask* task,
                                         const std::vector<TestResult>& results,
                                         int32_t best_index,
                                         int32_t code) {
  auto it = std::find_if(connect_tests_.begin(), connect_tests_.end(),
                         [task](const std::unique_ptr<TestTask>& held) {
                           return held.get() == task;
                         });
  if (it == connect_tests_.end())
    return;
  // The results belong to the report and outlive the task.
  connect_tests_.erase(it);
  if (code != 0)
    return;  // The connect's time-out ends the attempt.
  scoped_refptr<Session> session = LookupSession(session_id, serial);
  if (!session || session->GetState() != kSessionConnecting ||
      session->connect_attempt() != attempt) {
    return;
  }
  net::IPEndPoint endpoint;
  if (!BestTestEndpoint(results, best_index, &endpoint))
    return;
  ConnectToResolvedAddress(session, endpoint);
}

void ServiceImpl::ConnectToResolvedAddress(
    const scoped_refptr<Session>& session,
    const net::IPEndPoint& endpoint) {
  // The time-out armed by Connect still bounds the whole attempt.
  const int result = ConnectNow(session, endpoint);
  if (Accepted(result))
    return;
  session->set_state(kSessionIdle);
  if (callbacks_.on_connected)
    callbacks_.on_connected.Run(result, session);
}

int32_t ServiceImpl::HostResolve(const std::vector<std::string>& hosts,
                                 uint64_t user_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t request_id;
  do {
    request_id = static_cast<int32_t>(NextAioSerial());
  } while (request_id == -1);

  auto request = std::make_unique<HostResolveRequest>();
  bool unresolved = false;
  for (const std::string& host : hosts) {
    HostResolveEntry entry;
    entry.host = host;
    entry.port = 80;
    entry.error = net::ERR_UNEXPECTED;
    net::IPAddress address;
    if (address.AssignFromIPLiteral(host)) {
      entry.error = net::OK;
      entry.endpoints.emplace_back(address, entry.port);
    } else if (std::unique_ptr<HostCacheEntry> cached =
                   shared_data_->GetResolvedHost(host)) {
      entry.error = net::OK;
      for (const net::IPAddress& known : cached->addresses)
        entry.endpoints.emplace_back(known, entry.port);
    }
    unresolved |= entry.endpoints.empty();
    request->entries.push_back(std::move(entry));
  }

  if (!unresolved) {
    // Everything known already: answered by a posted task, never inside
    // this call.
    task_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&ServiceImpl::OnHostResolveReply,
                       weak_factory_.GetWeakPtr(), request_id, user_data,
                       HostResolver::ToResolvedHosts(*request)));
  } else {
    auto resolver = base::MakeRefCounted<HostResolver>(
        base::BindRepeating(&ServiceImpl::OnHostResolveReply,
                            weak_factory_.GetWeakPtr(), request_id, user_data));
    resolver->Resolve(std::move(request));
  }
  pending_resolutions_.push_back(request_id);
  return request_id;
}

void ServiceImpl::CancelHostResolve(int32_t request_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pending_resolutions_.erase(
      std::remove(pending_resolutions_.begin(), pending_resolutions_.end(),
                  request_id),
      pending_resolutions_.end());
}

void ServiceImpl::OnHostResolveReply(
    int32_t request_id,
    uint64_t user_data,
    std::unique_ptr<std::vector<ResolvedHost>> results) {
  auto it = std::find(pending_resolutions_.begin(), pending_resolutions_.end(),
                      request_id);
  if (it == pending_resolutions_.end() || !results)
    return;
  pending_resolutions_.erase(it);
  if (callbacks_.on_host_resolved)
    callbacks_.on_host_resolved.Run(request_id, *results, user_data);
  shared_data_->UpdateHostCache(std::move(results));
}

int ServiceImpl::FinishListen(const scoped_refptr<Session>& session,
                              int result) {
  if (!Accepted(result))
    return result;
  // A bound datagram socket is ready at once and starts receiving.
  if (!session->socket()->GetStreamChannel()) {
    session->set_state(kSessionConnected);
    return PostReceive(session, kDatagramChannel);
  }
  session->set_state(kSessionListening);
  return result;
}

int ServiceImpl::Listen(scoped_refptr<Session> session,
                        const net::IPEndPoint& endpoint,
                        int backlog) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int result = session->socket()->Listen(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), endpoint, backlog);
  return FinishListen(session, result);
}

int ServiceImpl::ListenOnPort(scoped_refptr<Session> session,
                              uint16_t port,
                              int backlog) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int result = session->socket()->ListenOnPort(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), port, backlog);
  return FinishListen(session, result);
}

int ServiceImpl::ListenEx(scoped_refptr<Session> session, int a, int b, int c) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int result =
      session->socket()->ListenEx(service_id_, static_cast<int>(session->id()),
                                  static_cast<int>(session->serial()), a, b, c);
  return FinishListen(session, result);
}

void ServiceImpl::OnAccept(SocketHandle accepted,
                           int listener_id,
                           int listener_serial,
                           net::IPEndPoint local,
                           net::IPEndPoint remote) {
  scoped_refptr<Session> listener =
      LookupSession(static_cast<uint32_t>(listener_id),
                    static_cast<uint32_t>(listener_serial));
  if (!listener) {
    // The listener is gone; its id still names the drive that reported.
    if (IoEDrive* drive = shared_data_->GetDrive(
            SessionDriveIndex(static_cast<uint32_t>(listener_id)))) {
      drive->PostControl(accepted, true);
    }
    return;
  }
  IoESocket* listener_socket = listener->socket();
  IoEDrive* drive = listener_socket->GetDrive();
  if (listener->GetState() != kSessionListening) {
    listener_socket->CloseAccepted(accepted, true);
    return;
  }
  const int socket_type = listener->GetSocketType();
  const uint32_t id = CreateSessionId(drive->GetDriveIndex(), socket_type);
  if (id == kNoSessionId) {
    listener_socket->CloseAccepted(accepted, true);
    return;
  }
  const int family = FamilyOf(local);
  const int16_t flags = listener_socket->flags();
  IoESocket* socket = nullptr;
  const int own_index = drive->GetDriveIndex();
  IoEDrive* proxy = shared_data_->GetDrive(kDriveProxy);
  if ((own_index == kDriveNative || own_index == kDriveSelect) &&
      IsProxyConfigured() && !(flags & kSocketWithoutProxy) && proxy) {
    socket = proxy->CreateProxiedSocket(drive, accepted, socket_type, family);
  } else {
    socket = drive->CreateSocket(accepted, socket_type, family);
    if (socket)
      socket->SetFlags(flags);
  }
  if (!socket) {
    listener_socket->CloseAccepted(accepted, true);
    return;
  }
  auto session =
      base::MakeRefCounted<Session>(this, id, socket, listener->IsFramed());
  table_.Insert(id & 0xFFFF, session);
  MarkConnected(session.get());
  const bool has_local = !local.address().empty();
  const bool has_remote = !remote.address().empty();
  if (has_local)
    socket->SetLocalAddress(local);
  if (has_remote)
    socket->SetRemoteAddress(remote);

  if (socket_type == 6 || socket_type == 7) {
    socket->SetUserText(listener_socket->GetUserText());
    socket->SetUserPort(local.port());
    if (callbacks_.on_reliable_udp_accepted) {
      callbacks_.on_reliable_udp_accepted.Run(
          session, socket->GetUserText(),
          static_cast<uint16_t>(socket->GetUserPort()));
    }
  } else if (callbacks_.on_accepted) {
    callbacks_.on_accepted.Run(session, has_local ? &local : nullptr,
                               has_remote ? &remote : nullptr);
  }
}

void ServiceImpl::OnConnect(int result, int session_id, int serial) {
  scoped_refptr<Session> session = LookupSession(
      static_cast<uint32_t>(session_id), static_cast<uint32_t>(serial));
  if (!session || session->GetState() != kSessionConnecting)
    return;
  if (Accepted(result))
    MarkConnected(session.get());
  else
    session->set_state(kSessionIdle);
  if (callbacks_.on_connected)
    callbacks_.on_connected.Run(result, session);
}

void ServiceImpl::OnConnectTimeout(scoped_refptr<Session> session,
                                   uint32_t attempt) {
  // A time-out of an earlier attempt finds a newer attempt number.
  if (!session->IsValid() || session->GetState() != kSessionConnecting ||
      session->connect_attempt() != attempt) {
    return;
  }
  session->set_state(kSessionIdle);
  if (callbacks_.on_connected)
    callbacks_.on_connected.Run(net::ERR_CONNECTION_TIMED_OUT, session);
}

void ServiceImpl::OnError(int error, scoped_refptr<IoEContext> context) {
  scoped_refptr<Session> session =
      LookupSession(static_cast<uint32_t>(context->session_id),
                    static_cast<uint32_t>(context->session_serial));
  if (IsSessionUsable(session.get()))
    ReportSessionError(error, session);
}

void ServiceImpl::ReportSessionError(int error,
                                     scoped_refptr<Session> session) {
  if (!IsSessionUsable(session.get()))
    return;
  session->set_state(kSessionIdle);
  if (callbacks_.on_session_error)
    callbacks_.on_session_error.Run(error, session);
}

bool ServiceImpl::HandOverSession(scoped_refptr<Session> session,
                                  uint16_t command,
                                  const uint8_t* body,
                                  uint32_t body_length,
                                  const net::IPEndPoint* sender,
                                  int32_t datagram,
                                  uint8_t target_service_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!session || !session->IsValid())
    return false;
  auto record = std::make_unique<MigratedSession>();
  record->socket_type = session->GetSocketType();
  record->socket = session->socket();
  record->framed = session->IsFramed();
  record->command = command;
  record->body = body;
  record->body_length = body_length;
  record->datagram = datagram;
  record->sender = sender;
  if (!datagram && stream_behind_.session_id == session->id()) {
    // Handed over from inside a delivery: the bytes behind the message are
    // not all in the store yet, and what is there includes the message.
    record->replaces_store = true;
    record->rest = stream_behind_.rest;
    record->rest_length = stream_behind_.rest_length;
    record->after = stream_behind_.after;
    record->after_length = stream_behind_.after_length;
  }
  record->socket->UnregisterAll(static_cast<int>(session->id()));

  // The record holds the socket without owning it: it becomes the new
  // session's exactly when the target answers true.
  ServiceFactory* registry =
      registry_ ? registry_ : shared_data_->GetServiceFactory();
  if (!registry ||
      !registry->MigrateSession(target_service_id, std::move(record))) {
    return false;
  }
  // The new session owns the socket now.
  std::unique_ptr<IoESocket> given_away = session->TakeSocket();
  (void)given_away.release();
  CloseSession(session);
  return true;
}

bool MigrateAioSession(scoped_refptr<Session> session,
                       uint16_t command,
                       const uint8_t* body,
                       uint32_t body_length,
                       const net::IPEndPoint* sender,
                       int32_t datagram,
                       uint8_t target_service_id) {
  if (!session || !session->service())
    return false;
  return session->service()->HandOverSession(
      session, command, body, body_length, sender, datagram, target_service_id);
}

void ServiceImpl::AcceptMigratedSession(std::unique_ptr<MigratedSession> record,
                                        bool* result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  *result = false;
  IoEDrive* drive = record->socket ? record->socket->GetDrive() : nullptr;
  if (!drive)
    return;
  const uint32_t id =
      CreateSessionId(drive->GetDriveIndex(), record->socket_type);
  if (id == kNoSessionId)
    return;
  auto session =
      base::MakeRefCounted<Session>(this, id, record->socket, record->framed);
  *result = true;
  table_.Insert(id & 0xFFFF, session);
  MarkConnected(session.get());
  IoESocket* socket = record->socket;

  if (!record->datagram) {
    if (StreamQueue* stream = socket->GetStreamChannel()) {
      // The body and the bytes behind it may live in this very store,
      // which changes below.
      const std::vector<uint8_t> body(record->body,
                                      record->body + record->body_length);
      record->body = body.data();
      std::vector<uint8_t> behind;
      if (record->replaces_store) {
        behind.reserve(record->rest_length + record->after_length);
        behind.insert(behind.end(), record->rest,
                      record->rest + record->rest_length);
        behind.insert(behind.end(), record->after,
                      record->after + record->after_length);
        stream->Consume(stream->BufferedSize());
      }
      if (!record->framed || record->command == kRawPduCommand) {
        stream->Append(record->body, record->body_length);
      } else if (record->body_length == 0) {
        uint8_t header[kPduHeaderSize];
        WritePduHeader(header,
                       {record->command, 0, 1,
                        static_cast<uint8_t>(kPduFlagFirst | kPduFlagLast)});
        stream->Append(header, kPduHeaderSize);
      } else {
        const uint32_t piece =
            std::min<uint32_t>(record->body_length, kMaxPduPieceBody);
        const uint32_t count = (record->body_length + piece - 1) / piece;
        uint32_t offset = 0;
        for (uint32_t i = 0; i < count; ++i) {
          const uint32_t n = std::min(piece, record->body_length - offset);
          uint8_t mask = 0;
          if (i == 0)
            mask |= kPduFlagFirst;
          if (i + 1 == count)
            mask |= kPduFlagLast;
          uint8_t header[kPduHeaderSize];
          WritePduHeader(header, {record->command, static_cast<uint16_t>(n),
                                  static_cast<uint8_t>(count), mask});
          stream->Append(header, kPduHeaderSize);
          stream->Append(record->body + offset, n);
          offset += n;
        }
      }
      if (!behind.empty())
        stream->Append(behind.data(), behind.size());
      stream->set_flag(0);
    }
    if (record->socket_type == 6 || record->socket_type == 7) {
      if (callbacks_.on_reliable_udp_accepted) {
        callbacks_.on_reliable_udp_accepted.Run(
            session, socket->GetUserText(),
            static_cast<uint16_t>(socket->GetUserPort()));
      }
    } else if (callbacks_.on_accepted) {
      std::unique_ptr<net::IPEndPoint> local = socket->GetLocalAddress();
      std::unique_ptr<net::IPEndPoint> remote = socket->GetRemoteAddress();
      callbacks_.on_accepted.Run(session, local.get(), remote.get());
    }
    return;
  }

  if (callbacks_.on_datagram_pdu) {
    std::vector<uint8_t> copy(record->body, record->body + record->body_length);
    const net::IPEndPoint sender =
        record->sender ? *record->sender : net::IPEndPoint();
    callbacks_.on_datagram_pdu.Run(session, record->command, copy.data(),
                                   static_cast<uint32_t>(copy.size()), sender);
  }
}

}  // namespace aio
