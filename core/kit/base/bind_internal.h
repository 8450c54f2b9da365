// The machinery behind BindOnce / BindRepeating: what a functor looks like,
// how bound arguments are stored and unwrapped, and the concrete BindState.
#ifndef BASE_BIND_INTERNAL_H_
#define BASE_BIND_INTERNAL_H_

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/callback.h"
#include "base/logging.h"
#include "base/ref_counted.h"
#include "base/weak_ptr.h"

namespace base {
namespace internal {

// ---- Argument wrappers (made by Unretained, Owned, ...) -------------------

template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

// Being a class and not a T*, the wrapper passes the HasRawRefCountedArg() check that would reject
// the bare pointer.
template <typename T>
class RetainedRefWrapper {
 public:
  explicit RetainedRefWrapper(T* o) : ptr_(o) {}
  explicit RetainedRefWrapper(scoped_refptr<T> o) : ptr_(std::move(o)) {}
  T* get() const { return ptr_.get(); }

 private:
  scoped_refptr<T> ptr_;
};

// Move-only because of the unique_ptr. get() does not release, so a repeating callback passes the
// same object on each run and it is deleted together with the wrapper.
template <typename T>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  explicit OwnedWrapper(std::unique_ptr<T> o) : ptr_(std::move(o)) {}
  T* get() const { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

// Hands its value over on the first run; a second run is a CHECK failure.
template <typename T>
class PassedWrapper {
 public:
  explicit PassedWrapper(T&& scoper) : scoper_(std::move(scoper)) {}
  // Declaring the move constructor also removes copying. The source is marked as spent, so of all
  // the wrappers a value passes through on its way into the bound tuple, only the last can still
  // give it out.
  PassedWrapper(PassedWrapper&& other)
      : is_valid_(std::exchange(other.is_valid_, false)),
        scoper_(std::move(other.scoper_)) {}

  // Const because BindUnwrapTraits takes the wrapper by const reference; that is why both members
  // are mutable.
  T Take() const {
    CHECK(is_valid_) << "a Passed() argument was already handed over";
    is_valid_ = false;
    return std::move(scoper_);
  }

 private:
  mutable bool is_valid_ = true;
  mutable T scoper_;
};

template <typename T>
struct IgnoreResultHelper {
  explicit IgnoreResultHelper(T functor) : functor_(std::move(functor)) {}
  // Lets the null check in MakeBindState look through IgnoreResult() at the wrapped functor. It is
  // instantiated only when used, so a wrapped lambda, which cannot be tested, still compiles.
  explicit operator bool() const { return !!functor_; }

  T functor_;
};

// ---- Unwrapping a stored bound argument for the call -----------------------

template <typename T>
struct BindUnwrapTraits {
  // A once state passes an rvalue, so U is the plain type and the value can be moved into the
  // parameter. A repeating state passes an lvalue, so U is a reference and the stored value stays
  // for the next run.
  template <typename U>
  static U&& Unwrap(U&& o) {
    return std::forward<U>(o);
  }
};

template <typename T>
struct BindUnwrapTraits<UnretainedWrapper<T>> {
  static T* Unwrap(const UnretainedWrapper<T>& o) { return o.get(); }
};

template <typename T>
struct BindUnwrapTraits<RetainedRefWrapper<T>> {
  static T* Unwrap(const RetainedRefWrapper<T>& o) { return o.get(); }
};

template <typename T>
struct BindUnwrapTraits<OwnedWrapper<T>> {
  static T* Unwrap(const OwnedWrapper<T>& o) { return o.get(); }
};

template <typename T>
struct BindUnwrapTraits<PassedWrapper<T>> {
  // Returns by value: the content leaves the wrapper here, even in a repeating state.
  static T Unwrap(const PassedWrapper<T>& o) { return o.Take(); }
};

// ---- Type helpers ----------------------------------------------------------

template <typename T>
concept IsRefCountedType = requires(T* p) {
  p->AddRef();
  p->Release();
};

template <typename T>
struct IsWeakPtr : std::false_type {};
template <typename T>
struct IsWeakPtr<WeakPtr<T>> : std::true_type {};

template <typename T>
struct IsOnceCallback : std::false_type {};
template <typename Sig>
struct IsOnceCallback<OnceCallback<Sig>> : std::true_type {};

template <typename T>
struct IsRawPointerToRefCounted : std::false_type {};
// The cv-qualifier is stripped first so that a const T* is recognised as well.
template <typename T>
struct IsRawPointerToRefCounted<T*>
    : std::bool_constant<IsRefCountedType<std::remove_cv_t<T>>> {};

// Drops the first N parameters of a function type.
template <size_t N, typename Sig>
struct DropParams;
template <typename R, typename... Args>
struct DropParams<0, R(Args...)> {
  using Type = R(Args...);
};
// Peels one parameter per step: DropParams<1, void(Foo*, int)> goes to DropParams<0, void(int)>,
// whose Type is void(int).
template <size_t N, typename R, typename A0, typename... Args>
requires(N > 0) struct DropParams<N, R(A0, Args...)>
    : DropParams<N - 1, R(Args...)> {
};

template <typename Sig>
struct ArityOf;
template <typename R, typename... Args>
struct ArityOf<R(Args...)> : std::integral_constant<size_t, sizeof...(Args)> {};

template <typename Sig>
struct ReturnOf;
template <typename R, typename... Args>
struct ReturnOf<R(Args...)> {
  using Type = R;
};

// ---- What can be bound -----------------------------------------------------

template <typename Functor>
struct FunctorTraits;

// Function objects, including lambdas (with or without captures), through
// their (single, non-template) operator().
template <typename Method>
struct CallOperatorTraits;

// Qualifiers are part of a member pointer's type, so each combination needs its own
// specialization; all of them yield the bare R(Args...).
#define BASE_BIND_CALL_OPERATOR(quals)                 \
  template <typename R, typename C, typename... Args>  \
  struct CallOperatorTraits<R (C::*)(Args...) quals> { \
    using RunType = R(Args...);                        \
  };
BASE_BIND_CALL_OPERATOR()
BASE_BIND_CALL_OPERATOR(const)
BASE_BIND_CALL_OPERATOR(noexcept)
BASE_BIND_CALL_OPERATOR(const noexcept)
BASE_BIND_CALL_OPERATOR(&)
BASE_BIND_CALL_OPERATOR(const&)
#undef BASE_BIND_CALL_OPERATOR

template <typename Functor>
requires requires {
  &Functor::operator();
}
// Chosen only if &Functor::operator() names a single function. An overloaded or generic call
// operator does not, and binding one stops at the undefined primary template.
struct FunctorTraits<Functor> {
  using RunType =
      typename CallOperatorTraits<decltype(&Functor::operator())>::RunType;
  static constexpr bool is_method = false;
  // A lambda with captures cannot be tested for null, so MakeBindState skips its check for
  // function objects.
  static constexpr bool is_nullable = false;

  // Takes the stored functor by non-const reference, so a mutable lambda can be bound and keeps
  // its changed captures between runs of a repeating callback.
  template <typename F, typename... RunArgs>
  static decltype(auto) Invoke(F& functor, RunArgs&&... args) {
    return functor(std::forward<RunArgs>(args)...);
  }
  static bool IsCancelled(const Functor&) { return false; }
};

// Shared by the two specializations below; noexcept is part of the function type, so each spelling
// has to be matched separately.
template <typename R, typename... Args>
struct FunctionPointerTraits {
  using RunType = R(Args...);
  static constexpr bool is_method = false;
  static constexpr bool is_nullable = true;

  template <typename F, typename... RunArgs>
  static R Invoke(F function, RunArgs&&... args) {
    return function(std::forward<RunArgs>(args)...);
  }
  template <typename F>
  static bool IsCancelled(const F&) {
    return false;
  }
};

template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...)> : FunctionPointerTraits<R, Args...> {};
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...) noexcept>
    : FunctionPointerTraits<R, Args...> {};

// Methods take their receiver as the first parameter: a raw pointer (from
// Unretained, Owned or RetainedRef, or unbound), a scoped_refptr or a WeakPtr.
template <typename R, typename Receiver, typename... Args>
struct MethodTraits {
  using RunType = R(Receiver*, Args...);
  static constexpr bool is_method = true;
  static constexpr bool is_nullable = true;

