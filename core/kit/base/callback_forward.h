// Forward declarations of the callback types, for headers that only pass
// callbacks around.
#ifndef BASE_CALLBACK_FORWARD_H_
#define BASE_CALLBACK_FORWARD_H_

namespace base {

template <typename Signature>
class OnceCallback;

template <typename Signature>
class RepeatingCallback;

// The older spelling: a Callback may run any number of times.
template <typename Signature>
using Callback = RepeatingCallback<Signature>;

using OnceClosure = OnceCallback<void()>;
using RepeatingClosure = RepeatingCallback<void()>;
using Closure = RepeatingClosure;

}  // namespace base

#endif  // BASE_CALLBACK_FORWARD_H_
