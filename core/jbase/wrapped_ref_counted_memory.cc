/*
 * Forwards reads to a reference-counted block that the wrapper holds for its whole life.
 */
#include "core/jbase/wrapped_ref_counted_memory.h"

#include <algorithm>
#include <limits>

#include "base/logging.h"

namespace base {

WrappedRefCountedMemory::WrappedRefCountedMemory(
    scoped_refptr<RefCountedMemory> memory)
    : memory_(std::move(memory)) {
  CHECK(memory_);
}

WrappedRefCountedMemory::~WrappedRefCountedMemory() = default;

ReleasableMemory WrappedRefCountedMemory::data() {
  // The handle carries no closure, so the reader must keep a reference to this wrapper.
  return ReleasableMemory(memory_->front());
}

int32_t WrappedRefCountedMemory::size() {
  // Clamped before narrowing, as 3000000000 would not fit the cast.
  return static_cast<int32_t>(
      std::min<size_t>(memory_->size(), std::numeric_limits<int32_t>::max()));
}

scoped_refptr<WrappedMemory> WrapRefCountedMemory(
    scoped_refptr<RefCountedMemory> memory) {
  return MakeRefCounted<WrappedRefCountedMemory>(std::move(memory));
}

}  // namespace base
