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
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "net/net_errors.h"

namespace aio {
namespace {

bool Accepted(int result) {
  return result == net::OK || result == net::ERR_IO_PENDING;
}

// Address family codes of the sockets: 2 IPv4, 23 IPv6, 0 unknown.
int FamilyOf(const net::IPEndPoint& endpoint) {
  if (endpoint.address().IsIPv4())
    return 2;
  if (endpoint.address().IsIPv6())
    return 23;
  return 0;
}

struct PendingHost {
  std::string host;
  int32_t error = net::ERR_UNEXPECTED;
  std::vector<net::IPAddress> addresses;
};

// On the engine's worker thread: resolves every entry that has no address
// yet, in order.
std::vector<ResolvedHost> ResolveOnWorker(std::vector<PendingHost> hosts) {
  std::vector<ResolvedHost> results;
  for (PendingHost& entry : hosts) {
    if (entry.addresses.empty()) {
      std::unique_ptr<net::AddressList> list = ResolveHostNow(entry.host);
      if (list && !list->empty()) {
        for (const net::IPEndPoint& endpoint : *list)
          entry.addresses.push_back(endpoint.address());
        entry.error = net::OK;
      } else {
        entry.error = net::ERR_NAME_NOT_RESOLVED;
      }
    }
    ResolvedHost result;
    result.error = entry.error;
    result.host = entry.host;
    result.addresses = std::move(entry.addresses);
    results.push_back(std::move(result));
  }
  return results;
}

void ReplyOnRunner(scoped_refptr<base::SingleThreadTaskRunner> reply_runner,
                   base::OnceCallback<void(std::vector<ResolvedHost>)> reply,
                   std::vector<PendingHost> hosts) {
  reply_runner->PostTask(
      FROM_HERE,
      base::BindOnce(std::move(reply), ResolveOnWorker(std::move(hosts))));
}

}  // namespace

void ServiceImpl::MarkConnected(Session* session) {
  session->set_state(kSessionConnected);
  const base::TimeTicks now = base::TimeTicks::Now();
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
  // Never cancelled: it holds the session until it has run and finds the
  // connect finished.
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      from_here,
      base::BindOnce(&ServiceImpl::OnConnectTimeout, weak_factory_.GetWeakPtr(),
                     session),
      timeout);
}

int ServiceImpl::Connect(scoped_refptr<Session> session,
                         const net::IPEndPoint& endpoint,
                         base::TimeDelta timeout) {
  if (!session->socket() || !session->socket()->GetDrive())
    return net::ERR_ACCESS_DENIED;
  session->set_state(kSessionConnecting);
  const int result = ConnectNow(session, endpoint);
  if (Accepted(result))
    ArmConnectTimeout(session, timeout, FROM_HERE);
  return result;
}

int ServiceImpl::Connect(scoped_refptr<Session> session,
                         const std::string& host,
                         uint16_t port,
                         base::TimeDelta timeout) {
  if (!session->socket() || !session->socket()->GetDrive())
    return net::ERR_ACCESS_DENIED;
  session->set_state(kSessionConnecting);
  net::IPAddress address;
  if (address.AssignFromIPLiteral(host))
    return Connect(session, net::IPEndPoint(address, port), timeout);

  // A connect by name always resolves afresh, on the engine's worker.
  std::vector<PendingHost> hosts(1);
  hosts[0].host = host;
  hosts[0].error = net::ERR_FAILED;
  base::OnceCallback<void(std::vector<ResolvedHost>)> reply = base::BindOnce(
      &ServiceImpl::OnHostResolveReplyWithConnect, weak_factory_.GetWeakPtr(),
      session->id(), session->serial(), port, timeout);
  scoped_refptr<base::SingleThreadTaskRunner> worker =
      shared_data_->GetTaskRunner();
  if (!worker ||
      !worker->PostTask(FROM_HERE,
                        base::BindOnce(&ReplyOnRunner, task_runner_,
                                       std::move(reply), std::move(hosts)))) {
    return net::ERR_NAME_NOT_RESOLVED;
  }
  ArmConnectTimeout(session, timeout, FROM_HERE);
  return net::OK;
}

int ServiceImpl::Connect(scoped_refptr<Session> session,
                         const net::IPEndPoint& endpoint,
                         const net::IPEndPoint& local,
                         base::TimeDelta timeout) {
  session->set_state(kSessionConnecting);
  const int result = session->socket()->ConnectFrom(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), local, endpoint);
  if (Accepted(result))
    ArmConnectTimeout(session, timeout, FROM_HERE);
  return result;
}

