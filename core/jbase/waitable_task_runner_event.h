// Blocks the calling thread until a task runner has run every task that was
// posted to it without delay before the call.
#ifndef CORE_JBASE_WAITABLE_TASK_RUNNER_EVENT_H_
#define CORE_JBASE_WAITABLE_TASK_RUNNER_EVENT_H_

#include "base/time.h"

namespace base {

class TaskRunner;

class WaitableTaskRunnerEvent {
 public:
  // `task_runner` is not owned and no reference is taken: it must outlive
  // this object. Must be sequenced (tasks without delay run in posting
  // order) for a successful wait to mean anything.
  explicit WaitableTaskRunnerEvent(TaskRunner* task_runner);
  WaitableTaskRunnerEvent(const WaitableTaskRunnerEvent&) = delete;
  WaitableTaskRunnerEvent& operator=(const WaitableTaskRunnerEvent&) = delete;

  // True once the runner has reached a task posted now; false at once when
  // the runner accepts no more tasks, or when called on the runner's own
  // thread (the wait could never end there).
  bool Wait();
  // As Wait, but false also when `max_time` passes first. The posted task may
  // still run later; it touches nothing that belongs to this call.
  bool TimedWait(TimeDelta max_time);

 private:
  TaskRunner* const task_runner_;
};

}  // namespace base

#endif  // CORE_JBASE_WAITABLE_TASK_RUNNER_EVENT_H_
