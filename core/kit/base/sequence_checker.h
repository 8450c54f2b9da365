// Checks that the methods of a class that is not thread-safe are called on
// one sequence: the pool sequence whose task is running, or else the thread.
//
// A class that lives on one sequence declares a checker member and asserts
// it in each method:
//
//   class Store {
//    public:
//     void Add(int x) {
//       DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
//       ...
//     }
//    private:
//     SEQUENCE_CHECKER(sequence_checker_);
//   };
//
// The checker binds to the sequence it is made on; DETACH_FROM_SEQUENCE lets
// an object made elsewhere bind to the sequence of its next checked call.
// In builds without DCHECKs the macros compile to nothing and the class
// carries no member; base::SequenceChecker then always answers true.
#ifndef BASE_SEQUENCE_CHECKER_H_
#define BASE_SEQUENCE_CHECKER_H_

#include "base/lock.h"
#include "base/logging.h"
#include "base/platform_thread.h"

namespace base {

// Always checks, whatever the build; use SequenceChecker or the macros.
class SequenceCheckerImpl {
 public:
  SequenceCheckerImpl();
  SequenceCheckerImpl(const SequenceCheckerImpl&) = delete;
  SequenceCheckerImpl& operator=(const SequenceCheckerImpl&) = delete;
  ~SequenceCheckerImpl();

  // True when called on the bound sequence; a detached checker binds to the
  // caller's sequence and answers true.
  bool CalledOnValidSequence() const;

  // Unbinds; the next CalledOnValidSequence binds again.
  void DetachFromSequence();

 private:
  // A pool sequence is named by its task runner, anything else by its
  // thread.
  struct Key {
    const void* sequence = nullptr;
    PlatformThreadId thread = kInvalidThreadId;
    bool operator==(const Key& other) const {
      return sequence == other.sequence && thread == other.thread;
    }
  };
  static Key CurrentKey();

  mutable Lock lock_;
  mutable bool bound_ = false;
  mutable Key key_;
};

class SequenceCheckerDoNothing {
 public:
  SequenceCheckerDoNothing() = default;
  SequenceCheckerDoNothing(const SequenceCheckerDoNothing&) = delete;
  SequenceCheckerDoNothing& operator=(const SequenceCheckerDoNothing&) = delete;
  ~SequenceCheckerDoNothing() = default;

  bool CalledOnValidSequence() const { return true; }
  void DetachFromSequence() {}
};

#if DCHECK_IS_ON()
using SequenceChecker = SequenceCheckerImpl;
#else
using SequenceChecker = SequenceCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define SEQUENCE_CHECKER(name) ::base::SequenceChecker name
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name) \
  DCHECK((name).CalledOnValidSequence())
#define DETACH_FROM_SEQUENCE(name) (name).DetachFromSequence()
#else
#define SEQUENCE_CHECKER(name) static_assert(true, "")
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name) \
  LAZY_STREAM(::logging::NullStream(), false)
#define DETACH_FROM_SEQUENCE(name) ((void)0)
#endif

#endif  // BASE_SEQUENCE_CHECKER_H_
