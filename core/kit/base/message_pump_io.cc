#include "base/message_pump_io.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "base/logging.h"

namespace base {

namespace {

// epoll data of the wake-up descriptor; descriptors use generation << 32 | fd.
constexpr uint64_t kWakeupTag = ~uint64_t{0};
constexpr int kMaxEventsPerPoll = 32;

uint64_t MakeTag(int fd, uint32_t generation) {
  return (uint64_t{generation} << 32) | static_cast<uint32_t>(fd);
}

bool IsValidFd(int fd) {
  return fd >= 0 && fcntl(fd, F_GETFD) != -1;
}

// The pump whose Run is on the calling thread's stack.
thread_local MessagePumpForIO* running_pump = nullptr;

// The longest a Run that always finds work goes without looking at its
// descriptors, and when the calling thread's pump last looked.
constexpr TimeDelta kMaxTimeBetweenPolls = TimeDelta::FromMilliseconds(2);
thread_local TimeTicks last_poll;

}  // namespace

// FdWatchController ----------------------------------------------------------

MessagePumpForIO::FdWatchController::FdWatchController(
    const Location& from_here)
    : from_here_(from_here) {}

MessagePumpForIO::FdWatchController::~FdWatchController() {
  StopWatchingFileDescriptor();
  if (was_destroyed_)
    *was_destroyed_ = true;
}

bool MessagePumpForIO::FdWatchController::StopWatchingFileDescriptor() {
  if (pump_)
    pump_->StopWatching(this);
  return true;
}

// MessagePumpForIO -----------------------------------------------------------

MessagePumpForIO::MessagePumpForIO()
    : epoll_fd_(epoll_create1(EPOLL_CLOEXEC)),
      wakeup_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  PCHECK(epoll_fd_ >= 0) << "epoll_create1";
  PCHECK(wakeup_fd_ >= 0) << "eventfd";
  epoll_event event = {};
  event.events = EPOLLIN;
  event.data.u64 = kWakeupTag;
  PCHECK(epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wakeup_fd_, &event) == 0)
      << "epoll_ctl for the wake-up descriptor";
}

MessagePumpForIO::~MessagePumpForIO() {
  for (auto& [fd, entry] : entries_) {
    if (entry.controller) {
      entry.controller->pump_ = nullptr;
      entry.controller->fd_ = -1;
    }
  }
  entries_.clear();
  close(wakeup_fd_);
  close(epoll_fd_);
}

void MessagePumpForIO::Run(Delegate* delegate) {
  const bool outer_keep_running = keep_running_;
  MessagePumpForIO* const outer_running_pump = running_pump;
  running_pump = this;
  keep_running_ = true;
  for (;;) {
    bool did_work = delegate->DoWork();
    if (!keep_running_)
      break;
    did_work |= DeliverCompletions();
    if (!keep_running_)
      break;
    did_work |= DispatchDeferredWatches();
    if (!keep_running_)
      break;
    did_work |= delegate->DoDelayedWork(&delayed_work_time_);
    if (!keep_running_)
      break;
    if (did_work) {
      // A loop that always has work still looks at its descriptors now and
      // then: a stream of tasks (one busy socket's completions) must not
      // keep every other descriptor's readiness from being seen.
      if (TimeTicks::Now() - last_poll >= kMaxTimeBetweenPolls)
        Poll(0, true);
      continue;
    }
    did_work = delegate->DoIdleWork();
    if (!keep_running_)
      break;
    if (did_work)
      continue;
    Poll(DelayToWaitMilliseconds(delayed_work_time_, TimeTicks::Now()), true);
    if (!keep_running_)
      break;
  }
  keep_running_ = outer_keep_running;
  running_pump = outer_running_pump;
}

void MessagePumpForIO::Quit() {
  keep_running_ = false;
}

void MessagePumpForIO::ScheduleWork() {
  // Asked from inside Run: whatever called us (a task, a watch, a
  // completion) returns into Run, which asks its delegate for work again
  // before it waits, so no wake-up needs to cross the kernel.
  if (running_pump == this)
    return;
  if (wakeup_pending_.exchange(true))
    return;
  const uint64_t one = 1;
  ssize_t written;
  do {
    written = write(wakeup_fd_, &one, sizeof(one));
  } while (written == -1 && errno == EINTR);
  // EAGAIN means the counter is already non-zero: a wake-up is pending.
  if (written == -1 && errno != EAGAIN)
    PLOG(ERROR) << "writing the wake-up eventfd";
}

void MessagePumpForIO::ScheduleDelayedWork(const TimeTicks& delayed_work_time) {
  delayed_work_time_ = delayed_work_time;
}

