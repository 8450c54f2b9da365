#include "core/aio/asyncsocket/tcp_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <utility>

#include "base/logging.h"
#include "core/aio/asyncsocket/socket_accounting.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

namespace {

bool SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0)
    return false;
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, wanted) == 0;
}

}  // namespace

TcpSocket::TcpSocket(IoEDrive* drive) : NativeSocketBase(drive) {}

TcpSocket::~TcpSocket() = default;

aio::StreamBufferPool* TcpSocket::GetStreamBufferPool() {
  if (aio::StreamBufferPool* own = StreamQueue::GetStreamBufferPool())
    return own;
  IoESharedData* shared = drive_ ? drive_->shared_data() : nullptr;
  return shared ? shared->GetStreamBufferPool() : nullptr;
}

int TcpSocket::GetType() {
  return aio::kSocketTcp;
}

int TcpSocket::SetNoDelay(bool no_delay) {
  return SetIntOption(IPPROTO_TCP, TCP_NODELAY, no_delay ? 1 : 0);
}

int TcpSocket::GetNoDelay(bool* no_delay) {
  int value = 0;
  const int result = GetIntOption(IPPROTO_TCP, TCP_NODELAY, &value);
  if (result == net::OK)
    *no_delay = value != 0;
  return result;
}

int TcpSocket::AllowAddressReuse() {
  return net::ERR_FAILED;
}
int TcpSocket::AllowBroadcast() {
  return net::ERR_FAILED;
}
int TcpSocket::JoinGroup(const net::IPAddress&) {
  return net::ERR_FAILED;
}
int TcpSocket::LeaveGroup(const net::IPAddress&) {
  return net::ERR_FAILED;
}
int TcpSocket::SetMulticastInterface(uint32_t) {
  return net::ERR_FAILED;
}
int TcpSocket::SetMulticastTimeToLive(int) {
  return net::ERR_FAILED;
}
int TcpSocket::SetMulticastLoopbackMode(bool) {
  return net::ERR_FAILED;
}
int TcpSocket::SetDiffServCodePoint(int) {
  return net::ERR_FAILED;
}

bool TcpSocket::IsReceiveIdle(int) {
  return needed() == 0;
}

void TcpSocket::ClearReceiveRequest(int) {
  set_needed(0);
}

bool TcpSocket::IsReceiveIdleOn(aio::SocketHandle, int) {
  return needed() == 0;
}

int TcpSocket::MakeHandle(const net::IPEndPoint& endpoint,
                          int* family,
                          aio::SocketHandle* handle) {
  const int checked = CheckOpen(endpoint, family);
  if (checked != net::OK)
    return checked;
  int error = net::ERR_FAILED;
  *handle = drive_->CreatePlatformSocket(*family, SOCK_STREAM, 0, &error);
  return *handle == aio::kInvalidSocket ? error : net::OK;
}

int TcpSocket::Listen(uint8_t service_id,
                      int session_id,
                      int serial,
                      const net::IPEndPoint& endpoint,
                      int backlog) {
  int family = 0;
  aio::SocketHandle fresh = aio::kInvalidSocket;
  const int made = MakeHandle(endpoint, &family, &fresh);
  if (made != net::OK)
    return made;
  net::SockaddrStorage storage;
  if (!endpoint.ToSockAddr(storage.addr, &storage.addr_len)) {
    DiscardHandle(fresh);
    return net::ERR_ADDRESS_INVALID;
  }
  const int result =
      ListenImpl(fresh, storage.addr, storage.addr_len, service_id, session_id,
                 serial, backlog, family);
  if (!IsAcceptedResult(result)) {
    DiscardHandle(fresh);
    return result;
  }
  SetHandle(fresh, family);
  return net::OK;
}

int TcpSocket::ListenOnPort(uint8_t service_id,
                            int session_id,
                            int serial,
                            uint16_t port,
                            int backlog) {
  return Listen(service_id, session_id, serial, AnyEndpoint(port), backlog);
}

int TcpSocket::Connect(uint8_t service_id,
                       int session_id,
                       int serial,
                       const net::IPEndPoint& endpoint) {
  int family = 0;
  aio::SocketHandle fresh = aio::kInvalidSocket;
  const int made = MakeHandle(endpoint, &family, &fresh);
  if (made != net::OK)
    return made;
  const int result =
      ConnectImpl(fresh, service_id, session_id, serial, endpoint);
  if (!IsAcceptedResult(result)) {
    DiscardHandle(fresh);
    return result;
  }
  SetHandle(fresh, family);
  return result;
}

int TcpSocket::Recv(scoped_refptr<aio::IoEContext> context) {
  context->operation = aio::kOperRecv;
  context->socket = handle();
  return drive_->RegEvent(std::move(context));
}

int TcpSocket::Send(int session_id, scoped_refptr<aio::IoEContext> context) {
  if (busy()) {
    Push(std::move(context));
    return net::ERR_IO_PENDING;
  }
  return StartSend(session_id, std::move(context), aio::kOperSend, this);
}

int TcpSocket::DrainDatagramSendQueue(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

int TcpSocket::AccountDatagramReceive(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

StreamQueue* TcpSocket::GetStreamChannel() {
  return this;
}

DatagramSendQueue* TcpSocket::GetDatagramChannel() {
  return nullptr;
}

bool TcpSocket::UnregisterAll(int session_id) {
  const bool result = IoESocket::UnregisterAll(session_id);
  StreamQueue::Reset();
  return result;
}

int MapConnectError(int os_error, bool offline) {
  switch (os_error) {
    case EACCES:
      return net::ERR_NETWORK_ACCESS_DENIED;
    case ETIMEDOUT:
      return net::ERR_CONNECTION_TIMED_OUT;
    default:
      break;
  }
  const int mapped = net::MapSystemError(os_error);
  if (mapped == net::ERR_FAILED)
    return net::ERR_CONNECTION_FAILED;
  if (mapped == net::ERR_ADDRESS_UNREACHABLE && offline)
    return net::ERR_INTERNET_DISCONNECTED;
  return mapped;
}

int CreateSocketPair(aio::SocketHandle handles[2]) {
  handles[0] = aio::kInvalidSocket;
  handles[1] = aio::kInvalidSocket;
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  int accepted = -1;
  int connecting = -1;
  bool ok = listener >= 0;
  struct sockaddr_in address = {};
  socklen_t length = sizeof(address);
  if (ok) {
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ok = bind(listener, reinterpret_cast<sockaddr*>(&address),
              sizeof(address)) == 0 &&
         listen(listener, 1) == 0 &&
         getsockname(listener, reinterpret_cast<sockaddr*>(&address),
                     &length) == 0;
  }
  if (ok) {
    connecting = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    ok = connecting >= 0 && SetBlocking(connecting, false);
  }
  if (ok) {
    ok = connect(connecting, reinterpret_cast<sockaddr*>(&address),
                 sizeof(address)) == 0 ||
         errno == EINPROGRESS || errno == EWOULDBLOCK;
  }
  if (ok) {
    accepted = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ok = accepted >= 0;
  }
  if (ok)
    ok = SetBlocking(connecting, true);
  if (listener >= 0) {
    close(listener);
    listener = -1;
  }
  if (ok)
    ok = SetBlocking(accepted, false) && SetBlocking(connecting, false);
  if (!ok) {
    if (accepted >= 0)
      close(accepted);
    if (connecting >= 0)
      close(connecting);
    return -1;
  }
  handles[0] = accepted;
  handles[1] = connecting;
  return 0;
}
