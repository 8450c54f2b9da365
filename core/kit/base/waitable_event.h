// An event that threads wait on until another thread signals it.
//
// A MANUAL reset event stays signalled until Reset(); every waiter wakes. An
// AUTOMATIC reset event wakes exactly one waiter per Signal() and is reset
// by that wake-up (or stays signalled until the next wait when nobody waits).
// The event may be destroyed as soon as a wait on it returned, even while the
// signalling thread is still inside Signal().
#ifndef BASE_WAITABLE_EVENT_H_
#define BASE_WAITABLE_EVENT_H_

#include <cstddef>
#include <memory>

#include "base/time.h"

namespace base {

class WaitableEvent {
 public:
  enum class ResetPolicy { MANUAL, AUTOMATIC };
  enum class InitialState { SIGNALED, NOT_SIGNALED };

  WaitableEvent(ResetPolicy reset_policy = ResetPolicy::MANUAL,
                InitialState initial_state = InitialState::NOT_SIGNALED);
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;
  ~WaitableEvent();

  void Reset();
  void Signal();
  // True when signalled; consumes the signal of an automatic-reset event.
  bool IsSignaled();

  void Wait();
  // True when signalled within `wait_delta`; false on time-out. A negative or
  // zero delta only tests the state. TimeDelta::Max() waits without limit.
  bool TimedWait(TimeDelta wait_delta);
  // The same, with a deadline on the monotonic clock.
  bool TimedWaitUntil(TimeTicks end_time);

  // Waits until one of `count` events is signalled and returns its index:
  // the lowest one when several are signalled at once. Only that event's
  // signal is consumed. `count` must be at least 1 and the events distinct.
  static size_t WaitMany(WaitableEvent** waitables, size_t count);

  class Waiter;
  struct Kernel;

 private:
  std::shared_ptr<Kernel> kernel_;
};

}  // namespace base

#endif  // BASE_WAITABLE_EVENT_H_
