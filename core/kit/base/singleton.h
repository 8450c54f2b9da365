// Singleton<T>: one heap-allocated T per process, created on first get()
// (safely from several threads at once).
//
//   class Foo {
//    public:
//     static Foo* GetInstance() { return base::Singleton<Foo>::get(); }
//    private:
//     friend struct base::DefaultSingletonTraits<Foo>;
//     Foo();
//   };
//
// DefaultSingletonTraits destroy the object when the AtExitManager runs its
// callbacks; LeakySingletonTraits never destroy it.
#ifndef BASE_SINGLETON_H_
#define BASE_SINGLETON_H_

#include <atomic>
#include <cstdint>

#include "base/lazy_instance_helpers.h"

namespace base {

template <typename Type>
struct DefaultSingletonTraits {
  static Type* New() { return new Type(); }
  static void Delete(Type* x) { delete x; }
  static constexpr bool kRegisterAtExit = true;
};

template <typename Type>
struct LeakySingletonTraits : public DefaultSingletonTraits<Type> {
  static constexpr bool kRegisterAtExit = false;
};

// DifferentiatingType allows several singletons of one Type.
template <typename Type,
          typename Traits = DefaultSingletonTraits<Type>,
          typename DifferentiatingType = Type>
class Singleton {
 public:
  static Type* get() {
    return internal::GetOrCreateLazyPointer<Type>(
        &instance_, [] { return Traits::New(); },
        Traits::kRegisterAtExit ? &Singleton::OnExit : nullptr, nullptr);
  }

 private:
  static void OnExit(void*) {
    Traits::Delete(
        reinterpret_cast<Type*>(instance_.load(std::memory_order_acquire)));
    instance_.store(0, std::memory_order_release);
  }

  static inline std::atomic<uintptr_t> instance_{0};
};

}  // namespace base

#endif  // BASE_SINGLETON_H_