  // Dereferencing with * and then applying .* works alike for raw pointers, scoped_refptr and
  // WeakPtr. A WeakPtr receiver was already tested in BindState::RunImpl.
  template <typename Method, typename ReceiverPtr, typename... RunArgs>
  static R Invoke(Method method, ReceiverPtr&& receiver, RunArgs&&... args) {
    return ((*receiver).*method)(std::forward<RunArgs>(args)...);
  }
  // A method pointer itself is never cancelled; for a WeakPtr receiver BindState::IsCancelled()
  // answers without calling this.
  template <typename F>
  static bool IsCancelled(const F&) {
    return false;
  }
};

// `cv` is also put on the class, so a const method gets a const C* receiver in its RunType.
#define BASE_BIND_METHOD(cv, quals)                   \
  template <typename R, typename C, typename... Args> \
  struct FunctorTraits<R (C::*)(Args...) cv quals>    \
      : MethodTraits<R, cv C, Args...> {};
BASE_BIND_METHOD(, )
BASE_BIND_METHOD(const, )
BASE_BIND_METHOD(, noexcept)
BASE_BIND_METHOD(const, noexcept)
#undef BASE_BIND_METHOD

// Binding arguments to an existing callback.
template <typename R, typename... Args>
struct FunctorTraits<OnceCallback<R(Args...)>> {
  using RunType = R(Args...);
  static constexpr bool is_method = false;
  static constexpr bool is_nullable = true;

