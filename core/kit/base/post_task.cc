#include "base/post_task.h"

#include <utility>

namespace base {

bool PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTaskWithTraits(from_here, TaskTraits(), std::move(task),
                                   TimeDelta());
}

bool PostDelayedTask(const Location& from_here,
                     OnceClosure task,
                     TimeDelta delay) {
  return PostDelayedTaskWithTraits(from_here, TaskTraits(), std::move(task),
                                   delay);
}

bool PostTaskWithTraits(const Location& from_here,
                        const TaskTraits& traits,
                        OnceClosure task) {
  return PostDelayedTaskWithTraits(from_here, traits, std::move(task),
                                   TimeDelta());
}

bool PostDelayedTaskWithTraits(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               TimeDelta delay) {
  return TaskScheduler::GetInstance()->PostDelayedTaskWithTraits(
      from_here, traits, std::move(task), delay);
}

bool PostTaskAndReply(const Location& from_here,
                      OnceClosure task,
                      OnceClosure reply) {
  return PostTaskWithTraitsAndReply(from_here, TaskTraits(), std::move(task),
                                    std::move(reply));
}

bool PostTaskWithTraitsAndReply(const Location& from_here,
                                const TaskTraits& traits,
                                OnceClosure task,
                                OnceClosure reply) {
  return CreateTaskRunnerWithTraits(traits)->PostTaskAndReply(
      from_here, std::move(task), std::move(reply));
}

scoped_refptr<TaskRunner> CreateTaskRunnerWithTraits(const TaskTraits& traits) {
  return TaskScheduler::GetInstance()->CreateTaskRunnerWithTraits(traits);
}

scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunnerWithTraits(
    const TaskTraits& traits) {
  return TaskScheduler::GetInstance()->CreateSequencedTaskRunnerWithTraits(
      traits);
}

scoped_refptr<SingleThreadTaskRunner> CreateSingleThreadTaskRunnerWithTraits(
    const TaskTraits& traits,
    SingleThreadTaskRunnerThreadMode thread_mode) {
  return TaskScheduler::GetInstance()->CreateSingleThreadTaskRunnerWithTraits(
      traits, thread_mode);
}

}  // namespace base
