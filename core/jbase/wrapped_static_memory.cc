/*
 * Lends out a caller's pointer and size as given, then runs an optional closure on destruction.
 */
#include "core/jbase/wrapped_static_memory.h"

namespace base {

WrappedStaticMemory::WrappedStaticMemory(const void* data, int32_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(size) {}

WrappedStaticMemory::~WrappedStaticMemory() {
  // No closure may have been set, and an empty one must not be run.
  if (release_)
    std::move(release_).Run();
}

void WrappedStaticMemory::set_release_callback(OnceClosure release) {
  release_ = std::move(release);
}

ReleasableMemory WrappedStaticMemory::data() {
  return ReleasableMemory(data_);
}

int32_t WrappedStaticMemory::size() {
  return size_;
}

}  // namespace base
