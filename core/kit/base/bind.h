// BindOnce / BindRepeating: make a callback from a functor (function, method,
// lambda or another callback) and the values of its leading parameters.
//
//   base::BindOnce(&Foo::Bar, weak_factory_.GetWeakPtr(), 5)   // dropped once
//                                                              // the Foo is
//                                                              gone
//   base::BindOnce(&Consume, std::move(unique))                // move-only
//   value base::BindRepeating(&Foo::Bar, base::Unretained(foo))      // caller
//   keeps foo
//                                                              // alive
//   base::BindRepeating(&Take, base::Passed(&unique))          // runs once
//   only
//
// Bound values are stored decayed (copied or moved in). A once callback moves
// them into the call; a repeating one passes them as lvalues.
#ifndef BASE_BIND_H_
#define BASE_BIND_H_

#include <memory>
#include <type_traits>
#include <utility>

#include "base/bind_internal.h"
#include "base/callback.h"

namespace base {

template <typename Functor, typename... Args>
using MakeUnboundRunType =
    typename internal::BindTypeHelper<Functor, Args...>::UnboundRunType;

template <typename Functor, typename... Args>
OnceCallback<MakeUnboundRunType<Functor, Args...>> BindOnce(Functor&& functor,
                                                            Args&&... args) {
  static_assert(!internal::IsOnceCallback<std::decay_t<Functor>>::value ||
                    (std::is_rvalue_reference_v<Functor&&> &&
                     !std::is_const_v<std::remove_reference_t<Functor>>),
                "BindOnce needs a OnceCallback as a non-const rvalue, i.e. "
                "base::BindOnce(std::move(callback), ...)");
  return OnceCallback<MakeUnboundRunType<Functor, Args...>>(
      internal::MakeBindState<true>(std::forward<Functor>(functor),
                                    std::forward<Args>(args)...));
}

template <typename Functor, typename... Args>
RepeatingCallback<MakeUnboundRunType<Functor, Args...>> BindRepeating(
    Functor&& functor,
    Args&&... args) {
  static_assert(!internal::IsOnceCallback<std::decay_t<Functor>>::value,
                "BindRepeating cannot bind a OnceCallback; use BindOnce");
  return RepeatingCallback<MakeUnboundRunType<Functor, Args...>>(
      internal::MakeBindState<false>(std::forward<Functor>(functor),
                                     std::forward<Args>(args)...));
}

// The older name: a repeating callback.
template <typename Functor, typename... Args>
RepeatingCallback<MakeUnboundRunType<Functor, Args...>> Bind(Functor&& functor,
                                                             Args&&... args) {
  return BindRepeating(std::forward<Functor>(functor),
                       std::forward<Args>(args)...);
}

// The callback holds a plain pointer; the caller guarantees the object
// outlives every run.
template <typename T>
internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}

// The callback owns the object and deletes it when the callback's state goes
// away (after the last copy is destroyed or the once callback has run).
template <typename T>
internal::OwnedWrapper<T> Owned(T* o) {
  return internal::OwnedWrapper<T>(o);
}
template <typename T>
internal::OwnedWrapper<T> Owned(std::unique_ptr<T>&& o) {
  return internal::OwnedWrapper<T>(std::move(o));
}

// The callback keeps a reference and passes the raw pointer to the functor.
template <typename T>
internal::RetainedRefWrapper<T> RetainedRef(T* o) {
  return internal::RetainedRefWrapper<T>(o);
}
template <typename T>
internal::RetainedRefWrapper<T> RetainedRef(scoped_refptr<T> o) {
  return internal::RetainedRefWrapper<T>(std::move(o));
}

// Moves a move-only value into the call of a repeating callback; running it a
// second time is a CHECK failure. Passed(&x) moves from x when binding.
template <typename T,
          std::enable_if_t<!std::is_lvalue_reference_v<T>>* = nullptr>
internal::PassedWrapper<T> Passed(T&& scoper) {
  return internal::PassedWrapper<T>(std::move(scoper));
}
template <typename T>
internal::PassedWrapper<T> Passed(T* scoper) {
  return internal::PassedWrapper<T>(std::move(*scoper));
}

// Drops the functor's return value, e.g. to bind a bool-returning method to
// a WeakPtr or to post it as a closure.
template <typename T>
internal::IgnoreResultHelper<std::decay_t<T>> IgnoreResult(T&& data) {
  return internal::IgnoreResultHelper<std::decay_t<T>>(std::forward<T>(data));
}

}  // namespace base

#endif  // BASE_BIND_H_
