/*
 * Funnels undelayed non-nestable posts and deferred deletion or release into the one virtual
 * PostNonNestableDelayedTask that a concrete runner supplies.
 */
#include "base/sequenced_task_runner.h"

#include <utility>

#include "base/bind.h"

namespace base {

bool SequencedTaskRunner::PostNonNestableTask(const Location& from_here,
                                              OnceClosure task) {
  return PostNonNestableDelayedTask(from_here, std::move(task), TimeDelta());
}

bool SequencedTaskRunner::DeleteOrReleaseSoonInternal(
    const Location& from_here,
    void (*deleter)(const void*),
    const void* object) {
  if (!object)
    return false;
  // Non-nestable, so an outer task that spins a nested loop can still use the object.
  return PostNonNestableTask(from_here, BindOnce(deleter, object));
}

}  // namespace base
