/*
 * Stores the id of the constructing thread under lock_; after a detach the id is invalid, and the
 * next check stores its caller's id instead.
 */
#include "base/thread_checker.h"

namespace base {

ThreadCheckerImpl::ThreadCheckerImpl() : thread_(PlatformThread::CurrentId()) {}

ThreadCheckerImpl::~ThreadCheckerImpl() = default;

bool ThreadCheckerImpl::CalledOnValidThread() const {
  const PlatformThreadId current = PlatformThread::CurrentId();
  AutoLock lock(lock_);
  if (thread_ == kInvalidThreadId)
    thread_ = current;
  return thread_ == current;
}

void ThreadCheckerImpl::DetachFromThread() {
  AutoLock lock(lock_);
  thread_ = kInvalidThreadId;
}

}  // namespace base
