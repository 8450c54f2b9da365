// A kit shared-memory object offered as a WrappedMemory; the wrapper owns it.
#ifndef CORE_JBASE_WRAPPED_SHARED_MEMORY_H_
#define CORE_JBASE_WRAPPED_SHARED_MEMORY_H_

#include <memory>

#include "core/jbase/wrapped_memory.h"

namespace base {

class SharedMemory;

class WrappedSharedMemory : public WrappedMemory {
 public:
  // Takes ownership; the object is destroyed with the last reference.
  explicit WrappedSharedMemory(std::unique_ptr<SharedMemory> shared_memory);

  // The mapped address and size (null and 0 while not mapped). Mappings
  // beyond 2147483647 bytes report that many.
  ReleasableMemory data() override;
  int32_t size() override;

 private:
  ~WrappedSharedMemory() override;

  const std::unique_ptr<SharedMemory> shared_memory_;
};

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_SHARED_MEMORY_H_