void MessagePumpForIO::DrainWakeup() {
  // Read first, then clear: a ScheduleWork that lands in between sees the
  // flag still set and writes nothing, and its task is picked up by the work
  // pass that follows every wake-up. Clearing first would let the read
  // swallow that ScheduleWork's write while the flag stays set, after which
  // no post would ever wake the loop again.
  uint64_t value;
  while (read(wakeup_fd_, &value, sizeof(value)) == -1 && errno == EINTR) {
  }
  wakeup_pending_.store(false);
}

bool MessagePumpForIO::WatchFileDescriptor(int fd,
                                           bool persistent,
                                           int mode,
                                           FdWatchController* controller,
                                           FdWatcher* watcher) {
  // A descriptor that is not open fails in epoll below; watches are armed
  // once per read on busy sockets, so no extra call checks it first.
  if (!controller || !watcher || (mode & WATCH_READ_WRITE) == 0 || fd < 0)
    return false;
  if (controller->pump_ && (controller->pump_ != this || controller->fd_ != fd))
    controller->StopWatchingFileDescriptor();

  auto [it, inserted] = entries_.try_emplace(fd);
  Entry& entry = it->second;
  if (inserted)
    entry.generation = next_generation_++;
  if (entry.controller && entry.controller != controller)
    return false;
  const bool same = entry.controller == controller;
  controller->mode_ =
      (same ? controller->mode_ : 0) | (mode & WATCH_READ_WRITE);
  controller->pump_ = this;
  controller->fd_ = fd;
  controller->persistent_ = persistent;
  controller->watcher_ = watcher;
  entry.controller = controller;
  if (!UpdateEpoll(fd)) {
    StopWatching(controller);
    return false;
  }
  return true;
}

void MessagePumpForIO::StopWatching(FdWatchController* controller) {
  const int fd = controller->fd_;
  controller->pump_ = nullptr;
  controller->fd_ = -1;
  controller->mode_ = 0;
  auto it = entries_.find(fd);
  if (it == entries_.end() || it->second.controller != controller)
    return;
  it->second.controller = nullptr;
  it->second.deferred_mode = 0;
  UpdateEpoll(fd);
}

bool MessagePumpForIO::RegisterIOHandler(int fd, IOHandler* handler) {
  if (!handler || !IsValidFd(fd))
    return false;
  auto [it, inserted] = entries_.try_emplace(fd);
  Entry& entry = it->second;
  if (inserted)
    entry.generation = next_generation_++;
  if (entry.handler && entry.handler != handler)
    return false;
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 ||
      (!(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1)) {
    if (!entry.handler)
      UpdateEpoll(fd);  // Drops the entry again if nothing else uses it.
    return false;
  }
  entry.handler = handler;
  return true;
}

void MessagePumpForIO::UnregisterIOHandler(int fd) {
  auto it = entries_.find(fd);
  if (it == entries_.end())
    return;
  it->second.handler = nullptr;
  it->second.has_read = false;
  it->second.has_write = false;
  {
    AutoLock lock(completions_lock_);
    for (auto c = completions_.begin(); c != completions_.end();) {
      if (c->fd == fd)
        c = completions_.erase(c);
      else
        ++c;
    }
  }
  UpdateEpoll(fd);
}

bool MessagePumpForIO::StartRead(int fd,
                                 IOContext* context,
                                 void* buffer,
                                 size_t length) {
  auto it = entries_.find(fd);
  if (it == entries_.end() || !it->second.handler || it->second.has_read)
    return false;
  Entry& entry = it->second;
  entry.has_read = true;
  entry.read = Operation{context, static_cast<char*>(buffer), length, 0};
  DoRead(fd, &entry);
  if (!UpdateEpoll(fd) && entry.has_read) {
    // The descriptor cannot be polled (a regular file is never "not
    // ready"), so this should not happen; fail the read instead of hanging.
    Complete(fd, &entry, context, 0, EINVAL);
    entry.has_read = false;
  }
  return true;
}

bool MessagePumpForIO::StartWrite(int fd,
                                  IOContext* context,
                                  const void* buffer,
                                  size_t length) {
  auto it = entries_.find(fd);
  if (it == entries_.end() || !it->second.handler || it->second.has_write)
    return false;
  Entry& entry = it->second;
  entry.has_write = true;
  entry.write = Operation{
      context, static_cast<char*>(const_cast<void*>(buffer)), length, 0};
  DoWrite(fd, &entry);
  if (!UpdateEpoll(fd) && entry.has_write) {
    Complete(fd, &entry, context, entry.write.done, EINVAL);
    entry.has_write = false;
  }
  return true;
}

