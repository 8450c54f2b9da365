// TaskRunner: something that runs posted closures, on some thread or pool.
//
// PostTask/PostDelayedTask return false when the task can never run (the
// runner's thread or loop is gone); the task is then destroyed. A delayed
// task never runs before its delay has passed.
#ifndef BASE_TASK_RUNNER_H_
#define BASE_TASK_RUNNER_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/ref_counted.h"
#include "base/time.h"

namespace base {

class TaskRunner : public RefCountedThreadSafe<TaskRunner> {
 public:
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  bool PostTask(const Location& from_here, OnceClosure task);
  virtual bool PostDelayedTask(const Location& from_here,
                               OnceClosure task,
                               TimeDelta delay) = 0;

  // True when the calling code runs inside this runner's sequence (for a
  // single-thread runner: on its thread while its loop exists).
  virtual bool RunsTasksInCurrentSequence() const = 0;

  // Posts `task`; when it has run, posts `reply` back to the sequence that
  // called this (which must have a SequencedTaskRunnerHandle). If the task
  // cannot run, the reply is not run either and is destroyed.
  bool PostTaskAndReply(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply);

 protected:
  friend class RefCountedThreadSafe<TaskRunner>;
  TaskRunner();
  virtual ~TaskRunner();
};

}  // namespace base

#endif  // BASE_TASK_RUNNER_H_
