// The task runner of a MessageLoop and the loop's incoming queue: posting
// threads append under a lock, the loop's thread takes the whole queue at
// once. Outlives the loop; once the loop is gone every post fails.
#ifndef BASE_MESSAGE_LOOP_TASK_RUNNER_H_
#define BASE_MESSAGE_LOOP_TASK_RUNNER_H_

#include <deque>

#include "base/lock.h"
#include "base/pending_task.h"
#include "base/platform_thread.h"
#include "base/single_thread_task_runner.h"

namespace base {

class MessagePump;

namespace internal {

class MessageLoopTaskRunner : public SingleThreadTaskRunner {
 public:
  MessageLoopTaskRunner();

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  // Loop's thread: start taking tasks; each post then calls the pump's
  // ScheduleWork.
  void Attach(MessagePump* pump);
  // Loop's thread, from the loop's destructor: refuse further posts and
  // hand back what is still queued (destroyed by the caller, unlocked).
  std::deque<PendingTask> Detach();
  // Loop's thread: moves the queued tasks to `work_queue`, which must be
  // empty.
  void TakeIncomingTasks(std::deque<PendingTask>* work_queue);
  bool HasIncomingTasks() const;

 private:
  ~MessageLoopTaskRunner() override;

  bool AddToIncomingQueue(const Location& from_here,
                          OnceClosure task,
                          TimeDelta delay,
                          Nestable nestable);

  mutable Lock lock_;
  std::deque<PendingTask> incoming_;
  MessagePump* pump_ = nullptr;
  PlatformThreadId thread_id_ = kInvalidThreadId;
  bool accepting_ = false;
  int next_sequence_num_ = 0;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_MESSAGE_LOOP_TASK_RUNNER_H_
