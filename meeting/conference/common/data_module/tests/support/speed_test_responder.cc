/*
 * Answers speed-test datagrams on one loopback UDP port from a thread of its own. Start binds the
 * socket before it launches the thread, so datagrams sent after it returns already have a socket
 * to arrive at. Loop replies to each sender until the destructor sets the stop flag.
 */
#include "meeting/conference/common/data_module/tests/support/speed_test_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "core/aio/speed/test_speed_manager.h"

namespace conf {
namespace {

// How often the loop looks whether it is to stop.
constexpr int kPollStepMs = 20;

}  // namespace

// The thread is joined before the socket is closed, so Loop never polls a closed descriptor. After
// a failed bind there is no thread, but the socket is still closed here.
SpeedTestResponder::~SpeedTestResponder() {
  stopping_.store(true);
  if (thread_.joinable())
    thread_.join();
  if (socket_ >= 0)
    close(socket_);
}

bool SpeedTestResponder::Start(uint16_t port) {
  socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0)
    return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(socket_, reinterpret_cast<const sockaddr*>(&address),
           sizeof(address)) != 0) {
    return false;
  }
  thread_ = std::thread(&SpeedTestResponder::Loop, this);
  return true;
}

void SpeedTestResponder::Loop() {
  // Larger than any UDP payload, so no datagram is cut short.
  std::vector<uint8_t> datagram(65536);
  while (!stopping_.load()) {
    pollfd readable = {socket_, POLLIN, 0};
    // A time-out and an interrupted poll both lead back to the stop flag.
    if (poll(&readable, 1, kPollStepMs) <= 0)
      continue;
    sockaddr_in from = {};
    socklen_t from_size = sizeof(from);
    const ssize_t n = recvfrom(socket_, datagram.data(), datagram.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n <= 0)
      continue;
    const std::vector<uint8_t> reply =
        MakeSpeedTestEchoReply(datagram.data(), static_cast<size_t>(n));
    // An empty reply marks a datagram that was no speed-test request; it is only counted.
    if (reply.empty()) {
      ++ignored_;
      continue;
    }
    sendto(socket_, reply.data(), reply.size(), 0,
           reinterpret_cast<const sockaddr*>(&from), from_size);
  }
}

}  // namespace conf
