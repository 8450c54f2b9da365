/*
 * Accepts loopback connections on its own thread and holds them open without exchanging data.
 * Start sets up the sockets and the thread; the destructor wakes the thread through a pipe and
 * joins it.
 */
#include "core/vv/media_file/tests/support/silent_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vv {

SilentListener::SilentListener() = default;

SilentListener::~SilentListener() {
  if (thread_.joinable()) {
    const char wake = 1;
    (void)!write(wake_fds_[1], &wake, 1);
    // Joined before any close, because the thread still uses these descriptors and appends to
    // connections_.
    thread_.join();
  }
  for (int fd : connections_)
    close(fd);
  for (int fd : {listen_fd_, wake_fds_[0], wake_fds_[1]}) {
    if (fd >= 0)
      close(fd);
  }
}

bool SilentListener::Start() {
  // A second Start is refused once a listening socket exists.
  if (listen_fd_ >= 0 || pipe(wake_fds_) != 0)
    return false;
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0)
    return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address),
           sizeof(address)) != 0 ||
      listen(listen_fd_, 8) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) !=
          0) {
    return false;
  }
  address_ =
      "rtmp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/live/s";
  thread_ = std::thread(&SilentListener::Run, this);
  return true;
}

void SilentListener::Run() {
  for (;;) {
    // Waits without a time limit on both descriptors; the wake pipe is what lets the thread end
    // while no one connects.
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0)
      continue;
    if (fds[1].revents)
      return;
    if (fds[0].revents & POLLIN) {
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        connections_.push_back(fd);
        ++accepted_;
      }
    }
  }
}

}  // namespace vv
