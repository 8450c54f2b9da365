// TaskScheduler: the process-wide worker pool behind post_task.h.
//
// Started on first use with a fixed set of worker threads
// ("TaskSchedulerWorker"); it is never shut down, so tasks still queued when
// the process exits do not run. Delayed tasks wait on a service thread and
// join the pool when due (never early). Higher priorities are taken first.
#ifndef BASE_TASK_SCHEDULER_H_
#define BASE_TASK_SCHEDULER_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/single_thread_task_runner.h"
#include "base/task_runner.h"
#include "base/task_traits.h"
#include "base/time.h"

namespace base {

enum class SingleThreadTaskRunnerThreadMode {
  // All such runners share one thread.
  SHARED,
  // Each runner gets its own thread, which lives as long as the process.
  DEDICATED,
};

class TaskScheduler {
 public:
  // Creates and starts the pool on the first call.
  static TaskScheduler* GetInstance();

  virtual bool PostDelayedTaskWithTraits(const Location& from_here,
                                         const TaskTraits& traits,
                                         OnceClosure task,
                                         TimeDelta delay) = 0;
  // Tasks of this runner may run in parallel.
  virtual scoped_refptr<TaskRunner> CreateTaskRunnerWithTraits(
      const TaskTraits& traits) = 0;
  // Tasks of this runner run one at a time, in order, on any worker.
  virtual scoped_refptr<SequencedTaskRunner>
  CreateSequencedTaskRunnerWithTraits(const TaskTraits& traits) = 0;
  virtual scoped_refptr<SingleThreadTaskRunner>
  CreateSingleThreadTaskRunnerWithTraits(
      const TaskTraits& traits,
      SingleThreadTaskRunnerThreadMode thread_mode) = 0;

  // Blocks until no task that is due is queued or running in the pool.
  virtual void FlushForTesting() = 0;
  virtual int GetMaxConcurrentTasks() const = 0;

 protected:
  virtual ~TaskScheduler() = default;
};

}  // namespace base

#endif  // BASE_TASK_SCHEDULER_H_
