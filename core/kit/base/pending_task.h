// A task waiting in a message loop's queue, with where it was posted from
// and, for a delayed task, when it may run.
#ifndef BASE_PENDING_TASK_H_
#define BASE_PENDING_TASK_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/time.h"

namespace base {

enum class Nestable {
  kNonNestable,
  kNestable,
};

struct PendingTask {
  PendingTask(const Location& posted_from,
              OnceClosure task,
              TimeTicks delayed_run_time = TimeTicks(),
              Nestable nestable = Nestable::kNestable);
  PendingTask(PendingTask&& other);
  PendingTask& operator=(PendingTask&& other);
  ~PendingTask();

  // Orders delayed tasks: true when this one runs after `other` (later run
  // time, or the same time and posted later), so a max-heap puts the next
  // task to run on top.
  bool operator<(const PendingTask& other) const;

  OnceClosure task;
  Location posted_from;
  // Null for a task that may run at once.
  TimeTicks delayed_run_time;
  // Post order within one loop; breaks ties between equal run times.
  int sequence_num = 0;
  Nestable nestable;
};

}  // namespace base

#endif  // BASE_PENDING_TASK_H_
