// Posting to the process-wide worker pool (task_scheduler.h):
//   base::PostTaskWithTraits(FROM_HERE, {base::MayBlock()}, task);
// Tasks posted directly run in any order and in parallel; use a sequenced
// or single-thread runner for ordering.
#ifndef BASE_POST_TASK_H_
#define BASE_POST_TASK_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/single_thread_task_runner.h"
#include "base/task_runner.h"
#include "base/task_scheduler.h"
#include "base/task_traits.h"
#include "base/time.h"

namespace base {

bool PostTask(const Location& from_here, OnceClosure task);
bool PostDelayedTask(const Location& from_here,
                     OnceClosure task,
                     TimeDelta delay);
bool PostTaskWithTraits(const Location& from_here,
                        const TaskTraits& traits,
                        OnceClosure task);
bool PostDelayedTaskWithTraits(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               TimeDelta delay);
// The reply runs on the calling sequence after the task ran.
bool PostTaskAndReply(const Location& from_here,
                      OnceClosure task,
                      OnceClosure reply);
bool PostTaskWithTraitsAndReply(const Location& from_here,
                                const TaskTraits& traits,
                                OnceClosure task,
                                OnceClosure reply);

scoped_refptr<TaskRunner> CreateTaskRunnerWithTraits(const TaskTraits& traits);
scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunnerWithTraits(
    const TaskTraits& traits);
scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunnerWithTraits(
    const TaskTraits& traits,
    SingleThreadTaskRunnerThreadMode thread_mode =
        SingleThreadTaskRunnerThreadMode::SHARED);

}  // namespace base

#endif  // BASE_POST_TASK_H_
