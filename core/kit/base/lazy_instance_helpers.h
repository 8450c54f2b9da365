// The create-once step shared by LazyInstance and Singleton: the first
// caller creates the object, concurrent first callers wait for it, and later
// callers only read an atomic.
#ifndef BASE_LAZY_INSTANCE_HELPERS_H_
#define BASE_LAZY_INSTANCE_HELPERS_H_

#include <atomic>
#include <cstdint>

namespace base {
namespace internal {

// The state word holds 0 (none), kLazyInstanceStateCreating, or the object's
// address.
constexpr uintptr_t kLazyInstanceStateCreating = 1;

// True when the caller must create the object and then call
// CompleteLazyInstance; false when it already exists (possibly after waiting
// for another thread to finish creating it).
bool NeedsLazyInstance(std::atomic<uintptr_t>* state);

// Publishes the new object and registers `destructor(destructor_arg)` with
// the AtExitManager when `destructor` is set.
void CompleteLazyInstance(std::atomic<uintptr_t>* state,
                          uintptr_t new_instance,
                          void (*destructor)(void*),
                          void* destructor_arg);

template <typename Type, typename CreatorFunc>
Type* GetOrCreateLazyPointer(std::atomic<uintptr_t>* state,
                             CreatorFunc&& creator,
                             void (*destructor)(void*),
                             void* destructor_arg) {
  uintptr_t value = state->load(std::memory_order_acquire);
  if (value & ~kLazyInstanceStateCreating)
    return reinterpret_cast<Type*>(value);
  if (NeedsLazyInstance(state)) {
    Type* instance = creator();
    CompleteLazyInstance(state, reinterpret_cast<uintptr_t>(instance),
                         destructor, destructor_arg);
    return instance;
  }
  return reinterpret_cast<Type*>(state->load(std::memory_order_acquire));
}

}  // namespace internal
}  // namespace base

#endif  // BASE_LAZY_INSTANCE_HELPERS_H_