void ServiceImpl::OnHostResolveReplyWithConnect(
    uint32_t session_id,
    uint32_t serial,
    uint16_t port,
    base::TimeDelta /*timeout*/,
    std::vector<ResolvedHost> results) {
  scoped_refptr<Session> session = LookupSession(session_id, serial);
  if (!session || session->GetState() != kSessionConnecting)
    return;
  if (results.empty() || results[0].addresses.empty()) {
    session->set_state(kSessionIdle);
    if (callbacks_.on_connected) {
      callbacks_.on_connected.Run(
          results.empty() ? net::ERR_NAME_NOT_RESOLVED : results[0].error,
          session);
    }
    return;
  }
  // The connect's own time-out, armed by Connect, still ends the attempt.
  const int result =
      ConnectNow(session, net::IPEndPoint(results[0].addresses[0], port));
  if (!Accepted(result)) {
    session->set_state(kSessionIdle);
    if (callbacks_.on_connected)
      callbacks_.on_connected.Run(result, session);
  }
  shared_data_->UpdateHostCache(
      std::make_unique<std::vector<ResolvedHost>>(std::move(results)));
}

int32_t ServiceImpl::HostResolve(const std::vector<std::string>& hosts,
                                 uint64_t user_data) {
  int32_t request_id;
  do {
    request_id = static_cast<int32_t>(NextAioSerial());
  } while (request_id == -1);

  std::vector<PendingHost> entries;
  bool unresolved = false;
  for (const std::string& host : hosts) {
    PendingHost entry;
    entry.host = host;
    net::IPAddress address;
    if (address.AssignFromIPLiteral(host)) {
      entry.error = net::OK;
      entry.addresses.push_back(address);
    } else if (std::unique_ptr<HostCacheEntry> cached =
                   shared_data_->GetResolvedHost(host)) {
      entry.error = net::OK;
      entry.addresses = cached->addresses;
    }
    unresolved |= entry.addresses.empty();
    entries.push_back(std::move(entry));
  }

  base::OnceCallback<void(std::vector<ResolvedHost>)> reply =
      base::BindOnce(&ServiceImpl::OnHostResolveReply,
                     weak_factory_.GetWeakPtr(), request_id, user_data);
  scoped_refptr<base::SingleThreadTaskRunner> worker =
      unresolved ? shared_data_->GetTaskRunner() : nullptr;
  if (!worker) {
    // Everything known already, or no worker to ask: answered as it
    // stands, never inside this call.
    for (PendingHost& entry : entries) {
      if (entry.addresses.empty())
        entry.error = net::ERR_NAME_NOT_RESOLVED;
    }
    std::vector<ResolvedHost> results;
    for (PendingHost& entry : entries) {
      results.push_back(ResolvedHost{entry.error, std::move(entry.host),
                                     std::move(entry.addresses)});
    }
    task_runner_->PostTask(
        FROM_HERE, base::BindOnce(std::move(reply), std::move(results)));
  } else {
    worker->PostTask(FROM_HERE,
                     base::BindOnce(&ReplyOnRunner, task_runner_,
                                    std::move(reply), std::move(entries)));
  }
  pending_resolutions_.push_back(request_id);
  return request_id;
}

void ServiceImpl::CancelHostResolve(int32_t request_id) {
  pending_resolutions_.erase(
      std::remove(pending_resolutions_.begin(), pending_resolutions_.end(),
                  request_id),
      pending_resolutions_.end());
}

void ServiceImpl::OnHostResolveReply(int32_t request_id,
                                     uint64_t user_data,
                                     std::vector<ResolvedHost> results) {
  auto it = std::find(pending_resolutions_.begin(), pending_resolutions_.end(),
                      request_id);
  if (it == pending_resolutions_.end())
    return;
  pending_resolutions_.erase(it);
  if (callbacks_.on_host_resolved)
    callbacks_.on_host_resolved.Run(request_id, results, user_data);
  shared_data_->UpdateHostCache(
      std::make_unique<std::vector<ResolvedHost>>(std::move(results)));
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
  const int result = session->socket()->Listen(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), endpoint, backlog);
  return FinishListen(session, result);
}

int ServiceImpl::ListenOnPort(scoped_refptr<Session> session,
                              uint16_t port,
                              int backlog) {
  const int result = session->socket()->ListenOnPort(
      service_id_, static_cast<int>(session->id()),
      static_cast<int>(session->serial()), port, backlog);
  return FinishListen(session, result);
}

int ServiceImpl::ListenEx(scoped_refptr<Session> session, int a, int b, int c) {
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

void ServiceImpl::OnConnectTimeout(scoped_refptr<Session> session) {
  if (!session->IsValid() || session->GetState() != kSessionConnecting)
    return;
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
      // The body may live in this very store, which grows below.
      const std::vector<uint8_t> body(record->body,
                                      record->body + record->body_length);
      record->body = body.data();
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
