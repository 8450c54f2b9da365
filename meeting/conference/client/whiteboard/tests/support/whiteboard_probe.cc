/*
 * Each override runs the module's own handling first, then updates the counts, then calls Wake, so
 * a waiting condition sees the new module state and the new counts together. RunUntil leaves its
 * condition and quit closure in `done_` and `quit_` for Wake to use. Nothing is locked, so
 * everything must happen on the one thread.
 */
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_probe.h"

#include <memory>

#include "base/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/conference/client/whiteboard/whiteboard_messages.h"

namespace conf {

void WhiteboardProbe::OnChannelClosed(int32_t index) {
  WhiteboardModuleImpl::OnChannelClosed(index);
  Wake();
}

void WhiteboardProbe::OnChannelAuthCompleted(int32_t index, bool udp) {
  WhiteboardModuleImpl::OnChannelAuthCompleted(index, udp);
  ++logins;
  login_time = base::TimeTicks::Now();
  Wake();
}

void WhiteboardProbe::OnChannelSendCompleted(int32_t index, int32_t queued) {
  WhiteboardModuleImpl::OnChannelSendCompleted(index, queued);
  if (queued > max_queued)
    max_queued = queued;
  Wake();
}

void WhiteboardProbe::OnReceiveMessage(int32_t index,
                                       uint16_t id,
                                       const uint8_t* body,
                                       uint32_t length) {
  WhiteboardModuleImpl::OnReceiveMessage(index, id, body, length);
  if (id == kWhiteboardData) {
    ++received;
    received_bytes += length;
    // The command type is the first two bytes, high byte first: 0x01 0x02 gives 258. A shorter
    // body counts in the totals only.
    if (length >= 2)
      received_bytes_of[static_cast<uint16_t>((body[0] << 8) | body[1])] +=
          length;
  }
  Wake();
}

int WhiteboardProbe::SendWBData(
    const scoped_refptr<base::WrappedMemory>& block) {
  const int result = WhiteboardModuleImpl::SendWBData(block);
  // A block the module refuses is not recorded. An accepted one must hold at least the two type
  // bytes read here.
  if (result == 0) {
    base::ReleasableMemory bytes = block->data();
    const auto* raw = static_cast<const uint8_t*>(bytes.data());
    sent.push_back(static_cast<uint16_t>((raw[0] << 8) | raw[1]));
    sent_bytes += static_cast<uint32_t>(block->size());
  }
  Wake();
  return result;
}

bool WhiteboardProbe::RunUntil(const std::function<bool()>& done,
                               base::TimeDelta timeout) {
  // Without this check, a condition that already holds could wait for an event that never comes.
  if (done())
    return true;
  base::RunLoop loop;
  // There is one slot for the condition, so RunUntil must not be called from inside another
  // RunUntil.
  done_ = &done;
  quit_ = loop.QuitClosure();
  // The time-out may fire after this run has ended: it owns its flag, and
  // the closure of an ended loop does nothing.
  auto timed_out = std::make_shared<bool>(false);
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](std::shared_ptr<bool> flag, base::RepeatingClosure quit) {
            *flag = true;
            quit.Run();
          },
          timed_out, quit_),
      timeout);
  loop.Run();
  done_ = nullptr;
  // The condition is tried once more after a time-out, since it may have become true without a
  // Wake.
  return !*timed_out || done();
}

size_t WhiteboardProbe::SentCount(uint16_t type) const {
  size_t n = 0;
  for (uint16_t t : sent)
    n += t == type ? 1 : 0;
  return n;
}

void WhiteboardProbe::Wake() {
  // Outside RunUntil `done_` is null and this does nothing. The condition runs inside the module's
  // callbacks, so it should only look at state.
  if (done_ && (*done_)())
    quit_.Run();
}

}  // namespace conf