void MessagePumpForIO::CancelIO(int fd) {
  auto it = entries_.find(fd);
  if (it == entries_.end())
    return;
  Entry& entry = it->second;
  if (entry.has_read) {
    entry.has_read = false;
    Complete(fd, &entry, entry.read.context, 0, ECANCELED);
  }
  if (entry.has_write) {
    entry.has_write = false;
    Complete(fd, &entry, entry.write.context, entry.write.done, ECANCELED);
  }
  UpdateEpoll(fd);
}

bool MessagePumpForIO::HasPendingIO(int fd) const {
  auto it = entries_.find(fd);
  return it != entries_.end() && (it->second.has_read || it->second.has_write);
}

void MessagePumpForIO::PostIOCompletion(IOHandler* handler,
                                        IOContext* context,
                                        size_t bytes_transfered,
                                        int error) {
  CHECK(handler) << "a completion needs a handler";
  {
    AutoLock lock(completions_lock_);
    completions_.push_back(
        Completion{handler, context, bytes_transfered, error, -1});
  }
  ScheduleWork();
}

bool MessagePumpForIO::WaitForIOCompletion(int timeout_ms, IOHandler* filter) {
  const TimeTicks deadline =
      timeout_ms < 0
          ? TimeTicks::Max()
          : TimeTicks::Now() + TimeDelta::FromMilliseconds(timeout_ms);
  for (;;) {
    if (DeliverOne(filter))
      return true;
    const int wait_ms =
        timeout_ms < 0 ? -1
                       : DelayToWaitMilliseconds(deadline, TimeTicks::Now());
    Poll(wait_ms, false);
    if (DeliverOne(filter))
      return true;
    if (timeout_ms >= 0 && TimeTicks::Now() >= deadline)
      return false;
  }
}

void MessagePumpForIO::Poll(int timeout_ms, bool dispatch_watchers) {
  epoll_event events[kMaxEventsPerPoll];
  const int count =
      epoll_wait(epoll_fd_, events, kMaxEventsPerPoll, timeout_ms);
  last_poll = TimeTicks::Now();
  if (count < 0) {
    if (errno != EINTR)
      PLOG(ERROR) << "epoll_wait";
    return;
  }
  for (int i = 0; i < count; ++i) {
    const uint64_t tag = events[i].data.u64;
    if (tag == kWakeupTag) {
      DrainWakeup();
      continue;
    }
    HandleReady(static_cast<int>(tag & 0xFFFFFFFFu),
                static_cast<uint32_t>(tag >> 32), events[i].events,
                dispatch_watchers);
  }
}

void MessagePumpForIO::HandleReady(int fd,
                                   uint32_t generation,
                                   uint32_t events,
                                   bool dispatch_watchers) {
  auto it = entries_.find(fd);
  // Stale: the descriptor was dropped (and maybe reused) since the poll.
  if (it == entries_.end() || it->second.generation != generation)
    return;
  Entry& entry = it->second;
  const bool readable = events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP);
  const bool writable = events & (EPOLLOUT | EPOLLHUP | EPOLLERR);
  if (readable && entry.has_read)
    DoRead(fd, &entry);
  if (writable && entry.has_write)
    DoWrite(fd, &entry);

  int ready_mode = 0;
  if (entry.controller) {
    if (readable && (entry.controller->mode_ & WATCH_READ))
      ready_mode |= WATCH_READ;
    if (writable && (entry.controller->mode_ & WATCH_WRITE))
      ready_mode |= WATCH_WRITE;
  }
  if (ready_mode && !dispatch_watchers) {
    // Not now: keep it and stop polling for it until it is delivered, or a
    // level-triggered descriptor would end every wait at once.
    entry.deferred_mode |= ready_mode;
    has_deferred_watches_ = true;
    ready_mode = 0;
  }
  UpdateEpoll(fd);
  if (ready_mode)
    DispatchWatch(fd, ready_mode);
}

void MessagePumpForIO::DoRead(int fd, Entry* entry) {
  for (;;) {
    const ssize_t n = read(fd, entry->read.buffer, entry->read.length);
    if (n >= 0) {
      entry->has_read = false;
      Complete(fd, entry, entry->read.context, static_cast<size_t>(n), 0);
      return;
    }
    if (errno == EINTR)
      continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      return;
    const int error = errno;
    entry->has_read = false;
    Complete(fd, entry, entry->read.context, 0, error);
    return;
  }
}

void MessagePumpForIO::DoWrite(int fd, Entry* entry) {
  Operation& op = entry->write;
  while (op.done < op.length) {
    ssize_t n;
    if (!entry->not_socket) {
      // MSG_NOSIGNAL: a closed peer is an EPIPE completion, not SIGPIPE.
      n = send(fd, op.buffer + op.done, op.length - op.done, MSG_NOSIGNAL);
      if (n == -1 && errno == ENOTSOCK) {
        entry->not_socket = true;
        continue;
      }
    } else {
      n = write(fd, op.buffer + op.done, op.length - op.done);
    }
    if (n >= 0) {
      op.done += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR)
      continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      return;
    const int error = errno;
    entry->has_write = false;
    Complete(fd, entry, op.context, op.done, error);
    return;
  }
  entry->has_write = false;
  Complete(fd, entry, op.context, op.done, 0);
}