  // Running moves the inner callback out and leaves it null, which fits only a state that runs
  // once; BindRepeating refuses a OnceCallback at compile time.
  template <typename... RunArgs>
  static R Invoke(OnceCallback<R(Args...)>& callback, RunArgs&&... args) {
    return std::move(callback).Run(std::forward<RunArgs>(args)...);
  }
  // Passes the question inward: binding more arguments to a callback whose WeakPtr receiver is
  // gone gives a callback that also reports itself cancelled.
  static bool IsCancelled(const OnceCallback<R(Args...)>& callback) {
    return callback.IsCancelled();
  }
};

template <typename R, typename... Args>
struct FunctorTraits<RepeatingCallback<R(Args...)>> {
  using RunType = R(Args...);
  static constexpr bool is_method = false;
  static constexpr bool is_nullable = true;

  template <typename... RunArgs>
  static R Invoke(const RepeatingCallback<R(Args...)>& callback,
                  RunArgs&&... args) {
    return callback.Run(std::forward<RunArgs>(args)...);
  }
  static bool IsCancelled(const RepeatingCallback<R(Args...)>& callback) {
    return callback.IsCancelled();
  }
};

template <typename T>
struct IgnoreResultRunType;
template <typename R, typename... Args>
struct IgnoreResultRunType<R(Args...)> {
  using Type = void(Args...);
};

// Takes is_method from the wrapped functor, so a method inside IgnoreResult() gets the same
// receiver storage and WeakPtr handling as a bare one. Its RunType returns void, which is what
// satisfies the WeakPtr rule in BindTypeHelper.
template <typename T>
struct FunctorTraits<IgnoreResultHelper<T>> {
  using Inner = FunctorTraits<T>;
  using RunType = typename IgnoreResultRunType<typename Inner::RunType>::Type;
  static constexpr bool is_method = Inner::is_method;
  static constexpr bool is_nullable = Inner::is_nullable;

