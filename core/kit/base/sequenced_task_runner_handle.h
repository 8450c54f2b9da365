// The task runner of the sequence the calling code runs in: a pool sequence
// while one of its tasks runs, otherwise the thread's own runner.
#ifndef BASE_SEQUENCED_TASK_RUNNER_HANDLE_H_
#define BASE_SEQUENCED_TASK_RUNNER_HANDLE_H_

#include "base/ref_counted.h"
#include "base/sequenced_task_runner.h"

namespace base {

class SequencedTaskRunnerHandle {
 public:
  // Null when the calling code runs in no sequence (check IsSet() first).
  static scoped_refptr<SequencedTaskRunner> Get();
  static bool IsSet();

  explicit SequencedTaskRunnerHandle(
      scoped_refptr<SequencedTaskRunner> task_runner);
  SequencedTaskRunnerHandle(const SequencedTaskRunnerHandle&) = delete;
  SequencedTaskRunnerHandle& operator=(const SequencedTaskRunnerHandle&) =
      delete;
  ~SequencedTaskRunnerHandle();

 private:
  scoped_refptr<SequencedTaskRunner> task_runner_;
};

}  // namespace base

#endif  // BASE_SEQUENCED_TASK_RUNNER_HANDLE_H_
