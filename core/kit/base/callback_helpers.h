// Small callback utilities: DoNothing and ScopedClosureRunner.
#ifndef BASE_CALLBACK_HELPERS_H_
#define BASE_CALLBACK_HELPERS_H_

#include <utility>

#include "base/bind.h"
#include "base/callback.h"

namespace base {

// base::DoNothing() converts to a callback of any void signature that ignores
// its arguments: PostTask(FROM_HERE, base::DoNothing()).
class DoNothing {
 public:
  template <typename... Args>
  operator RepeatingCallback<void(Args...)>() const {
    return Repeatedly<Args...>();
  }
  template <typename... Args>
  operator OnceCallback<void(Args...)>() const {
    return Once<Args...>();
  }

  template <typename... Args>
  static RepeatingCallback<void(Args...)> Repeatedly() {
    return BindRepeating([](Args...) {});
  }
  template <typename... Args>
  static OnceCallback<void(Args...)> Once() {
    return BindOnce([](Args...) {});
  }
};

// Runs its closure when it goes out of scope, unless released first.
class ScopedClosureRunner {
 public:
  ScopedClosureRunner() = default;
  explicit ScopedClosureRunner(OnceClosure closure)
      : closure_(std::move(closure)) {}
  ScopedClosureRunner(ScopedClosureRunner&& other) = default;
  // Runs the closure held so far before taking over the other's.
  ScopedClosureRunner& operator=(ScopedClosureRunner&& other) {
    if (this != &other) {
      RunAndReset();
      closure_ = std::move(other.closure_);
    }
    return *this;
  }
  ~ScopedClosureRunner() { RunAndReset(); }

  explicit operator bool() const { return !!closure_; }

  void RunAndReset() {
    if (closure_)
      std::move(closure_).Run();
  }

  // Replaces the closure without running the old one.
  void ReplaceClosure(OnceClosure closure) { closure_ = std::move(closure); }

  // Hands the closure back without running it.
  [[nodiscard]] OnceClosure Release() { return std::move(closure_); }

 private:
  OnceClosure closure_;
};

}  // namespace base

#endif  // BASE_CALLBACK_HELPERS_H_
