// PostTaskAndReplyWithResult: run a task that returns a value on one runner
// and hand the value to a reply on the calling sequence.
#ifndef BASE_TASK_RUNNER_UTIL_H_
#define BASE_TASK_RUNNER_UTIL_H_

#include <memory>
#include <optional>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/task_runner.h"

namespace base {

template <typename TaskReturnType, typename ReplyArgType>
bool PostTaskAndReplyWithResult(TaskRunner* task_runner,
                                const Location& from_here,
                                OnceCallback<TaskReturnType()> task,
                                OnceCallback<void(ReplyArgType)> reply) {
  // Owned by the reply; the task writes it before the reply is posted.
  auto* result = new std::optional<TaskReturnType>();
  return task_runner->PostTaskAndReply(
      from_here,
      BindOnce(
          [](OnceCallback<TaskReturnType()> task,
             std::optional<TaskReturnType>* result) {
            result->emplace(std::move(task).Run());
          },
          std::move(task), Unretained(result)),
      BindOnce(
          [](OnceCallback<void(ReplyArgType)> reply,
             std::optional<TaskReturnType>* result) {
            std::move(reply).Run(std::move(**result));
          },
          std::move(reply), Owned(result)));
}

}  // namespace base

#endif  // BASE_TASK_RUNNER_UTIL_H_
