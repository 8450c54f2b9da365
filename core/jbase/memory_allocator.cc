#include "core/jbase/memory_allocator.h"

#include <cstdlib>

namespace base {

DefaultMemoryAllocatorImpl::DefaultMemoryAllocatorImpl() = default;

DefaultMemoryAllocatorImpl::~DefaultMemoryAllocatorImpl() = default;

bool DefaultMemoryAllocatorImpl::IsReady() {
  return true;
}

void* DefaultMemoryAllocatorImpl::Allocate(size_t n) {
  return std::malloc(n);
}

void DefaultMemoryAllocatorImpl::Free(void* p) {
  std::free(p);
}

}  // namespace base
