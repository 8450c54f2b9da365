/*
 * Keeps a mutex-guarded record of events in arrival order and lets other threads count them or
 * sleep until enough match. Add stores under the lock, then wakes the waiters, which recount the
 * whole deque through CountLocked.
 */
#include "tests/server/server_events.h"

#include <chrono>
#include <utility>

namespace testserver {

// A capacity of 0 becomes 1, or Add would drop each event before a waiter could count it.
ServerEvents::ServerEvents(size_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity) {}
ServerEvents::~ServerEvents() = default;

void ServerEvents::Add(ServerEvent event) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(std::move(event));
    if (events_.size() > capacity_)
      events_.pop_front();
  }
  changed_.notify_all();
}

std::vector<ServerEvent> ServerEvents::Snapshot() const {
  std::lock_guard<std::mutex> hold(lock_);
  return std::vector<ServerEvent>(events_.begin(), events_.end());
}

size_t ServerEvents::Count(
    const std::function<bool(const ServerEvent&)>& match) const {
  std::lock_guard<std::mutex> hold(lock_);
  return CountLocked(match);
}

bool ServerEvents::WaitFor(const std::function<bool(const ServerEvent&)>& match,
                           size_t count,
                           base::TimeDelta timeout) const {
  std::unique_lock<std::mutex> hold(lock_);
  // The predicate runs with lock_ held, so `match` must not call this object. Evicted events no
  // longer count: a `count` above capacity_ always times out.
  return changed_.wait_for(hold,
                           std::chrono::microseconds(timeout.InMicroseconds()),
                           [&] { return CountLocked(match) >= count; });
}

size_t ServerEvents::CountLocked(
    const std::function<bool(const ServerEvent&)>& match) const {
  size_t n = 0;
  for (const ServerEvent& event : events_) {
    if (match(event))
      ++n;
  }
  return n;
}

}  // namespace testserver
