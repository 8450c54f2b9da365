// Where a ring buffer (and any other user) gets its memory from.
#ifndef CORE_JBASE_MEMORY_ALLOCATOR_H_
#define CORE_JBASE_MEMORY_ALLOCATOR_H_

#include <cstddef>

namespace base {

class MemoryAllocatorInterface {
 public:
  virtual ~MemoryAllocatorInterface() = default;
  virtual bool IsReady() = 0;
  // Null when the memory cannot be had.
  virtual void* Allocate(size_t n) = 0;
  // Ignores null.
  virtual void Free(void* p) = 0;
};

// The process heap.
class DefaultMemoryAllocatorImpl : public MemoryAllocatorInterface {
 public:
  DefaultMemoryAllocatorImpl();
  ~DefaultMemoryAllocatorImpl() override;

  bool IsReady() override;
  void* Allocate(size_t n) override;
  void Free(void* p) override;
};

}  // namespace base

#endif  // CORE_JBASE_MEMORY_ALLOCATOR_H_
