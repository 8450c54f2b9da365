/*
 * Serves a sub-range of another block without copying: the window is checked once at construction,
 * and each read borrows the inner block's handle and shifts its pointer.
 */
#include "core/jbase/wrapped_memory_adapter.h"

#include "base/logging.h"

namespace base {

WrappedMemoryAdapter::WrappedMemoryAdapter(scoped_refptr<WrappedMemory> inner,
                                           int64_t offset,
                                           int32_t length)
    : inner_(std::move(inner)), offset_(offset), length_(length) {
  CHECK(inner_);
  CHECK(offset_ >= 0 && length_ >= 0 && offset_ + length_ <= inner_->size());
}

WrappedMemoryAdapter::~WrappedMemoryAdapter() = default;

ReleasableMemory WrappedMemoryAdapter::data() {
  ReleasableMemory inner = inner_->data();
  // A null inner pointer stays null; adding the offset would make it look readable.
  const uint8_t* start = inner.data() ? inner.data() + offset_ : nullptr;
  return ReleasableMemory(start, inner.TakeRelease());
}

int32_t WrappedMemoryAdapter::size() {
  return length_;
}

int64_t WrappedMemoryAdapter::base_offset() {
  // Nested windows add up: offset 10 inside a window at 100 gives 110.
  return inner_->base_offset() + offset_;
}

}  // namespace base
