#include "base/message_loop_task_runner.h"

#include <utility>

#include "base/message_pump.h"

namespace base {
namespace internal {

MessageLoopTaskRunner::MessageLoopTaskRunner() = default;
MessageLoopTaskRunner::~MessageLoopTaskRunner() = default;

bool MessageLoopTaskRunner::PostDelayedTask(const Location& from_here,
                                            OnceClosure task,
                                            TimeDelta delay) {
  return AddToIncomingQueue(from_here, std::move(task), delay,
                            Nestable::kNestable);
}

bool MessageLoopTaskRunner::PostNonNestableDelayedTask(
    const Location& from_here,
    OnceClosure task,
    TimeDelta delay) {
  return AddToIncomingQueue(from_here, std::move(task), delay,
                            Nestable::kNonNestable);
}

bool MessageLoopTaskRunner::RunsTasksInCurrentSequence() const {
  AutoLock lock(lock_);
  return accepting_ && thread_id_ == PlatformThread::CurrentId();
}

void MessageLoopTaskRunner::Attach(MessagePump* pump) {
  AutoLock lock(lock_);
  pump_ = pump;
  thread_id_ = PlatformThread::CurrentId();
  accepting_ = true;
  if (!incoming_.empty())
    pump_->ScheduleWork();
}

std::deque<PendingTask> MessageLoopTaskRunner::Detach() {
  AutoLock lock(lock_);
  accepting_ = false;
  pump_ = nullptr;
  thread_id_ = kInvalidThreadId;
  return std::move(incoming_);
}

void MessageLoopTaskRunner::TakeIncomingTasks(
    std::deque<PendingTask>* work_queue) {
  AutoLock lock(lock_);
  incoming_.swap(*work_queue);
}

bool MessageLoopTaskRunner::HasIncomingTasks() const {
  AutoLock lock(lock_);
  return !incoming_.empty();
}

bool MessageLoopTaskRunner::AddToIncomingQueue(const Location& from_here,
                                               OnceClosure task,
                                               TimeDelta delay,
                                               Nestable nestable) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  // A delayed task gets its run time now; it never runs before it.
  const TimeTicks run_time =
      delay > TimeDelta() ? TimeTicks::Now() + delay : TimeTicks();
  PendingTask pending(from_here, std::move(task), run_time, nestable);
  {
    AutoLock lock(lock_);
    if (accepting_) {
      pending.sequence_num = next_sequence_num_++;
      incoming_.push_back(std::move(pending));
      // Every post asks; the pump keeps at most one wake-up outstanding. (A
      // pump whose wake-up failed, like a host loop that does not exist
      // yet, is asked again by the next post.) Under the lock, so the loop
      // cannot go away meanwhile.
      if (pump_)
        pump_->ScheduleWork();
      return true;
    }
  }
  // Refused: `pending` (and what its task owns) is destroyed here, unlocked.
  return false;
}

}  // namespace internal
}  // namespace base
