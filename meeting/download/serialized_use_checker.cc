/*
 * Claims the checker for the calling thread by an atomic compare-and-swap and releases it when the
 * outermost Scope ends.
 */
#include "meeting/download/serialized_use_checker.h"

namespace download {

SerializedUseChecker::Scope::Scope(SerializedUseChecker* checker)
    : checker_(checker) {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id expected;
  // On failure the exchange writes the id of the thread inside to expected, which tells nesting
  // from overlap.
  if (checker_->inside_.compare_exchange_strong(expected, self,
                                                std::memory_order_acquire)) {
    outermost_ = true;
    return;
  }
  DCHECK(expected == self) << "download engine called from two threads at once";
}

SerializedUseChecker::Scope::~Scope() {
  if (outermost_)
    checker_->inside_.store(std::thread::id(), std::memory_order_release);
}

}  // namespace download
