// Runs the current thread's message loop until a condition holds, waking
// on events instead of polling: every Quit() (called from the callbacks a
// test waits on) ends one run, after which the condition is tested again.
// A deadline ends the wait when the event never comes.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_LOOP_WAITER_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_LOOP_WAITER_H_

#include <functional>

#include "base/callback.h"
#include "base/time.h"
#include "base/weak_ptr.h"

namespace conf {

class LoopWaiter {
 public:
  LoopWaiter();
  LoopWaiter(const LoopWaiter&) = delete;
  LoopWaiter& operator=(const LoopWaiter&) = delete;
  ~LoopWaiter();

  // True once `done` holds; false when `timeout` passed first.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));
  // Ends the current run, if one runs.
  void Quit();

 private:
  void OnDeadline(int wait);

  base::RepeatingClosure quit_;
  int wait_count_ = 0;
  bool timed_out_ = false;
  base::WeakPtrFactory<LoopWaiter> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_LOOP_WAITER_H_
