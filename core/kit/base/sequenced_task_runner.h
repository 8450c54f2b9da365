// SequencedTaskRunner: runs its tasks one at a time, in posting order (a
// delayed task in order of run time, then posting order).
#ifndef BASE_SEQUENCED_TASK_RUNNER_H_
#define BASE_SEQUENCED_TASK_RUNNER_H_

#include <memory>

#include "base/task_runner.h"

namespace base {

class SequencedTaskRunner : public TaskRunner {
 public:
  // A non-nestable task never runs inside a nested run loop; it waits until
  // the loop is back at the outermost level.
  bool PostNonNestableTask(const Location& from_here, OnceClosure task);
  virtual bool PostNonNestableDelayedTask(const Location& from_here,
                                          OnceClosure task,
                                          TimeDelta delay) = 0;

  // Deletes (or releases) `object` in a task on this sequence. When the task
  // cannot be posted the object is leaked rather than destroyed on the wrong
  // thread; false is returned.
  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    return DeleteOrReleaseSoonInternal(
        from_here, [](const void* p) { delete static_cast<const T*>(p); },
        object);
  }
  template <class T>
  bool DeleteSoon(const Location& from_here, std::unique_ptr<T> object) {
    return DeleteSoon(from_here, object.release());
  }
  template <class T>
  bool ReleaseSoon(const Location& from_here, const T* object) {
    return DeleteOrReleaseSoonInternal(
        from_here, [](const void* p) { static_cast<const T*>(p)->Release(); },
        object);
  }

 protected:
  ~SequencedTaskRunner() override = default;

 private:
  bool DeleteOrReleaseSoonInternal(const Location& from_here,
                                   void (*deleter)(const void*),
                                   const void* object);
};

}  // namespace base

#endif  // BASE_SEQUENCED_TASK_RUNNER_H_
