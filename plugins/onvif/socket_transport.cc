// The system's sockets behind onvif::Transport: non-blocking descriptors
// waited on with poll() until the caller's deadline. A host name is looked
// up on a thread of its own, so that a resolver that never answers (a
// camera's reply may name any host) holds no caller past its deadline.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "plugins/onvif/transport.h"

namespace onvif {
namespace {

// Milliseconds left until `deadline`, rounded up; 0 once it has passed.
int MillisecondsLeft(Deadline deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0)
    return 0;
  return left.count() > 60000 ? 60000 : static_cast<int>(left.count());
}

// Waits for `events` on `fd`; false at the deadline or on an error.
bool WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
    if (ready > 0)
      return true;
    if (ready == 0) {
      if (Clock::now() >= deadline)
        return false;
      continue;
    }
    if (errno != EINTR)
      return false;
  }
}

// One read (a datagram on a datagram socket): its length, or -1 on an
// error or at the deadline.
int ReceiveSome(int fd, char* buffer, int size, Deadline deadline) {
  for (;;) {
    const ssize_t n = recv(fd, buffer, static_cast<size_t>(size), 0);
    if (n >= 0)
      return static_cast<int>(n);
    if (errno == EINTR)
      continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
        WaitFor(fd, POLLIN, deadline)) {
      continue;
    }
    return -1;
  }
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0)
      close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

class SocketConnection : public StreamConnection {
 public:
  explicit SocketConnection(int fd) : fd_(fd) {}

  bool Send(std::string_view data, Deadline deadline) override {
    size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n =
          send(fd_.get(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
          WaitFor(fd_.get(), POLLOUT, deadline)) {
        continue;
      }
      return false;
    }
    return true;
  }

  int Receive(char* buffer, int size, Deadline deadline) override {
    return ReceiveSome(fd_.get(), buffer, size, deadline);
  }

 private:
  Descriptor fd_;
};

class UdpSocket : public DatagramSocket {
 public:
  explicit UdpSocket(int fd) : fd_(fd) {}

  bool SendTo(std::string_view data,
              const std::string& address,
              int port) override {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
      return false;
    const ssize_t n =
        sendto(fd_.get(), data.data(), data.size(), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    return n == static_cast<ssize_t>(data.size());
  }

  int Receive(char* buffer, int size, Deadline deadline) override {
    return ReceiveSome(fd_.get(), buffer, size, deadline);
  }

 private:
  Descriptor fd_;
};

// Connects one resolved address; -1 when it did not take the connection
// before the deadline.
int ConnectAddress(const addrinfo& address, Deadline deadline) {
  Descriptor fd(socket(address.ai_family,
                       address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                       address.ai_protocol));
  if (fd.get() < 0)
    return -1;
  if (connect(fd.get(), address.ai_addr, address.ai_addrlen) == 0)
    return fd.release();
  if (errno != EINPROGRESS && errno != EINTR)
    return -1;
  if (!WaitFor(fd.get(), POLLOUT, deadline))
    return -1;
  int error = 0;
  socklen_t length = sizeof(error);
  if (getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
      error != 0) {
    return -1;
  }
  return fd.release();
}

struct AddressesDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using Addresses = std::unique_ptr<addrinfo, AddressesDeleter>;

// Lookups still running past their callers' deadlines; beyond this many a
// new name is not looked up until one has ended.
constexpr int kMaxAbandonedLookups = 8;
std::atomic<int> g_lookups_running{0};

// One lookup, shared by its thread and its caller, who may leave first.
struct Lookup {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  Addresses found;
};

Addresses LookUp(const std::string& host, int port, Deadline deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
  const std::string service = std::to_string(port);
  addrinfo* found = nullptr;
  // An address needs no resolver.
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0)
    return Addresses(found);
  if (g_lookups_running.fetch_add(1) >= kMaxAbandonedLookups) {
    --g_lookups_running;
    return nullptr;
  }
  auto lookup = std::make_shared<Lookup>();
  hints.ai_flags = AI_NUMERICSERV;
  std::thread([lookup, host, service, hints] {
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &result) != 0)
      result = nullptr;
    {
      std::lock_guard<std::mutex> hold(lookup->lock);
      lookup->found.reset(result);
      lookup->done = true;
    }
    lookup->ended.notify_all();
    --g_lookups_running;
  }).detach();
  std::unique_lock<std::mutex> hold(lookup->lock);
  if (!lookup->ended.wait_until(hold, deadline, [&] { return lookup->done; }))
    return nullptr;
  return std::move(lookup->found);
}

class SocketTransport : public Transport {
 public:
  std::unique_ptr<StreamConnection> Connect(const std::string& host,
                                            int port,
                                            Deadline deadline) override {
    const Addresses found = LookUp(host, port, deadline);
    int fd = -1;
    for (addrinfo* address = found.get(); address && fd < 0;
         address = address->ai_next) {
      fd = ConnectAddress(*address, deadline);
    }
    if (fd < 0)
      return nullptr;
    return std::make_unique<SocketConnection>(fd);
  }

  std::unique_ptr<DatagramSocket> OpenDatagramSocket() override {
    Descriptor fd(
        socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
      return nullptr;
    // Probes stay on the local network; answers from this machine count.
    const unsigned char ttl = 1, loop = 1;
    setsockopt(fd.get(), IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl));
    setsockopt(fd.get(), IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof(loop));
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&any), sizeof(any)) !=
        0) {
      return nullptr;
    }
    return std::make_unique<UdpSocket>(fd.release());
  }
};

}  // namespace

Transport* SystemTransport() {
  // Holds no state: nothing to leak when the plug-in is unloaded.
  static SocketTransport transport;
  return &transport;
}

}  // namespace onvif
