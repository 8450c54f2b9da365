// Caller memory offered as a WrappedMemory; a release closure (for example
// one that frees the buffer or returns it to a pool) runs when the last
// reference goes.
#ifndef CORE_JBASE_WRAPPED_STATIC_MEMORY_H_
#define CORE_JBASE_WRAPPED_STATIC_MEMORY_H_

#include "core/jbase/wrapped_memory.h"

namespace base {

class WrappedStaticMemory : public WrappedMemory {
 public:
  WrappedStaticMemory(const void* data, int32_t size);

  // Replaces an earlier closure without running it.
  void set_release_callback(OnceClosure release);

  ReleasableMemory data() override;
  int32_t size() override;

 private:
  ~WrappedStaticMemory() override;

  const uint8_t* const data_;
  const int32_t size_;
  OnceClosure release_;
};

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_STATIC_MEMORY_H_
