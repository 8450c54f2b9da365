// Plain blocking POSIX sockets on 127.0.0.1 for the proxy tests: every wait
// is bounded, so a broken peer fails a test instead of hanging it.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_LOOPBACK_SOCKET_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_LOOPBACK_SOCKET_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/ip_endpoint.h"

namespace aio {
namespace proxy_test {

// How long any single wait for a peer may take.
constexpr int kWaitMs = 5000;

// A file descriptor closed on destruction.
class ScopedFd {
 public:
  ScopedFd() = default;
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept;
  ~ScopedFd();

  int get() const { return fd_; }
  bool is_valid() const { return fd_ >= 0; }
  int release();
  void reset();

 private:
  int fd_ = -1;
};

net::IPEndPoint LoopbackEndpoint(uint16_t port);
net::IPEndPoint LocalEndpointOf(int fd);
net::IPEndPoint PeerEndpointOf(int fd);

// A TCP socket listening on 127.0.0.1 at a port the system picks.
ScopedFd ListenTcpLoopback();
// A UDP socket bound to 127.0.0.1 at a port the system picks.
ScopedFd BindUdpLoopback();
// A blocking TCP connection; invalid when it cannot be made.
ScopedFd ConnectTcp(const net::IPEndPoint& to);

// Waits up to `timeout_ms` for `fd` to become readable.
bool WaitReadable(int fd, int timeout_ms);
bool SendAll(int fd, const void* data, size_t size);
bool SendAll(int fd, const std::string& bytes);
// Reads exactly `size` bytes; false on close, error or a long silence.
bool ReadExact(int fd, void* out, size_t size);
// One receive of at most `limit` bytes, waiting up to kWaitMs: the bytes, or
// an empty string on close, error or timeout.
std::string ReadSome(int fd, size_t limit);

bool SendDatagram(int fd, const std::string& bytes, const net::IPEndPoint& to);
// One datagram within kWaitMs, with its sender; false on timeout or error.
bool ReceiveDatagram(int fd, std::string* bytes, net::IPEndPoint* from);

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_LOOPBACK_SOCKET_H_
