#include "core/aio/asyncsocket/tests/support/fake_drive.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/aio/asyncsocket/socket_address_helpers.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

FakeDrive::FakeDrive(IoESharedData* shared_data) : IoEDrive(shared_data) {}

FakeDrive::~FakeDrive() = default;

bool FakeDrive::Start() {
  return true;
}

void FakeDrive::Terminate() {}

int FakeDrive::GetDriveIndex() {
  return aio::kDriveNative;
}

aio::SocketHandle FakeDrive::CreatePlatformSocket(int family,
                                                  int type,
                                                  int protocol,
                                                  int* error) {
  if (create_error) {
    *error = create_error;
    return aio::kInvalidSocket;
  }
  const int fd = socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    *error = net::MapSystemError(errno);
    return aio::kInvalidSocket;
  }
  if (family == AF_INET6) {
    const int off = 0;
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));
  }
  ++created;
  return fd;
}

int FakeDrive::RegEvent(scoped_refptr<aio::IoEContext> context) {
  events.push_back(context);
  if (context->operation == aio::kOperClose) {
    closed.push_back(context->socket);
    close(static_cast<int>(context->socket));
    return net::OK;
  }
  auto scripted = results.find(context->operation);
  const int result = scripted == results.end() ? net::OK : scripted->second;
  if (context->operation == aio::kOperSend ||
      context->operation == aio::kOperSendTo) {
    context->pending = result == net::ERR_IO_PENDING ? 1 : 0;
  }
  return result;
}

IoESocket* FakeDrive::CreateSocket(aio::SocketHandle, int, int) {
  return nullptr;
}

IoESocket* FakeDrive::CreateSocket(int) {
  return nullptr;
}

std::vector<scoped_refptr<aio::IoEContext>> FakeDrive::Events(
    int operation) const {
  std::vector<scoped_refptr<aio::IoEContext>> out;
  for (const auto& context : events) {
    if (context->operation == operation)
      out.push_back(context);
  }
  return out;
}

int PlainTcpSocket::ListenImpl(aio::SocketHandle handle,
                               const struct sockaddr* address,
                               socklen_t length,
                               uint8_t,
                               int,
                               int,
                               int backlog,
                               int) {
  const int fd = static_cast<int>(handle);
  if (bind(fd, address, length) != 0 || listen(fd, backlog) != 0)
    return net::MapSystemError(errno);
  return net::OK;
}

int PlainTcpSocket::ConnectImpl(aio::SocketHandle handle,
                                uint8_t service_id,
                                int session_id,
                                int serial,
                                const net::IPEndPoint& endpoint) {
  if (connect_impl_result)
    return connect_impl_result;
  net::SockaddrStorage storage;
  if (!endpoint.ToSockAddr(storage.addr, &storage.addr_len))
    return net::ERR_ADDRESS_INVALID;
  if (connect(static_cast<int>(handle), storage.addr, storage.addr_len) != 0 &&
      errno != EINPROGRESS) {
    return MapConnectError(errno);
  }
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = aio::kOperConnect;
  context->socket = handle;
  context->service_id = service_id;
  context->session_id = session_id;
  context->session_serial = serial;
  drive_->RegEvent(context);
  return net::ERR_IO_PENDING;
}

int PlainUdpSocket::Attach(aio::SocketHandle handle,
                           int,
                           const net::IPEndPoint& endpoint) {
  return aio::BindSocketToAddress(handle, endpoint);
}
