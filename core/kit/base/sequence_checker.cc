#include "base/sequence_checker.h"

#include "base/sequenced_task_runner_handle.h"
#include "base/thread_task_runner_handle.h"

namespace base {

SequenceCheckerImpl::SequenceCheckerImpl() : bound_(true), key_(CurrentKey()) {}

SequenceCheckerImpl::~SequenceCheckerImpl() = default;

bool SequenceCheckerImpl::CalledOnValidSequence() const {
  const Key current = CurrentKey();
  AutoLock lock(lock_);
  if (!bound_) {
    bound_ = true;
    key_ = current;
    return true;
  }
  return key_ == current;
}

void SequenceCheckerImpl::DetachFromSequence() {
  AutoLock lock(lock_);
  bound_ = false;
}

// static
SequenceCheckerImpl::Key SequenceCheckerImpl::CurrentKey() {
  Key key;
  // A thread with its own loop is its own sequence. A pool worker has no
  // loop; while it runs a task of a pool sequence, that sequence's runner is
  // set, and the sequence may move between workers from task to task.
  if (!ThreadTaskRunnerHandle::IsSet() && SequencedTaskRunnerHandle::IsSet()) {
    key.sequence = SequencedTaskRunnerHandle::Get().get();
    return key;
  }
  key.thread = PlatformThread::CurrentId();
  return key;
}

}  // namespace base
