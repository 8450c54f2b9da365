#include "core/aio/drive/ipc/ipc_tcp_socket.h"

#include <utility>

#include "base/logging.h"
#include "core/aio/drive/ipc/ipc_port_table.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace {

constexpr int kStreamKind = 1;

bool IsUsableRemote(const net::IPEndPoint& remote) {
  return (remote.address().IsIPv4() || remote.address().IsIPv6()) &&
         remote.port() != 0;
}

}  // namespace

IpcTcpSocket::IpcTcpSocket(IoEDrive* drive) : IpcSocketBase(drive) {}

IpcTcpSocket::~IpcTcpSocket() = default;

aio::StreamBufferPool* IpcTcpSocket::GetStreamBufferPool() {
  if (aio::StreamBufferPool* own = StreamQueue::GetStreamBufferPool())
    return own;
  IoESharedData* shared = drive_ ? drive_->shared_data() : nullptr;
  return shared ? shared->GetStreamBufferPool() : nullptr;
}

int IpcTcpSocket::GetType() {
  return aio::kSocketTcp;
}

bool IpcTcpSocket::IsReceiveIdle(int) {
  return needed() == 0;
}

void IpcTcpSocket::ClearReceiveRequest(int) {
  set_needed(0);
}

bool IpcTcpSocket::IsReceiveIdleOn(aio::SocketHandle, int) {
  return needed() == 0;
}

int IpcTcpSocket::Listen(uint8_t service_id,
                         int session_id,
                         int serial,
                         const net::IPEndPoint& endpoint,
                         int) {
  int family = 0;
  int socket = -1;
  const int opened = OpenForListen(endpoint, kStreamKind, &family, &socket);
  if (opened != net::OK)
    return opened;
  int result = ipc_drive()->Bind(socket, endpoint);
  if (IsAcceptedResult(result)) {
    result = ipc_drive()->Listen(
        socket,
        NewContext(service_id, session_id, serial, aio::kOperListen, socket));
  }
  if (IsAcceptedResult(result)) {
    scoped_refptr<aio::IoEContext> accept =
        NewContext(service_id, session_id, serial, aio::kOperAccept, socket);
    accept->result = family;
    result = drive_->RegEvent(std::move(accept));
    if (IsAcceptedResult(result))
      result = net::OK;
  }
  if (result != net::OK) {
    DiscardSocket(socket);
    return result;
  }
  SetLocalAddress(endpoint);
  SetRelaySocket(socket, family);
  return net::OK;
}

int IpcTcpSocket::ListenOnPort(uint8_t service_id,
                               int session_id,
                               int serial,
                               uint16_t port,
                               int backlog) {
  return Listen(service_id, session_id, serial,
                net::IPEndPoint(net::IPAddress(), port), backlog);
}

int IpcTcpSocket::Connect(uint8_t service_id,
                          int session_id,
                          int serial,
                          const net::IPEndPoint& remote) {
  if (!IsUsableRemote(remote))
    return net::ERR_ADDRESS_INVALID;
  const uint16_t port =
      aio::AllocateIpcPort(kStreamKind, remote.address(), remote.port());
  if (port == 0)
    return net::ERR_ADDRESS_INVALID;
  const int result =
      ConnectFrom(service_id, session_id, serial,
                  net::IPEndPoint(remote.address(), port), remote);
  if (IsAcceptedResult(result))
    HoldPort(kStreamKind, remote.address(), port);
  else
    aio::ReleaseIpcPort(kStreamKind, remote.address(), port);
  return result;
}

int IpcTcpSocket::ConnectFrom(uint8_t service_id,
                              int session_id,
                              int serial,
                              const net::IPEndPoint& local,
                              const net::IPEndPoint& remote) {
  if (!IsUsableRemote(remote))
    return net::ERR_ADDRESS_INVALID;
  net::IPEndPoint from = local;
  if (remote.address().IsIPv4() && local.address().IsIPv4MappedIPv6()) {
    from = net::IPEndPoint(net::ConvertIPv4MappedIPv6ToIPv4(local.address()),
                           local.port());
  } else if (FamilyOf(local.address()) != FamilyOf(remote.address())) {
    return net::ERR_ADDRESS_INVALID;
  }
  const int family = FamilyOf(remote.address());
  const int socket = NewRelaySocket(family, kStreamKind);
  int result = ipc_drive()->Bind(socket, from);
  if (IsAcceptedResult(result)) {
    result = ipc_drive()->Connect(
        socket, remote,
        NewContext(service_id, session_id, serial, aio::kOperConnect, socket));
  }
  if (!IsAcceptedResult(result)) {
    DiscardSocket(socket);
    return result;
  }
  // A socket connected again lets its earlier relay socket and port go.
  if (has_socket())
    Close(true);
  SetLocalAddress(from);
  SetRemoteAddress(remote);
  SetRelaySocket(socket, family);
  return result;
}

int IpcTcpSocket::Recv(scoped_refptr<aio::IoEContext> context) {
  context->operation = aio::kOperRecv;
  context->socket = relay_socket();
  return drive_->RegEvent(std::move(context));
}

int IpcTcpSocket::Send(int session_id, scoped_refptr<aio::IoEContext> context) {
  if (busy()) {
    Push(std::move(context));
    return net::ERR_IO_PENDING;
  }
  AccountSend(session_id, context);
  context->operation = aio::kOperSend;
  context->socket = relay_socket();
  const int result = drive_->RegEvent(std::move(context));
  if (result == net::ERR_IO_PENDING)
    set_busy(true);
  return result;
}

int IpcTcpSocket::DrainDatagramSendQueue(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

int IpcTcpSocket::AccountDatagramReceive(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

StreamQueue* IpcTcpSocket::GetStreamChannel() {
  return this;
}

bool IpcTcpSocket::UnregisterAll(int session_id) {
  const bool result = IoESocket::UnregisterAll(session_id);
  StreamQueue::Reset();
  return result;
}
