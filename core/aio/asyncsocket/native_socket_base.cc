#include "core/aio/asyncsocket/native_socket_base.h"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

NativeSocketBase::NativeSocketBase(IoEDrive* drive) : IoESocket(drive) {}

NativeSocketBase::~NativeSocketBase() {
  if (has_handle() && drive_)
    drive_->PostControl(handle_, true);
  handle_ = aio::kInvalidSocket;
}

int NativeSocketBase::SetIntOption(int level, int name, int value) {
  if (!has_handle())
    return net::ERR_SOCKET_NOT_CONNECTED;
  if (setsockopt(static_cast<int>(handle_), level, name, &value,
                 sizeof(value)) != 0) {
    return net::MapSystemError(errno);
  }
  return net::OK;
}

int NativeSocketBase::GetIntOption(int level, int name, int* value) {
  if (!has_handle())
    return net::ERR_SOCKET_NOT_CONNECTED;
  int read = 0;
  socklen_t length = sizeof(read);
  if (getsockopt(static_cast<int>(handle_), level, name, &read, &length) != 0)
    return net::MapSystemError(errno);
  *value = read;
  return net::OK;
}

int NativeSocketBase::SetSendBufferSize(int size) {
  return SetIntOption(SOL_SOCKET, SO_SNDBUF, size);
}

int NativeSocketBase::GetSendBufferSize(int* size) {
  return GetIntOption(SOL_SOCKET, SO_SNDBUF, size);
}

int NativeSocketBase::SetReceiveBufferSize(int size) {
  return SetIntOption(SOL_SOCKET, SO_RCVBUF, size);
}

int NativeSocketBase::GetReceiveBufferSize(int* size) {
  return GetIntOption(SOL_SOCKET, SO_RCVBUF, size);
}

void NativeSocketBase::Close(bool abort) {
  if (!has_handle())
    return;
  const aio::SocketHandle handle = handle_;
  handle_ = aio::kInvalidSocket;
  if (drive_)
    drive_->PostControl(handle, abort);
}

int NativeSocketBase::GetFamily() {
  return family_;
}

void NativeSocketBase::SetHandle(aio::SocketHandle handle, int family) {
  handle_ = handle;
  family_ = family;
}

int NativeSocketBase::CheckOpen(const net::IPEndPoint& endpoint,
                                int* family) const {
  if (has_handle())
    return net::ERR_SOCKET_IS_CONNECTED;
  *family = endpoint.GetSockAddrFamily();
  if (*family != AF_INET && *family != AF_INET6)
    return net::ERR_ADDRESS_INVALID;
  return net::OK;
}

// static
net::IPEndPoint NativeSocketBase::AnyEndpoint(uint16_t port) {
  return net::IPEndPoint(GetAioIPv6EnabledInternal()
                             ? net::IPAddress::IPv6AllZeros()
                             : net::IPAddress::IPv4AllZeros(),
                         port);
}

int NativeSocketBase::StartSend(int session_id,
                                scoped_refptr<aio::IoEContext> context,
                                int operation,
                                SendQueue* queue) {
  AccountSend(session_id, context);
  context->operation = operation;
  context->socket = handle_;
  const int result = drive_->RegEvent(context);
  if (result == net::ERR_IO_PENDING)
    queue->set_busy(true);
  return result;
}

void NativeSocketBase::DiscardHandle(aio::SocketHandle handle) {
  if (handle == aio::kInvalidSocket)
    return;
  if (drive_)
    drive_->PostControl(handle, true);
  else
    close(static_cast<int>(handle));
}

std::unique_ptr<net::IPEndPoint> NativeSocketBase::GetLocalAddress() {
  if (std::unique_ptr<net::IPEndPoint> stored = IoESocket::GetLocalAddress())
    return stored;
  if (has_handle()) {
    net::SockaddrStorage storage;
    if (getsockname(static_cast<int>(handle_), storage.addr,
                    &storage.addr_len) == 0) {
      auto endpoint = std::make_unique<net::IPEndPoint>();
      if (endpoint->FromSockAddr(storage.addr, storage.addr_len))
        return endpoint;
    }
  }
  std::vector<net::IPAddress> addresses;
  GetLocalAddresses(&addresses, AF_INET);
  for (const net::IPAddress& address : addresses) {
    if (address.IsIPv4())
      return std::make_unique<net::IPEndPoint>(address, 0);
  }
  return nullptr;
}

std::unique_ptr<net::IPEndPoint> NativeSocketBase::GetRemoteAddress() {
  if (std::unique_ptr<net::IPEndPoint> stored = IoESocket::GetRemoteAddress())
    return stored;
  if (has_handle()) {
    net::SockaddrStorage storage;
    if (getpeername(static_cast<int>(handle_), storage.addr,
                    &storage.addr_len) == 0) {
      auto endpoint = std::make_unique<net::IPEndPoint>();
      if (endpoint->FromSockAddr(storage.addr, storage.addr_len))
        return endpoint;
    }
  }
  return nullptr;
}
