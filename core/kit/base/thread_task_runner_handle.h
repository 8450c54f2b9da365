// The task runner of the calling thread's message loop (set for as long as
// the loop exists, and on threads that install a handle themselves).
#ifndef BASE_THREAD_TASK_RUNNER_HANDLE_H_
#define BASE_THREAD_TASK_RUNNER_HANDLE_H_

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace base {

class ThreadTaskRunnerHandle {
 public:
  // Null when the calling thread has none (check IsSet() first).
  static scoped_refptr<SingleThreadTaskRunner> Get();
  static bool IsSet();

  // Makes `task_runner` the calling thread's runner (and its sequence's)
  // for the handle's lifetime. One handle per thread at a time.
  explicit ThreadTaskRunnerHandle(
      scoped_refptr<SingleThreadTaskRunner> task_runner);
  ThreadTaskRunnerHandle(const ThreadTaskRunnerHandle&) = delete;
  ThreadTaskRunnerHandle& operator=(const ThreadTaskRunnerHandle&) = delete;
  ~ThreadTaskRunnerHandle();

 private:
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
};

}  // namespace base

#endif  // BASE_THREAD_TASK_RUNNER_HANDLE_H_
