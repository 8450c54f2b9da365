// base::Lock, a non-recursive mutex, with the scoped helpers AutoLock and
// AutoUnlock. AssertAcquired() checks (in DCHECK builds) that the calling
// thread holds the lock. All three are annotated for clang's thread-safety
// analysis (base/thread_annotations.h), so fields can name their lock.
#ifndef BASE_LOCK_H_
#define BASE_LOCK_H_

#include <atomic>
#include <mutex>

#include "base/logging.h"
#include "base/platform_thread.h"
#include "base/thread_annotations.h"

namespace base {

class ConditionVariable;

class LOCKABLE Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock() = default;

  void Acquire() EXCLUSIVE_LOCK_FUNCTION() {
    mutex_.lock();
    CheckUnheldAndMark();
  }
  void Release() UNLOCK_FUNCTION() {
    CheckHeldAndUnmark();
    mutex_.unlock();
  }
  // Takes the lock only when it is free; true when taken.
  bool Try() EXCLUSIVE_TRYLOCK_FUNCTION(true) {
    if (!mutex_.try_lock())
      return false;
    CheckUnheldAndMark();
    return true;
  }

  void AssertAcquired() const ASSERT_EXCLUSIVE_LOCK() {
    DCHECK_EQ(owner_.load(std::memory_order_relaxed),
              PlatformThread::CurrentId());
  }

 private:
  friend class ConditionVariable;

  void CheckUnheldAndMark() {
    owner_.store(PlatformThread::CurrentId(), std::memory_order_relaxed);
  }
  void CheckHeldAndUnmark() {
    AssertAcquired();
    owner_.store(kInvalidThreadId, std::memory_order_relaxed);
  }

  std::mutex mutex_;
  // The holder, for AssertAcquired; written only by the holder.
  std::atomic<PlatformThreadId> owner_{kInvalidThreadId};
};

// Holds the lock for its scope.
class SCOPED_LOCKABLE AutoLock {
 public:
  explicit AutoLock(Lock& lock) EXCLUSIVE_LOCK_FUNCTION(lock) : lock_(lock) {
    lock_.Acquire();
  }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;
  ~AutoLock() UNLOCK_FUNCTION() {
    lock_.AssertAcquired();
    lock_.Release();
  }

 private:
  Lock& lock_;
};

// Releases a held lock for its scope and takes it again at the end.
class SCOPED_LOCKABLE AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) UNLOCK_FUNCTION(lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;
  ~AutoUnlock() EXCLUSIVE_LOCK_FUNCTION() { lock_.Acquire(); }

 private:
  Lock& lock_;
};

}  // namespace base

#endif  // BASE_LOCK_H_
