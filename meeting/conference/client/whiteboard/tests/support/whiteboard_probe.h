// The whiteboard module of one attendee, telling the loop of the thread it
// runs on of every channel event and send, so that a test (or benchmark)
// that runs the module's service on its own thread runs that loop until
// the module reports what it waits for. It counts what went each way.
#ifndef MEETING_CONFERENCE_CLIENT_WHITEBOARD_TESTS_SUPPORT_WHITEBOARD_PROBE_H_
#define MEETING_CONFERENCE_CLIENT_WHITEBOARD_TESTS_SUPPORT_WHITEBOARD_PROBE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/time.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"

namespace conf {

class WhiteboardProbe : public WhiteboardModuleImpl {
 public:
  using WhiteboardModuleImpl::WhiteboardModuleImpl;

  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool udp) override;
  void OnChannelSendCompleted(int32_t index, int32_t queued) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;
  int SendWBData(const scoped_refptr<base::WrappedMemory>& block) override;

  // Runs the thread's loop until `done` holds; false after `timeout`.
  bool RunUntil(const std::function<bool()>& done,
                base::TimeDelta timeout = base::TimeDelta::FromSeconds(20));

  // How many of `sent` are commands of `type`.
  size_t SentCount(uint16_t type) const;

  // Checks the condition of a running RunUntil again: for what reaches the
  // thread past the module (an engine observer's events, a reply from
  // another thread).
  void Wake();

  int logins = 0;
  // When the channel last logged in.
  base::TimeTicks login_time;
  // The largest backlog a send completion reported.
  int32_t max_queued = 0;
  // 1030 messages and their body bytes, in all and by command type.
  int received = 0;
  uint64_t received_bytes = 0;
  std::map<uint16_t, uint64_t> received_bytes_of;
  // The type of every command the channel took, in order.
  std::vector<uint16_t> sent;
  uint32_t sent_bytes = 0;

 private:
  const std::function<bool()>* done_ = nullptr;
  base::RepeatingClosure quit_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_WHITEBOARD_TESTS_SUPPORT_WHITEBOARD_PROBE_H_
