/*
 * Wraps the socket calls the proxy tests share: opening loopback sockets, reading their endpoints,
 * and moving bytes or datagrams. Descriptors travel in ScopedFd, so an early return closes
 * whatever was opened, and failure shows as an invalid ScopedFd, an empty endpoint, false or an
 * empty string. The receiving helpers go through WaitReadable before they call recv or recvfrom,
 * which is what keeps a blocking socket from waiting forever.
 */
#include "core/aio/drive/proxy/tests/support/loopback_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace aio {
namespace proxy_test {
namespace {

net::IPEndPoint EndpointFrom(const sockaddr_storage& storage, socklen_t len) {
  net::IPEndPoint endpoint;
  if (!endpoint.FromSockAddr(reinterpret_cast<const sockaddr*>(&storage), len))
    return net::IPEndPoint();
  return endpoint;
}

ScopedFd BoundLoopback(int type) {
  ScopedFd fd(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
  if (!fd.is_valid())
    return fd;
  // The port stays zero, which asks the system for a free one; LocalEndpointOf reads back the port
  // it chose.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address),
             sizeof(address)) != 0) {
    return ScopedFd();
  }
  return fd;
}

}  // namespace

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
  // Without this check a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

ScopedFd::~ScopedFd() {
  reset();
}

// Hands ownership to the caller: with fd_ at -1 the destructor no longer closes the descriptor.
int ScopedFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void ScopedFd::reset() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

net::IPEndPoint LoopbackEndpoint(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

net::IPEndPoint LocalEndpointOf(int fd) {
  sockaddr_storage storage = {};
  socklen_t len = sizeof(storage);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &len) != 0)
    return net::IPEndPoint();
  return EndpointFrom(storage, len);
}

net::IPEndPoint PeerEndpointOf(int fd) {
  sockaddr_storage storage = {};
  socklen_t len = sizeof(storage);
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&storage), &len) != 0)
    return net::IPEndPoint();
  return EndpointFrom(storage, len);
}

ScopedFd ListenTcpLoopback() {
  ScopedFd fd = BoundLoopback(SOCK_STREAM);
  if (fd.is_valid() && ::listen(fd.get(), 16) != 0)
    return ScopedFd();
  return fd;
}

ScopedFd BindUdpLoopback() {
  return BoundLoopback(SOCK_DGRAM);
}

ScopedFd ConnectTcp(const net::IPEndPoint& to) {
  sockaddr_storage storage = {};
  socklen_t len = sizeof(storage);
  if (!to.ToSockAddr(reinterpret_cast<sockaddr*>(&storage), &len))
    return ScopedFd();
  ScopedFd fd(::socket(to.GetSockAddrFamily(), SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.is_valid())
    return fd;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&storage), len) != 0)
    return ScopedFd();
  // Small handshake messages go out at once instead of being held back to be merged with later
  // data.
  const int one = 1;
  ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  return fd;
}

// An interrupted poll starts again with the full timeout. A hang-up or error also counts as
// readable, so the caller's next recv reports it.
bool WaitReadable(int fd, int timeout_ms) {
  pollfd entry = {fd, POLLIN, 0};
  int rv;
  do {
    rv = ::poll(&entry, 1, timeout_ms);
  } while (rv < 0 && errno == EINTR);
  return rv > 0;
}

bool SendAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // The kernel may take only part of the data, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a write to a closed peer into a false result instead of a SIGPIPE that
    // would end the test process.
    const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      return false;
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool SendAll(int fd, const std::string& bytes) {
  return SendAll(fd, bytes.data(), bytes.size());
}

bool ReadExact(int fd, void* out, size_t size) {
  char* bytes = static_cast<char*>(out);
  while (size > 0) {
    // The timeout applies to each wait, not to the whole read, so a peer that keeps sending small
    // pieces can take longer than kWaitMs in total.
    if (!WaitReadable(fd, kWaitMs))
      return false;
    const ssize_t got = ::recv(fd, bytes, size, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

std::string ReadSome(int fd, size_t limit) {
  std::vector<char> buffer(limit);
  while (WaitReadable(fd, kWaitMs)) {
    const ssize_t got = ::recv(fd, buffer.data(), limit, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    return std::string(buffer.data(), static_cast<size_t>(got));
  }
  return std::string();
}

bool SendDatagram(int fd, const std::string& bytes, const net::IPEndPoint& to) {
  sockaddr_storage storage = {};
  socklen_t len = sizeof(storage);
  if (!to.ToSockAddr(reinterpret_cast<sockaddr*>(&storage), &len))
    return false;
  return ::sendto(fd, bytes.data(), bytes.size(), 0,
                  reinterpret_cast<sockaddr*>(&storage),
                  len) == static_cast<ssize_t>(bytes.size());
}

bool ReceiveDatagram(int fd, std::string* bytes, net::IPEndPoint* from) {
  if (!WaitReadable(fd, kWaitMs))
    return false;
  // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut short.
  char buffer[65536];
  sockaddr_storage storage = {};
  socklen_t len = sizeof(storage);
  const ssize_t got = ::recvfrom(fd, buffer, sizeof(buffer), 0,
                                 reinterpret_cast<sockaddr*>(&storage), &len);
  // Zero is a valid result here, unlike on a TCP socket: it means an empty datagram, not a close.
  if (got < 0)
    return false;
  bytes->assign(buffer, static_cast<size_t>(got));
  if (from)
    *from = EndpointFrom(storage, len);
  return true;
}

}  // namespace proxy_test
}  // namespace aio