void MessagePumpForIO::Complete(int fd,
                                Entry* entry,
                                IOContext* context,
                                size_t bytes,
                                int error) {
  AutoLock lock(completions_lock_);
  completions_.push_back(Completion{entry->handler, context, bytes, error, fd});
}

bool MessagePumpForIO::DeliverCompletions() {
  size_t count;
  {
    AutoLock lock(completions_lock_);
    count = completions_.size();
  }
  // Only what was queued on entry, so a handler that keeps completing cannot
  // starve the tasks.
  bool delivered = false;
  for (size_t i = 0; i < count && keep_running_; ++i) {
    if (!DeliverOne(nullptr))
      break;
    delivered = true;
  }
  return delivered;
}

bool MessagePumpForIO::DeliverOne(IOHandler* filter) {
  Completion completion;
  {
    AutoLock lock(completions_lock_);
    auto it = completions_.begin();
    while (it != completions_.end() && filter && it->handler != filter)
      ++it;
    if (it == completions_.end())
      return false;
    completion = *it;
    completions_.erase(it);
  }
  completion.handler->OnIOCompleted(completion.context, completion.bytes,
                                    completion.error);
  return true;
}

bool MessagePumpForIO::DispatchDeferredWatches() {
  if (!has_deferred_watches_)
    return false;
  has_deferred_watches_ = false;
  std::vector<std::pair<int, int>> ready;
  for (auto& [fd, entry] : entries_) {
    if (entry.deferred_mode) {
      ready.emplace_back(fd, entry.deferred_mode);
      entry.deferred_mode = 0;
    }
  }
  for (const auto& [fd, mode] : ready)
    UpdateEpoll(fd);
  for (const auto& [fd, mode] : ready)
    DispatchWatch(fd, mode);
  return !ready.empty();
}

void MessagePumpForIO::DispatchWatch(int fd, int ready_mode) {
  auto it = entries_.find(fd);
  if (it == entries_.end() || !it->second.controller)
    return;
  FdWatchController* controller = it->second.controller;
  FdWatcher* watcher = controller->watcher_;
  ready_mode &= controller->mode_;
  if (!ready_mode)
    return;
  if (!controller->persistent_)
    StopWatching(controller);
  // The callbacks may destroy the controller (or this watch's owner).
  bool destroyed = false;
  controller->was_destroyed_ = &destroyed;
  if (ready_mode & WATCH_READ)
    watcher->OnFileCanReadWithoutBlocking(fd);
  if (!destroyed && (ready_mode & WATCH_WRITE))
    watcher->OnFileCanWriteWithoutBlocking(fd);
  if (!destroyed)
    controller->was_destroyed_ = nullptr;
}

bool MessagePumpForIO::UpdateEpoll(int fd) {
  auto it = entries_.find(fd);
  if (it == entries_.end())
    return true;
  Entry& entry = it->second;
  uint32_t wanted = 0;
  const int watch_mode =
      entry.controller ? (entry.controller->mode_ & ~entry.deferred_mode) : 0;
  if (entry.has_read || (watch_mode & WATCH_READ))
    wanted |= EPOLLIN | EPOLLRDHUP;
  if (entry.has_write || (watch_mode & WATCH_WRITE))
    wanted |= EPOLLOUT;

  bool ok = true;
  if (wanted == 0) {
    // Removed rather than left with no events: epoll would still report a
    // hang-up on it.
    if (entry.in_epoll) {
      epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
      entry.in_epoll = false;
    }
  } else if (!entry.in_epoll || wanted != entry.registered_events) {
    epoll_event event = {};
    event.events = wanted;
    event.data.u64 = MakeTag(fd, entry.generation);
    int rv = epoll_ctl(
        epoll_fd_, entry.in_epoll ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
    // The descriptor may have been closed and reopened behind our back.
    if (rv == -1 && errno == ENOENT)
      rv = epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
    else if (rv == -1 && errno == EEXIST)
      rv = epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, fd, &event);
    if (rv == 0) {
      entry.in_epoll = true;
      entry.registered_events = wanted;
    } else {
      PLOG(ERROR) << "epoll_ctl for descriptor " << fd;
      entry.in_epoll = false;
      ok = false;
    }
  }

  if (!entry.handler && !entry.controller && !entry.has_read &&
      !entry.has_write && !entry.deferred_mode) {
    if (entry.in_epoll)
      epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
    entries_.erase(it);
  }
  return ok;
}

}  // namespace base
