/*
 * Carries length-prefixed packets over loopback TCP and runs both ends from one thread. Queue only
 * appends to an output buffer, Flush sends as much as the kernel takes, and ReadAvailable collects
 * input until whole frames can go to a sink. Pump ties these together with poll and closes a
 * socket whose reading has ended. An fd_ of -1 marks a closed socket throughout.
 */
#include "meeting/download/tests/support/loopback_link.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

namespace download {
namespace test {
namespace {

void MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  // Sends small packets at once instead of holding them back to merge with later ones.
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

// Has to run before listen or connect for the sizes to take full effect on TCP; 0 keeps the system
// defaults.
void SetBuffers(int fd, int buffer_bytes) {
  if (buffer_bytes <= 0)
    return;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer_bytes, sizeof(buffer_bytes));
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer_bytes, sizeof(buffer_bytes));
}

}  // namespace

FramedSocket::FramedSocket(int fd) : fd_(fd) {
  if (fd_ >= 0)
    MakeNonBlocking(fd_);
}

FramedSocket::FramedSocket(FramedSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      out_(std::move(other.out_)),
      in_(std::move(other.in_)) {}

FramedSocket& FramedSocket::operator=(FramedSocket&& other) noexcept {
  if (this != &other) {
    // Without this the descriptor held so far would leak; the self-check keeps an object from
    // closing its own.
    Close();
    fd_ = std::exchange(other.fd_, -1);
    out_ = std::move(other.out_);
    in_ = std::move(other.in_);
  }
  return *this;
}

FramedSocket::~FramedSocket() {
  Close();
}

void FramedSocket::Close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

void FramedSocket::Queue(const void* bytes, size_t length) {
  const uint32_t n = htonl(static_cast<uint32_t>(length));
  out_.append(reinterpret_cast<const char*>(&n), 4);
  out_.append(static_cast<const char*>(bytes), length);
}

void FramedSocket::QueueRaw(const std::string& bytes) {
  out_ += bytes;
}

bool FramedSocket::Flush() {
  while (!out_.empty() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that could
    // end the test process.
    const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      // A full kernel buffer is no failure: the rest stays in out_ for the next call.
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    out_.erase(0, static_cast<size_t>(n));
  }
  return fd_ >= 0;
}

bool FramedSocket::ReadAvailable(const PacketSink& sink) {
  if (fd_ < 0)
    return false;
  char buffer[64 * 1024];
  bool ended = false;
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n > 0) {
      in_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    break;
  }
  size_t at = 0;
  // Whole frames are delivered even if the stream has just ended. Given a 9-byte frame (4 + 5) and
  // 5 bytes of a longer one, the loop stops with at = 9 and those 5 bytes wait for more input. The
  // sink may use its pointer only during the call.
  while (in_.size() - at >= 4) {
    uint32_t n;
    memcpy(&n, in_.data() + at, 4);
    const size_t length = ntohl(n);
    if (length > kMaxFrame)
      return false;
    if (in_.size() - at - 4 < length)
      break;
    sink(reinterpret_cast<const uint8_t*>(in_.data() + at + 4), length);
    at += 4 + length;
  }
  in_.erase(0, at);
  return !ended;
}

int ListenLoopback(uint16_t* port, int buffer_bytes) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Accepted sockets take their buffers from the listener.
  SetBuffers(listener, buffer_bytes);
  // The port stays 0, which lets the system choose a free one that getsockname then reports.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (listener < 0 ||
      ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) !=
          0) {
    ADD_FAILURE() << "no loopback listener: " << strerror(errno);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return listener;
}

FramedSocket Accept(int listener) {
  return FramedSocket(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

std::pair<FramedSocket, FramedSocket> ConnectLoopback(int buffer_bytes) {
  uint16_t port = 0;
  const int listener = ListenLoopback(&port, buffer_bytes);
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  SetBuffers(client, buffer_bytes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // The client is still blocking here, and the listen backlog completes the handshake, so one
  // thread can connect before it accepts.
  if (::connect(client, reinterpret_cast<sockaddr*>(&address),
                sizeof(address)) != 0) {
    ADD_FAILURE() << "no loopback connection: " << strerror(errno);
  }
  FramedSocket accepted = Accept(listener);
  ::close(listener);
  return {FramedSocket(client), std::move(accepted)};
}

bool Pump(std::initializer_list<PumpEnd> ends,
          const std::function<bool()>& done,
          const std::function<void()>& after_pass,
          int idle_seconds) {
  std::vector<PumpEnd> list(ends);
  while (!done()) {
    std::vector<pollfd> fds;
    for (const PumpEnd& end : list) {
      pollfd p{};
      // A closed socket gives -1, which poll ignores.
      p.fd = end.socket->fd();
      const bool write =
          !end.socket->idle() || (end.wants_write && end.wants_write());
      // POLLOUT is requested only when needed; an idle socket is usually writable and would make
      // the loop spin.
      p.events = static_cast<short>(POLLIN | (write ? POLLOUT : 0));
      fds.push_back(p);
    }
    const int ready = ::poll(fds.data(), fds.size(), idle_seconds * 1000);
    if (ready == 0)
      return false;
    for (size_t i = 0; i < list.size(); ++i) {
      // Hang-ups and errors also go through a read, so data that came before the end can still
      // reach the sink.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!list[i].socket->ReadAvailable(list[i].sink))
          list[i].socket->Close();
      }
      list[i].socket->Flush();
    }
    if (after_pass)
      after_pass();
    // Sends what after_pass may just have queued, before the next poll.
    for (const PumpEnd& end : list)
      end.socket->Flush();
    bool any_open = false;
    for (const PumpEnd& end : list)
      any_open = any_open || end.socket->open();
    if (!any_open)
      return done();
  }
  return true;
}

}  // namespace test
}  // namespace download
