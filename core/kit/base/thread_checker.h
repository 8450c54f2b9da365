// Checks that the methods of a class that must stay on one thread are called
// on that thread (a pool sequence moving between workers does not count as
// one thread; use SequenceChecker where a sequence is enough).
//
//   class Window {
//    public:
//     void Show() {
//       DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
//       ...
//     }
//    private:
//     THREAD_CHECKER(thread_checker_);
//   };
//
// The checker binds to the thread it is made on; DETACH_FROM_THREAD lets the
// next checked call bind it again. In builds without DCHECKs the macros
// compile to nothing and base::ThreadChecker always answers true.
#ifndef BASE_THREAD_CHECKER_H_
#define BASE_THREAD_CHECKER_H_

#include "base/lock.h"
#include "base/logging.h"
#include "base/platform_thread.h"

namespace base {

// Always checks, whatever the build; use ThreadChecker or the macros.
class ThreadCheckerImpl {
 public:
  ThreadCheckerImpl();
  ThreadCheckerImpl(const ThreadCheckerImpl&) = delete;
  ThreadCheckerImpl& operator=(const ThreadCheckerImpl&) = delete;
  ~ThreadCheckerImpl();

  // True when called on the bound thread; a detached checker binds to the
  // calling thread and answers true.
  bool CalledOnValidThread() const;

  // Unbinds; the next CalledOnValidThread binds again.
  void DetachFromThread();

 private:
  mutable Lock lock_;
  mutable PlatformThreadId thread_ = kInvalidThreadId;
};

class ThreadCheckerDoNothing {
 public:
  ThreadCheckerDoNothing() = default;
  ThreadCheckerDoNothing(const ThreadCheckerDoNothing&) = delete;
  ThreadCheckerDoNothing& operator=(const ThreadCheckerDoNothing&) = delete;
  ~ThreadCheckerDoNothing() = default;

  bool CalledOnValidThread() const { return true; }
  void DetachFromThread() {}
};

#if DCHECK_IS_ON()
using ThreadChecker = ThreadCheckerImpl;
#else
using ThreadChecker = ThreadCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define THREAD_CHECKER(name) ::base::ThreadChecker name
#define DCHECK_CALLED_ON_VALID_THREAD(name) DCHECK((name).CalledOnValidThread())
#define DETACH_FROM_THREAD(name) (name).DetachFromThread()
#else
#define THREAD_CHECKER(name) static_assert(true, "")
#define DCHECK_CALLED_ON_VALID_THREAD(name) \
  LAZY_STREAM(::logging::NullStream(), false)
#define DETACH_FROM_THREAD(name) ((void)0)
#endif

#endif  // BASE_THREAD_CHECKER_H_