  template <typename... RunArgs>
  static void Invoke(IgnoreResultHelper<T>& helper, RunArgs&&... args) {
    Inner::Invoke(helper.functor_, std::forward<RunArgs>(args)...);
  }
  static bool IsCancelled(const IgnoreResultHelper<T>& helper) {
    return Inner::IsCancelled(helper.functor_);
  }
};

// ---- Storage of bound arguments --------------------------------------------

// A raw-pointer receiver of a reference-counted class is kept alive by the
// callback; any other raw-pointer receiver has to say so with Unretained().
template <typename Receiver>
struct ReceiverStorage {
  using Type = Receiver;
};
// Applies to the receiver only. Unretained() and the other wrappers are not pointers, so they take
// the primary template and are stored as they are.
template <typename T>
struct ReceiverStorage<T*> {
  static_assert(IsRefCountedType<std::remove_cv_t<T>>,
                "Receivers may not be raw pointers. If using a raw pointer "
                "here is safe and has no lifetime concerns, use "
                "base::Unretained() and document why it's safe.");
  using Type = scoped_refptr<T>;
};

template <bool is_method, typename... Bound>
struct BoundStorage {
  using Type = std::tuple<std::decay_t<Bound>...>;
};
// With a reference-counted Foo, binding &Foo::Bar to a Foo* and 5 stores a tuple of
// scoped_refptr<Foo> and int.
template <typename Receiver, typename... Rest>
struct BoundStorage<true, Receiver, Rest...> {
  using Type =
      std::tuple<typename ReceiverStorage<std::decay_t<Receiver>>::Type,
                 std::decay_t<Rest>...>;
};

// Stays false for a non-method functor and for a method with nothing bound: a WeakPtr passed as an
// ordinary argument does not make the call droppable.
template <bool is_method, typename... Bound>
struct FirstIsWeakPtr : std::false_type {};
template <typename Receiver, typename... Rest>
struct FirstIsWeakPtr<true, Receiver, Rest...>
    : IsWeakPtr<std::decay_t<Receiver>> {};

// ---- The state -------------------------------------------------------------

template <bool kOnce,
          bool kWeakCall,
          typename Functor,
          typename UnboundRunType,
          typename BoundTuple>
class BindState;

// Holds the functor and its leading arguments; Unbound is what the caller still supplies. For void
// Foo::Bar(int, bool) bound to a WeakPtr and 5, Unbound is bool, and Run(true) calls Bar(5, true)
// on the Foo if it is still there.
template <bool kOnce,
          bool kWeakCall,
          typename Functor,
          typename R,
          typename... Unbound,
          typename... Bound>
class BindState<kOnce, kWeakCall, Functor, R(Unbound...), std::tuple<Bound...>>
    final : public BindStateFor<R, Unbound...> {
 public:
  using Traits = FunctorTraits<Functor>;

  template <typename F, typename... Args>
  explicit BindState(F&& functor, Args&&... args)
      : functor_(std::forward<F>(functor)),
        bound_(std::forward<Args>(args)...) {}

  R Run(Unbound&&... unbound) override {
    return RunImpl(std::index_sequence_for<Bound...>(),
                   std::forward<Unbound>(unbound)...);
  }

  // Lets a holder of the callback learn that running it would do nothing, without running it.
  bool IsCancelled() const override {
    if constexpr (kWeakCall)
      return !std::get<0>(bound_);
    else
      return Traits::IsCancelled(functor_);
  }

 private:
  // Private, so the state cannot live on the stack or be deleted directly; it goes away through
  // its virtual base destructor when the last reference is released.
  ~BindState() override = default;

  template <size_t... I>
  R RunImpl(std::index_sequence<I...>, Unbound&&... unbound) {
    // Decided at compile time because the bare return below is valid only for a void R, which
    // BindTypeHelper guarantees for weak calls.
    if constexpr (kWeakCall) {
      // A call on a receiver that is gone is dropped.
      if (!std::get<0>(bound_))
        return;
    }
    // Each index unwraps its own tuple element, so the unspecified evaluation order of the
    // arguments does no harm. Pointers from Owned or RetainedRef stay valid during the call, as
    // the wrappers remain in bound_.
    return Traits::Invoke(functor_, UnwrapBound<I>()...,
                          std::forward<Unbound>(unbound)...);
  }

  // A once-state hands its bound values over to the call; a repeating one
  // lends them.
  template <size_t I>
  decltype(auto) UnwrapBound() {
    using Stored = std::tuple_element_t<I, std::tuple<Bound...>>;
    if constexpr (kOnce)
      return BindUnwrapTraits<Stored>::Unwrap(std::move(std::get<I>(bound_)));
    else
      return BindUnwrapTraits<Stored>::Unwrap(std::get<I>(bound_));
  }

  Functor functor_;
  // For a bound method, element 0 is the receiver; the weak checks rely on that position.
  std::tuple<Bound...> bound_;
};

// Works out, purely from types, everything MakeBindState needs: the signature left for the caller,
// how arguments are stored and whether the call may be dropped.
template <typename Functor, typename... BoundArgs>
struct BindTypeHelper {
  using F = std::decay_t<Functor>;
  using Traits = FunctorTraits<F>;
  using RunType = typename Traits::RunType;
  // A method's receiver counts as a parameter here, so void Foo::Bar(int) accepts at most two
  // bound values.
  static_assert(sizeof...(BoundArgs) <= ArityOf<RunType>::value,
                "Too many arguments bound for the functor");
  using UnboundRunType =
      typename DropParams<sizeof...(BoundArgs), RunType>::Type;
  static constexpr bool kWeakCall =
      FirstIsWeakPtr<Traits::is_method, BoundArgs...>::value;
  // A dropped call has no value to return. IgnoreResult() makes a method with a result acceptable.
  static_assert(!kWeakCall || std::is_void_v<typename ReturnOf<RunType>::Type>,
                "Methods bound to a WeakPtr must return void (the call may "
                "be dropped)");
  using Storage = typename BoundStorage<Traits::is_method, BoundArgs...>::Type;

