#include "core/aio/drive/ipc/ipc_udp_socket.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "core/aio/drive/ipc/ipc_port_table.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

namespace {

constexpr int kDatagramKind = 2;

}  // namespace

IpcUdpSocket::IpcUdpSocket(IoEDrive* drive) : IpcSocketBase(drive) {}

IpcUdpSocket::~IpcUdpSocket() = default;

int IpcUdpSocket::GetType() {
  return aio::kSocketUdp;
}

bool IpcUdpSocket::IsReceiveIdle(int) {
  return !receive_posted();
}

void IpcUdpSocket::ClearReceiveRequest(int) {
  set_receive_posted(false);
}

bool IpcUdpSocket::IsReceiveIdleOn(aio::SocketHandle socket, int) {
  return !(socket == relay_socket() && receive_posted());
}

int IpcUdpSocket::Listen(uint8_t service_id,
                         int session_id,
                         int serial,
                         const net::IPEndPoint& endpoint,
                         int) {
  int family = 0;
  int socket = -1;
  const int opened = OpenForListen(endpoint, kDatagramKind, &family, &socket);
  if (opened != net::OK)
    return opened;
  const int bound = ipc_drive()->Bind(socket, endpoint);
  if (!IsAcceptedResult(bound)) {
    DiscardSocket(socket);
    return bound;
  }
  SetLocalAddress(endpoint);
  SetRelaySocket(socket, family);
  set_receive_posted(false);
  return ipc_drive()->Listen(socket, NewContext(service_id, session_id, serial,
                                                aio::kOperListen, socket));
}

int IpcUdpSocket::ListenOnPort(uint8_t service_id,
                               int session_id,
                               int serial,
                               uint16_t port,
                               int backlog) {
  return Listen(service_id, session_id, serial,
                net::IPEndPoint(net::IPAddress(), port), backlog);
}

int IpcUdpSocket::Connect(uint8_t service_id,
                          int session_id,
                          int serial,
                          const net::IPEndPoint& remote) {
  const net::IPAddress& address = remote.address();
  if (!address.IsIPv4() && !address.IsIPv6())
    return net::ERR_ADDRESS_INVALID;
  net::IPAddress local_address = address;
  if (address.IsZero()) {
    std::unique_ptr<std::vector<net::IPAddress>> locals =
        NewLocalAddressList(FamilyOf(address));
    if (!locals || locals->empty())
      return net::ERR_ADDRESS_INVALID;
    local_address = locals->front();
  }
  const uint16_t port =
      aio::AllocateIpcPort(kDatagramKind, local_address, remote.port());
  if (port == 0)
    return net::ERR_ADDRESS_INVALID;
  const int result = ConnectFrom(service_id, session_id, serial,
                                 net::IPEndPoint(local_address, port), remote);
  if (IsAcceptedResult(result))
    HoldPort(kDatagramKind, local_address, port);
  else
    aio::ReleaseIpcPort(kDatagramKind, local_address, port);
  return result;
}

int IpcUdpSocket::ConnectFrom(uint8_t service_id,
                              int session_id,
                              int serial,
                              const net::IPEndPoint& local,
                              const net::IPEndPoint& remote) {
  if (has_socket())
    return net::ERR_CONNECTION_CLOSED;
  if (local.port() == 0 || local.address().IsZero() || local.address().empty())
    return net::ERR_ADDRESS_INVALID;
  if (!remote.address().empty() &&
      FamilyOf(local.address()) != FamilyOf(remote.address())) {
    return net::ERR_ADDRESS_INVALID;
  }
  const int family = FamilyOf(local.address());
  const int socket = NewRelaySocket(family, kDatagramKind);
  SetLocalAddress(local);
  if (!remote.address().empty() && !remote.address().IsZero() &&
      remote.port() != 0) {
    SetRemoteAddress(remote);
  } else {
    remote_endpoint_.reset();
  }
  const int bound = ipc_drive()->Bind(socket, local);
  if (!IsAcceptedResult(bound)) {
    DiscardSocket(socket);
    return bound;
  }
  SetRelaySocket(socket, family);
  // The relay completes it at once.
  return ipc_drive()->Connect(
      socket, remote,
      NewContext(service_id, session_id, serial, aio::kOperConnect, socket));
}

int IpcUdpSocket::RecvFrom(scoped_refptr<aio::IoEContext> context) {
  if (receive_posted() || !has_socket())
    return net::OK;
  context->socket = relay_socket();
  context->operation = aio::kOperRecvFrom;
  const int result = drive_->RegEvent(std::move(context));
  if (IsAcceptedResult(result))
    set_receive_posted(true);
  return result;
}

int IpcUdpSocket::SendTo(int session_id,
                         scoped_refptr<aio::IoEContext> context,
                         const net::IPEndPoint* endpoint,
                         int64_t) {
  if (!has_socket())
    return net::ERR_CONNECTION_CLOSED;
  const net::IPEndPoint* destination =
      endpoint ? endpoint : remote_endpoint_.get();
  if (!destination)
    return net::ERR_ADDRESS_INVALID;
  if (endpoint && FamilyOf(endpoint->address()) != GetFamily())
    return net::ERR_ADDRESS_INVALID;
  net::SockaddrStorage storage;
  if (!destination->ToSockAddr(storage.addr, &storage.addr_len))
    return net::ERR_ADDRESS_INVALID;
  context->address = storage;
  if (busy()) {
    Push(std::move(context));
    return net::ERR_IO_PENDING;
  }
  AccountSend(session_id, context);
  context->operation = aio::kOperSendTo;
  context->socket = relay_socket();
  const int result = drive_->RegEvent(std::move(context));
  if (result == net::ERR_IO_PENDING)
    set_busy(true);
  return result;
}

int IpcUdpSocket::DrainStreamSendQueue(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

int IpcUdpSocket::AccountStreamReceive(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

int IpcUdpSocket::AccountDatagramReceive(
    int session_id,
    scoped_refptr<aio::IoEContext> context) {
  IoESocket::AccountDatagramReceive(session_id, std::move(context));
  set_receive_posted(false);
  return net::OK;
}

DatagramSendQueue* IpcUdpSocket::GetDatagramChannel() {
  return this;
}

bool IpcUdpSocket::UnregisterAll(int session_id) {
  const bool result = IoESocket::UnregisterAll(session_id);
  set_receive_posted(false);
  SendQueue::Clear();
  return result;
}
