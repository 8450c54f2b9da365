// OnceCallback runs at most once (std::move(cb).Run(...)) and may own
// move-only bound arguments; RepeatingCallback is copyable (copies share one
// state) and runs any number of times. Both are made by BindOnce /
// BindRepeating (bind.h). Running a null callback is a CHECK failure.
#ifndef BASE_CALLBACK_H_
#define BASE_CALLBACK_H_

#include <cstddef>
#include <utility>

#include "base/callback_forward.h"
#include "base/callback_internal.h"
#include "base/logging.h"

namespace base {

template <typename R, typename... Args>
class OnceCallback<R(Args...)> : public internal::CallbackBase {
 public:
  using RunType = R(Args...);
  using PolymorphicState = internal::BindStateFor<R, Args...>;

  constexpr OnceCallback() = default;
  OnceCallback(std::nullptr_t) {}

  explicit OnceCallback(scoped_refptr<PolymorphicState> state)
      : internal::CallbackBase(std::move(state)) {}

  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;

  // A RepeatingCallback converts to a OnceCallback that shares its state.
  OnceCallback(RepeatingCallback<RunType> other);
  OnceCallback& operator=(RepeatingCallback<RunType> other);

  bool Equals(const OnceCallback& other) const { return EqualsInternal(other); }

  // Leaves the callback null; the state (and what it owns) goes away once
  // the run returns.
  R Run(Args... args) && {
    CHECK(bind_state_) << "Run() on a null OnceCallback";
    return internal::RunBindState<R, Args...>(std::move(bind_state_),
                                              std::forward<Args>(args)...);
  }

  // A OnceCallback is run as std::move(callback).Run(...).
  R Run(Args... args) const& = delete;

 private:
  template <typename Sig>
  friend class RepeatingCallback;
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> : public internal::CallbackBase {
 public:
  using RunType = R(Args...);
  using PolymorphicState = internal::BindStateFor<R, Args...>;

  constexpr RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) {}

  explicit RepeatingCallback(scoped_refptr<PolymorphicState> state)
      : internal::CallbackBase(std::move(state)) {}

  RepeatingCallback(const RepeatingCallback&) = default;
  RepeatingCallback& operator=(const RepeatingCallback&) = default;
  RepeatingCallback(RepeatingCallback&&) noexcept = default;
  RepeatingCallback& operator=(RepeatingCallback&&) noexcept = default;

  bool Equals(const RepeatingCallback& other) const {
    return EqualsInternal(other);
  }
  bool operator==(const RepeatingCallback& other) const {
    return EqualsInternal(other);
  }

  // The state stays alive for the whole run even if the callback itself is
  // reset or destroyed by what it runs.
  R Run(Args... args) const& {
    CHECK(bind_state_) << "Run() on a null RepeatingCallback";
    return internal::RunBindState<R, Args...>(bind_state_,
                                              std::forward<Args>(args)...);
  }

  // Runs and leaves this callback null.
  R Run(Args... args) && {
    CHECK(bind_state_) << "Run() on a null RepeatingCallback";
    return internal::RunBindState<R, Args...>(std::move(bind_state_),
                                              std::forward<Args>(args)...);
  }

 private:
  template <typename Sig>
  friend class OnceCallback;
};

template <typename R, typename... Args>
OnceCallback<R(Args...)>::OnceCallback(RepeatingCallback<RunType> other)
    : internal::CallbackBase(std::move(other.bind_state_)) {}

template <typename R, typename... Args>
OnceCallback<R(Args...)>& OnceCallback<R(Args...)>::operator=(
    RepeatingCallback<RunType> other) {
  bind_state_ = std::move(other.bind_state_);
  return *this;
}

}  // namespace base

#endif  // BASE_CALLBACK_H_
