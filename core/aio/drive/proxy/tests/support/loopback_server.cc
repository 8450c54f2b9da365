/*
 * Runs the accept loop, the per-connection threads and the echo loops behind the test servers.
 * Start opens the listener and launches an acceptor thread, which gives each connection a thread
 * of its own running the subclass's Serve. The loops poll in short steps and recheck an atomic
 * flag between them, so Stop can end them by setting the flag and joining the threads.
 */
#include "core/aio/drive/proxy/tests/support/loopback_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <utility>

namespace aio {
namespace proxy_test {
namespace {

// Bounds how long an idle loop takes to notice the stop flag.
constexpr int kPollStepMs = 20;

}  // namespace

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() {
  Stop();
}

bool LoopbackServer::Start() {
  listener_ = ListenTcpLoopback();
  if (!listener_.is_valid())
    return false;
  endpoint_ = LocalEndpointOf(listener_.get());
  acceptor_ = std::thread(&LoopbackServer::AcceptLoop, this);
  return true;
}

// The acceptor is joined before the connection threads are collected, so no thread can be added
// after the swap. The listener closes last, when nothing polls it any more. A second call finds
// nothing left to join, so the subclass and base destructors can both call it.
void LoopbackServer::Stop() {
  stopping_.store(true);
  if (acceptor_.joinable())
    acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
  }
  for (std::thread& thread : connections)
    thread.join();
  listener_.reset();
}

bool LoopbackServer::WaitReadableUnlessStopping(int fd, int timeout_ms) const {
  for (int waited = 0; waited < timeout_ms && !stopping();
       waited += kPollStepMs) {
    if (WaitReadable(fd, kPollStepMs))
      return true;
  }
  return false;
}

void LoopbackServer::Relay(int a, int b) const {
  char buffer[16384];
  while (!stopping()) {
    pollfd entries[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    const int rv = ::poll(entries, 2, kPollStepMs);
    if (rv < 0 && errno == EINTR)
      continue;
    if (rv < 0)
      return;
    for (int i = 0; i < 2; ++i) {
      // Hang-ups and errors go to recv as well, whose result then ends the relay; if they were
      // skipped, poll would keep returning at once.
      if (!(entries[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      const ssize_t got = ::recv(entries[i].fd, buffer, sizeof(buffer), 0);
      if (got <= 0 ||
          !SendAll(entries[1 - i].fd, buffer, static_cast<size_t>(got))) {
        // Pass the close on so that the far side sees it too.
        ::shutdown(entries[1 - i].fd, SHUT_WR);
        return;
      }
    }
  }
}

void LoopbackServer::AcceptLoop() {
  size_t index = 0;
  while (!stopping()) {
    if (!WaitReadable(listener_.get(), kPollStepMs))
      continue;
    ScopedFd connection(
        ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.is_valid())
      continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // The raw descriptor passes to a ScopedFd built on the new thread, which owns it from then on.
    connections_.emplace_back([this, fd = connection.release(), at = index] {
      Serve(ScopedFd(fd), at);
    });
    ++index;
  }
}

// Serve is virtual, so the threads calling it must be gone before this part of the object is
// destroyed.
TcpEchoServer::~TcpEchoServer() {
  Stop();
}

void TcpEchoServer::Serve(ScopedFd connection, size_t) {
  char buffer[16384];
  while (WaitReadableUnlessStopping(connection.get(), kWaitMs)) {
    const ssize_t got = ::recv(connection.get(), buffer, sizeof(buffer), 0);
    if (got <= 0 ||
        !SendAll(connection.get(), buffer, static_cast<size_t>(got))) {
      return;
    }
  }
}

UdpEchoServer::UdpEchoServer() = default;

UdpEchoServer::~UdpEchoServer() {
  stopping_.store(true);
  if (thread_.joinable())
    thread_.join();
}

bool UdpEchoServer::Start() {
  socket_ = BindUdpLoopback();
  if (!socket_.is_valid())
    return false;
  endpoint_ = LocalEndpointOf(socket_.get());
  thread_ = std::thread(&UdpEchoServer::Loop, this);
  return true;
}

void UdpEchoServer::Loop() {
  while (!stopping_.load()) {
    if (!WaitReadable(socket_.get(), kPollStepMs))
      continue;
    std::string bytes;
    net::IPEndPoint from;
    if (ReceiveDatagram(socket_.get(), &bytes, &from))
      SendDatagram(socket_.get(), bytes, from);
  }
}

}  // namespace proxy_test
}  // namespace aio
