#include "core/aio/drive/native/network_event.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "base/logging.h"

namespace aio {
namespace {

// The socket's pending error, taken (and so cleared) from the socket.
int TakeSocketError(int fd) {
  int value = 0;
  socklen_t length = sizeof(value);
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &value, &length) != 0)
    return errno;
  return value;
}

}  // namespace

scoped_refptr<NetworkEvent> NetworkEvent::Create() {
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) {
    PLOG(ERROR) << "eventfd";
    return nullptr;
  }
  return base::WrapRefCounted(new NetworkEvent(fd));
}

NetworkEvent::NetworkEvent(int fd) : fd_(fd) {}

NetworkEvent::~NetworkEvent() {
  close(fd_);
}

void NetworkEvent::Set() {
  const uint64_t one = 1;
  // A full counter is still a set event.
  while (write(fd_, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
}

void NetworkEvent::Reset() {
  uint64_t count = 0;
  while (read(fd_, &count, sizeof(count)) < 0 && errno == EINTR) {
  }
}

bool NetworkEvent::IsSignaled() const {
  pollfd entry{fd_, POLLIN, 0};
  return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

void NetworkEvent::Select(SocketHandle socket, int32_t mask) {
  scoped_refptr<NetworkEvent> wakeup;
  {
    base::AutoLock hold(lock_);
    if (socket != socket_)
      close_recorded_ = false;
    // The socket stays known with an empty mask, so that its close is
    // still recorded only once.
    socket_ = socket;
    mask_ = mask;
    ++generation_;
    wakeup = wakeup_;
  }
  if (wakeup)
    wakeup->Set();
}

int NetworkEvent::Enumerate(NetworkEvents* events) {
  base::AutoLock hold(lock_);
  uint64_t count = 0;
  while (read(fd_, &count, sizeof(count)) < 0) {
    if (errno == EAGAIN)
      break;  // not set: nothing to reset
    if (errno != EINTR)
      return errno;
  }
  *events = record_;
  record_ = NetworkEvents();
  return 0;
}

bool NetworkEvent::GetPollInterest(int* fd,
                                   short* events,
                                   uint32_t* generation) const {
  base::AutoLock hold(lock_);
  if (socket_ == kInvalidSocket || !mask_)
    return false;
  short wanted = 0;
  if (mask_ & (kFdRead | kFdAccept))
    wanted |= POLLIN;
  if (mask_ & (kFdWrite | kFdConnect))
    wanted |= POLLOUT;
  if ((mask_ & kFdClose) && !close_recorded_)
    wanted |= POLLRDHUP;
  // Errors and hang-ups are reported whatever is asked; with nothing
  // wanted they would only wake the poll again and again.
  if (!wanted)
    return false;
  *fd = static_cast<int>(socket_);
  *events = wanted;
  *generation = generation_;
  return true;
}

NetworkEvent::PollOutcome NetworkEvent::RecordPollResult(uint32_t generation,
                                                         short revents) {
  base::AutoLock hold(lock_);
  if (generation != generation_ || socket_ == kInvalidSocket)
    return PollOutcome::kStale;
  if (!revents)
    return PollOutcome::kNothing;
  const int fd = static_cast<int>(socket_);
  const bool failed = revents & (POLLERR | POLLHUP | POLLNVAL);
  int32_t found = 0;
  if ((mask_ & kFdConnect) && (revents & (POLLOUT | POLLERR | POLLHUP))) {
    int error = TakeSocketError(fd);
    // A failed connect always leaves its reason; a hang-up without one
    // still is no connection.
    if (!error && !(revents & POLLOUT))
      error = ECONNREFUSED;
    found |= kFdConnect;
    record_.error_code[kFdConnectBit] = error;
  } else if ((mask_ & kFdConnect) && (revents & POLLNVAL)) {
    found |= kFdConnect;
    record_.error_code[kFdConnectBit] = EBADF;
  }
  // Readiness with an error lets the call itself find the error.
  if ((mask_ & kFdAccept) && (revents & POLLIN || failed))
    found |= kFdAccept;
  if ((mask_ & kFdRead) && (revents & POLLIN || failed))
    found |= kFdRead;
  if ((mask_ & kFdWrite) && (revents & POLLOUT || failed))
    found |= kFdWrite;
  if ((mask_ & kFdClose) && !close_recorded_ &&
      (revents & (POLLRDHUP | POLLHUP | POLLERR))) {
    found |= kFdClose;
    close_recorded_ = true;
    record_.error_code[kFdCloseBit] =
        revents & (POLLERR | POLLHUP) ? ECONNRESET : 0;
  }
  if (!found)
    return PollOutcome::kNothing;
  record_.network_events |= found;
  Set();
  return PollOutcome::kRecorded;
}

void NetworkEvent::SetWakeup(scoped_refptr<NetworkEvent> wakeup) {
  base::AutoLock hold(lock_);
  wakeup_ = std::move(wakeup);
}

}  // namespace aio