  template <bool kOnce>
  using State = BindState<kOnce, kWeakCall, F, UnboundRunType, Storage>;
};

// Raw pointers to reference-counted objects as bound (non-receiver) arguments
// would not keep the object alive.
template <bool is_method, typename... BoundArgs>
constexpr bool HasRawRefCountedArg() {
  // The leading false keeps the array non-empty when nothing is bound, and shifts bound argument k
  // to index k + 1.
  constexpr bool raw[] = {
      false, IsRawPointerToRefCounted<std::decay_t<BoundArgs>>::value...};
  // Index 1 is the receiver of a method and is skipped, since ReceiverStorage already turns it
  // into a scoped_refptr. For a method with a raw receiver and a raw Foo*, the array is {false,
  // true, true} and the scan starts at the second true.
  for (size_t i = is_method ? 2 : 1; i < sizeof(raw) / sizeof(raw[0]); ++i) {
    if (raw[i])
      return true;
  }
  return false;
}

// Last step of BindOnce and BindRepeating: runs the compile-time checks, then creates the state,
// which the returned scoped_refptr hands to the callback object.
template <bool kOnce, typename Functor, typename... BoundArgs>
auto MakeBindState(Functor&& functor, BoundArgs&&... args) {
  using Helper = BindTypeHelper<Functor, BoundArgs...>;
  using State = typename Helper::template State<kOnce>;
  static_assert(
      !HasRawRefCountedArg<Helper::Traits::is_method, BoundArgs...>(),
      "A bound argument is a raw pointer to a reference-counted type; bind a "
      "scoped_refptr (or base::RetainedRef) instead");
  if constexpr (Helper::Traits::is_nullable)
    DCHECK(!!functor) << "binding a null functor";
  // The arguments are forwarded straight into the tuple, so move-only values are moved and never
  // copied on the way.
  return scoped_refptr<State>(new State(std::forward<Functor>(functor),
                                        std::forward<BoundArgs>(args)...));
}

}  // namespace internal
}  // namespace base

#endif  // BASE_BIND_INTERNAL_H_
