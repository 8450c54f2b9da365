// CancelableCallback wraps a callback so that every copy handed out by
// callback() turns into a no-op once Cancel() (or Reset(), or destruction)
// has happened. Cancel and run on the same thread: cancelling does not wait
// for a run in progress on another thread.
//
//   CancelableClosure timeout(BindRepeating(&Conn::OnTimeout, Unretained(c)));
//   task_runner->PostDelayedTask(FROM_HERE, timeout.callback(), delay);
//   ...
//   timeout.Cancel();  // the posted task now does nothing.
#ifndef BASE_CANCELABLE_CALLBACK_H_
#define BASE_CANCELABLE_CALLBACK_H_

#include <type_traits>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/weak_ptr.h"

namespace base {
namespace internal {

template <typename CallbackType>
class CancelableCallbackImpl;

template <template <typename> class CallbackTemplate, typename... Args>
class CancelableCallbackImpl<CallbackTemplate<void(Args...)>> {
 public:
  using CallbackType = CallbackTemplate<void(Args...)>;
  static constexpr bool kIsOnce =
      std::is_same_v<CallbackType, OnceCallback<void(Args...)>>;

  CancelableCallbackImpl() = default;
  explicit CancelableCallbackImpl(CallbackType callback)
      : callback_(std::move(callback)) {
    DCHECK(!callback_.is_null());
  }
  CancelableCallbackImpl(const CancelableCallbackImpl&) = delete;
  CancelableCallbackImpl& operator=(const CancelableCallbackImpl&) = delete;
  ~CancelableCallbackImpl() = default;

  // Forwarders handed out so far do nothing from now on.
  void Cancel() {
    weak_factory_.InvalidateWeakPtrs();
    callback_.Reset();
  }

  // True when there is nothing to run: cancelled, never set, or (for the
  // once form) already run.
  bool IsCancelled() const { return callback_.is_null(); }

  // Cancels the forwarders of the old callback and wraps a new one.
  void Reset(CallbackType callback) {
    Cancel();
    callback_ = std::move(callback);
  }

  // A forwarder to the wrapped callback; null when there is none.
  CallbackType callback() const {
    if (callback_.is_null())
      return CallbackType();
    if constexpr (kIsOnce) {
      return BindOnce(&CancelableCallbackImpl::ForwardOnce,
                      weak_factory_.GetWeakPtr());
    } else {
      return BindRepeating(&CancelableCallbackImpl::ForwardRepeating,
                           weak_factory_.GetWeakPtr());
    }
  }

 private:
  void ForwardOnce(Args... args) {
    CallbackType callback = std::move(callback_);
    std::move(callback).Run(std::forward<Args>(args)...);
  }

  void ForwardRepeating(Args... args) {
    // A copy, so the callback may cancel or reset its wrapper while running.
    CallbackType callback = callback_;
    callback.Run(std::forward<Args>(args)...);
  }

  CallbackType callback_;
  WeakPtrFactory<CancelableCallbackImpl> weak_factory_{this};
};

}  // namespace internal

template <typename Signature>
using CancelableCallback =
    internal::CancelableCallbackImpl<RepeatingCallback<Signature>>;
template <typename Signature>
using CancelableOnceCallback =
    internal::CancelableCallbackImpl<OnceCallback<Signature>>;
template <typename Signature>
using CancelableRepeatingCallback = CancelableCallback<Signature>;

using CancelableClosure = CancelableCallback<void()>;
using CancelableOnceClosure = CancelableOnceCallback<void()>;
using CancelableRepeatingClosure = CancelableClosure;

}  // namespace base

#endif  // BASE_CANCELABLE_CALLBACK_H_
