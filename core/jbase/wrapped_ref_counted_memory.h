// A kit reference-counted memory object offered as a WrappedMemory.
#ifndef CORE_JBASE_WRAPPED_REF_COUNTED_MEMORY_H_
#define CORE_JBASE_WRAPPED_REF_COUNTED_MEMORY_H_

#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_memory.h"

namespace base {

class WrappedRefCountedMemory : public WrappedMemory {
 public:
  // Takes one more reference to `memory` (which must not be null).
  explicit WrappedRefCountedMemory(scoped_refptr<RefCountedMemory> memory);

  ReleasableMemory data() override;
  // Blocks beyond 2147483647 bytes report that many.
  int32_t size() override;

 private:
  ~WrappedRefCountedMemory() override;

  const scoped_refptr<RefCountedMemory> memory_;
};

scoped_refptr<WrappedMemory> WrapRefCountedMemory(
    scoped_refptr<RefCountedMemory> memory);

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_REF_COUNTED_MEMORY_H_
