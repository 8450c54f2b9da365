// A thread-safe record of what the servers did, for tests to wait on: every
// message received (with its sender's account once known), every answer
// result and every refusal of a malformed message. It keeps the newest
// `capacity` events, so a server that runs for long (media flowing) does
// not grow without bound; counts are over the events kept.
#ifndef TESTS_SERVER_SERVER_EVENTS_H_
#define TESTS_SERVER_SERVER_EVENTS_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/time.h"

namespace testserver {

// The server an event happened on: the access server or a data-server kind.
constexpr int32_t kAccessRole = -1;

struct ServerEvent {
  enum Type { kReceived, kAnswered, kMalformed, kClosed };
  Type type = kReceived;
  int32_t role = kAccessRole;
  uint16_t command = 0;
  std::string account;
  // kAnswered: the result sent.
  int32_t result = 0;
};

class ServerEvents {
 public:
  static constexpr size_t kDefaultCapacity = 100000;

  explicit ServerEvents(size_t capacity = kDefaultCapacity);
  ServerEvents(const ServerEvents&) = delete;
  ServerEvents& operator=(const ServerEvents&) = delete;
  ~ServerEvents();

  void Add(ServerEvent event);
  std::vector<ServerEvent> Snapshot() const;
  size_t Count(const std::function<bool(const ServerEvent&)>& match) const;
  // Waits (on the record's condition, never by polling) until at least
  // `count` events match, or `timeout` passed. True when they did.
  bool WaitFor(const std::function<bool(const ServerEvent&)>& match,
               size_t count,
               base::TimeDelta timeout) const;

 private:
  size_t CountLocked(
      const std::function<bool(const ServerEvent&)>& match) const;

  const size_t capacity_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::deque<ServerEvent> events_;
};

}  // namespace testserver

#endif  // TESTS_SERVER_SERVER_EVENTS_H_
