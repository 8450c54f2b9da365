// The type-erased state behind a callback: the functor and its bound
// arguments, shared by copies of a RepeatingCallback and owned alone by a
// OnceCallback. Only bind.h creates these.
#ifndef BASE_CALLBACK_INTERNAL_H_
#define BASE_CALLBACK_INTERNAL_H_

#include <atomic>
#include <utility>

#include "base/ref_counted.h"

namespace base {
namespace internal {

class BindStateBase {
 public:
  BindStateBase(const BindStateBase&) = delete;
  BindStateBase& operator=(const BindStateBase&) = delete;

  // Callbacks travel between threads, so the count is atomic.
  void AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const {
    if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }

  // True when running would do nothing (e.g. its WeakPtr receiver is gone).
  virtual bool IsCancelled() const { return false; }

 protected:
  BindStateBase() = default;
  virtual ~BindStateBase() = default;

 private:
  mutable std::atomic<int> ref_count_{0};
};

// The state as seen by a callback of signature R(Args...). Whether a run may
// consume the bound arguments was fixed when the state was made (BindOnce)
// or not (BindRepeating), so a OnceCallback made from a RepeatingCallback
// runs it without moving anything out of the shared state.
template <typename R, typename... Args>
class BindStateFor : public BindStateBase {
 public:
  virtual R Run(Args&&... args) = 0;
};

// Runs a state through a reference of its own, so that the state outlives
// the run even if the callback that held it is reset or destroyed meanwhile.
template <typename R, typename... Args>
R RunBindState(scoped_refptr<BindStateBase> state, Args&&... args) {
  return static_cast<BindStateFor<R, Args...>*>(state.get())
      ->Run(std::forward<Args>(args)...);
}

class CallbackBase {
 public:
  bool is_null() const { return !bind_state_; }
  explicit operator bool() const { return !is_null(); }

  // A null callback counts as cancelled.
  bool IsCancelled() const {
    return !bind_state_ || bind_state_->IsCancelled();
  }

  void Reset() { bind_state_ = nullptr; }

 protected:
  CallbackBase() = default;
  explicit CallbackBase(scoped_refptr<BindStateBase> state)
      : bind_state_(std::move(state)) {}

  // Equal when both are null or both share one state.
  bool EqualsInternal(const CallbackBase& other) const {
    return bind_state_ == other.bind_state_;
  }

  scoped_refptr<BindStateBase> bind_state_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_CALLBACK_INTERNAL_H_
