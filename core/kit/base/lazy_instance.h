// LazyInstance<T>: a T in static storage, built on first use and safe to
// reach from several threads at once. Declared with constant initialization
// so nothing runs before main():
//
//   base::LazyInstance<Registry>::Leaky g_registry = LAZY_INSTANCE_INITIALIZER;
//   g_registry.Get().Add(...);
//
// The default form destroys the object when the AtExitManager runs its
// callbacks (and may build it again afterwards); Leaky never destroys it.
#ifndef BASE_LAZY_INSTANCE_H_
#define BASE_LAZY_INSTANCE_H_

#include <atomic>
#include <cstdint>
#include <new>

#include "base/lazy_instance_helpers.h"

#define LAZY_INSTANCE_INITIALIZER \
  {}

namespace base {
namespace internal {

template <typename Type>
struct DestructorAtExitLazyInstanceTraits {
  static constexpr bool kRegisterOnExit = true;
  static Type* New(void* instance) { return ::new (instance) Type(); }
  static void Delete(Type* instance) { instance->~Type(); }
};

template <typename Type>
struct LeakyLazyInstanceTraits {
  static constexpr bool kRegisterOnExit = false;
  static Type* New(void* instance) { return ::new (instance) Type(); }
  static void Delete(Type*) {}
};

}  // namespace internal

// An aggregate without constructors or destructor, so that a static instance
// is constant-initialized and never destroyed by the C++ runtime.
template <typename Type,
          typename Traits = internal::DestructorAtExitLazyInstanceTraits<Type>>
class LazyInstance {
 public:
  using Leaky = LazyInstance<Type, internal::LeakyLazyInstanceTraits<Type>>;
  using DestructorAtExit =
      LazyInstance<Type, internal::DestructorAtExitLazyInstanceTraits<Type>>;

  Type& Get() { return *Pointer(); }

  Type* Pointer() {
    return internal::GetOrCreateLazyPointer<Type>(
        &private_instance_, [this] { return Traits::New(private_buf_); },
        Traits::kRegisterOnExit ? &LazyInstance::OnExit : nullptr, this);
  }

  bool IsCreated() const {
    return private_instance_.load(std::memory_order_acquire) != 0;
  }

  // Public only so that the class stays an aggregate; do not touch.
  std::atomic<uintptr_t> private_instance_;
  alignas(Type) char private_buf_[sizeof(Type)];

 private:
  static void OnExit(void* lazy_instance) {
    LazyInstance* self = static_cast<LazyInstance*>(lazy_instance);
    Traits::Delete(reinterpret_cast<Type*>(
        self->private_instance_.load(std::memory_order_acquire)));
    self->private_instance_.store(0, std::memory_order_release);
  }
};

}  // namespace base

#endif  // BASE_LAZY_INSTANCE_H_
