#include "core/aio/asyncsocket/event_tcp_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>

#include <utility>

#include "core/aio/drive/drive_base.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

int SetSocketNonBlocking(aio::SocketHandle handle) {
  const int fd = static_cast<int>(handle);
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
    return net::MapSystemError(errno);
  return net::OK;
}

int AttachToEventDrive(IoEDrive* drive, aio::SocketHandle handle, int kind) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = aio::kOperAttach;
  context->socket = handle;
  context->result = kind;
  return drive->RegEvent(std::move(context));
}

EventTcpSocket::EventTcpSocket(IoEDrive* drive) : TcpSocket(drive) {}

EventTcpSocket::~EventTcpSocket() = default;

int EventTcpSocket::ListenImpl(aio::SocketHandle handle,
                               const struct sockaddr* address,
                               socklen_t length,
                               uint8_t service_id,
                               int session_id,
                               int serial,
                               int backlog,
                               int) {
  const int non_blocking = SetSocketNonBlocking(handle);
  if (non_blocking != net::OK)
    return non_blocking;
  const int fd = static_cast<int>(handle);
  // A port whose earlier connections still linger in TIME_WAIT can be
  // listened on again.
  const int reuse = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  if (bind(fd, address, length) != 0 || listen(fd, backlog) != 0)
    return net::MapSystemError(errno);
  const int attached = AttachToEventDrive(drive_, handle, 0);
  if (!IsAcceptedResult(attached))
    return attached;
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = aio::kOperAccept;
  context->socket = handle;
  context->service_id = service_id;
  context->session_id = session_id;
  context->session_serial = serial;
  return drive_->RegEvent(std::move(context));
}

int EventTcpSocket::ConnectImpl(aio::SocketHandle handle,
                                uint8_t service_id,
                                int session_id,
                                int serial,
                                const net::IPEndPoint& endpoint) {
  const int non_blocking = SetSocketNonBlocking(handle);
  if (non_blocking != net::OK)
    return non_blocking;
  net::SockaddrStorage storage;
  if (!endpoint.ToSockAddr(storage.addr, &storage.addr_len))
    return net::ERR_ADDRESS_INVALID;
  if (connect(static_cast<int>(handle), storage.addr, storage.addr_len) != 0 &&
      errno != EINPROGRESS && errno != EWOULDBLOCK) {
    return MapConnectError(errno);
  }
  const int attached = AttachToEventDrive(drive_, handle, 1);
  if (!IsAcceptedResult(attached))
    return attached;
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = aio::kOperConnect;
  context->socket = handle;
  context->service_id = service_id;
  context->session_id = session_id;
  context->session_serial = serial;
  return drive_->RegEvent(std::move(context));
}
