// A window (offset and length) onto another WrappedMemory, sharing its bytes
// without copying them; splitting a message hands each piece one of these.
#ifndef CORE_JBASE_WRAPPED_MEMORY_ADAPTER_H_
#define CORE_JBASE_WRAPPED_MEMORY_ADAPTER_H_

#include "core/jbase/wrapped_memory.h"

namespace base {

class WrappedMemoryAdapter : public WrappedMemory {
 public:
  // Keeps `inner` alive. The window must lie within the inner block
  // (0 <= offset, 0 <= length, offset + length <= inner size); a window
  // outside it is a programming error and stops the process.
  WrappedMemoryAdapter(scoped_refptr<WrappedMemory> inner,
                       int64_t offset,
                       int32_t length);

  // The inner data plus the offset; the inner handle's release closure, if
  // any, travels with the returned handle.
  ReleasableMemory data() override;
  int32_t size() override;
  int64_t base_offset() override;

 private:
  ~WrappedMemoryAdapter() override;

  const scoped_refptr<WrappedMemory> inner_;
  const int64_t offset_;
  const int32_t length_;
};

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_MEMORY_ADAPTER_H_
