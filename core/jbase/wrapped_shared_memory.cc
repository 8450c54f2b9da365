/*
 * Presents a shared-memory object as a readable block, asking it for address and size on each
 * call.
 */
#include "core/jbase/wrapped_shared_memory.h"

#include <algorithm>
#include <limits>

#include "base/logging.h"
#include "base/shared_memory.h"

namespace base {

WrappedSharedMemory::WrappedSharedMemory(
    std::unique_ptr<SharedMemory> shared_memory)
    : shared_memory_(std::move(shared_memory)) {
  // Only the object must exist; it need not be mapped yet.
  CHECK(shared_memory_);
}

WrappedSharedMemory::~WrappedSharedMemory() = default;

ReleasableMemory WrappedSharedMemory::data() {
  return ReleasableMemory(
      static_cast<const uint8_t*>(shared_memory_->memory()));
}

int32_t WrappedSharedMemory::size() {
  // The minimum is taken as size_t, before the narrowing cast.
  return static_cast<int32_t>(std::min<size_t>(
      shared_memory_->mapped_size(), std::numeric_limits<int32_t>::max()));
}

}  // namespace base
