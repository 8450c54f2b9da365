// A TCP server on 127.0.0.1 that serves each accepted connection on a thread
// of its own; the base of the echo target and the test proxies.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_LOOPBACK_SERVER_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_LOOPBACK_SERVER_H_

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "core/aio/drive/proxy/tests/support/loopback_socket.h"
#include "net/ip_endpoint.h"

namespace aio {
namespace proxy_test {

class LoopbackServer {
 public:
  LoopbackServer();
  virtual ~LoopbackServer();

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Listens at a port the system picks and starts accepting.
  bool Start();
  // Stops accepting and waits for every connection's thread (each notices
  // within a poll interval). Subclasses call it first in their destructor.
  void Stop();

  net::IPEndPoint endpoint() const { return endpoint_; }
  uint16_t port() const { return endpoint_.port(); }

 protected:
  // Runs on the connection's own thread; `index` counts connections from 0.
  virtual void Serve(ScopedFd connection, size_t index) = 0;

  bool stopping() const { return stopping_.load(); }
  // Waits for `fd` to become readable in short steps until stopping.
  bool WaitReadableUnlessStopping(int fd, int timeout_ms) const;
  // Copies bytes both ways between `a` and `b` until one side closes.
  void Relay(int a, int b) const;

 private:
  void AcceptLoop();

  ScopedFd listener_;
  net::IPEndPoint endpoint_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

// Sends back every byte it receives.
class TcpEchoServer : public LoopbackServer {
 public:
  ~TcpEchoServer() override;

 protected:
  void Serve(ScopedFd connection, size_t index) override;
};

// Sends every datagram back to its sender.
class UdpEchoServer {
 public:
  UdpEchoServer();
  ~UdpEchoServer();

  UdpEchoServer(const UdpEchoServer&) = delete;
  UdpEchoServer& operator=(const UdpEchoServer&) = delete;

  bool Start();
  net::IPEndPoint endpoint() const { return endpoint_; }

 private:
  void Loop();

  ScopedFd socket_;
  net::IPEndPoint endpoint_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_LOOPBACK_SERVER_H_
