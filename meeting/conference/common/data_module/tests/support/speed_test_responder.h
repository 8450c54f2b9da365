// A program other than a data server on a data server's port: it answers
// the speed test's datagrams on 127.0.0.1 as an echo responder does and
// nothing else, so a client's probe of the port is answered while a
// reliable-UDP connect to it never is.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_SPEED_TEST_RESPONDER_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_SPEED_TEST_RESPONDER_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace conf {

class SpeedTestResponder {
 public:
  SpeedTestResponder() = default;
  ~SpeedTestResponder();

  SpeedTestResponder(const SpeedTestResponder&) = delete;
  SpeedTestResponder& operator=(const SpeedTestResponder&) = delete;

  // Binds the UDP `port` of 127.0.0.1 and answers on a thread of its own;
  // false when the port cannot be bound.
  bool Start(uint16_t port);

  // Datagrams received that were no speed-test request (left unanswered).
  size_t ignored() const { return ignored_.load(); }

 private:
  void Loop();

  int socket_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> ignored_{0};
  std::thread thread_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_SPEED_TEST_RESPONDER_H_
