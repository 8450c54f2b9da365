// Test helpers: a listener that records what it hears, a wait that runs
// the current thread's loop until a condition holds, and a capture of the
// log lines written meanwhile.
#ifndef CORE_JIPC_TESTS_SUPPORT_RECORDING_LISTENER_H_
#define CORE_JIPC_TESTS_SUPPORT_RECORDING_LISTENER_H_

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/jipc/ipc_listener.h"
#include "core/jipc/ipc_message.h"

namespace jipc {
namespace test {

class RecordingListener : public ChannelListener {
 public:
  enum class Event { kConnected, kMessage, kError, kBadMessage };

  RecordingListener();
  ~RecordingListener() override;

  bool OnMessageReceived(const Message& message) override;
  void OnChannelConnected(int32_t peer_pid) override;
  void OnChannelError() override;
  void OnBadMessageReceived(const Message& message) override;

  // Messages of this type are marked as not handled.
  void set_reject_type(uint32_t type) { reject_type_ = type; }
  // Runs after each recorded message.
  void set_on_message(std::function<void(const Message&)> on_message) {
    on_message_ = std::move(on_message);
  }

  const std::vector<Event>& events() const { return events_; }
  const std::vector<Message>& messages() const { return messages_; }
  const std::vector<int32_t>& connected_pids() const { return pids_; }
  int errors() const { return errors_; }
  int bad_messages() const { return bad_messages_; }

 private:
  std::vector<Event> events_;
  std::vector<Message> messages_;
  std::vector<int32_t> pids_;
  int errors_ = 0;
  int bad_messages_ = 0;
  uint32_t reject_type_ = 0xFFFFFFFFu;
  std::function<void(const Message&)> on_message_;
};

// Runs the current thread's message loop until `condition` holds or
// `timeout` passes; returns the condition's last value.
bool RunUntil(const std::function<bool()>& condition,
              base::TimeDelta timeout = base::TimeDelta::FromSeconds(20));
// Runs the loop for `duration`.
void RunFor(base::TimeDelta duration);

// Collects every log line written while it lives.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  bool Contains(const std::string& text) const;
};

// A message of `type` whose payload is `seq` and `text`.
std::unique_ptr<Message> MakeTestMessage(uint32_t type,
                                         int seq,
                                         const std::string& text);
// Reads a message made by MakeTestMessage.
bool ReadTestMessage(const Message& message, int* seq, std::string* text);

}  // namespace test
}  // namespace jipc

#endif  // CORE_JIPC_TESTS_SUPPORT_RECORDING_LISTENER_H_
