#include "base/lazy_instance_helpers.h"

#include <thread>

#include "base/at_exit.h"
#include "base/logging.h"

namespace base {
namespace internal {

bool NeedsLazyInstance(std::atomic<uintptr_t>* state) {
  uintptr_t expected = 0;
  if (state->compare_exchange_strong(expected, kLazyInstanceStateCreating,
                                     std::memory_order_acquire)) {
    return true;
  }
  // Another thread is creating it; creation is short, so yield until done.
  while (state->load(std::memory_order_acquire) == kLazyInstanceStateCreating)
    std::this_thread::yield();
  return false;
}

void CompleteLazyInstance(std::atomic<uintptr_t>* state,
                          uintptr_t new_instance,
                          void (*destructor)(void*),
                          void* destructor_arg) {
  CHECK(new_instance > kLazyInstanceStateCreating)
      << "a lazy instance was created as null";
  state->store(new_instance, std::memory_order_release);
  if (destructor)
    AtExitManager::RegisterCallback(destructor, destructor_arg);
}

}  // namespace internal
}  // namespace base
