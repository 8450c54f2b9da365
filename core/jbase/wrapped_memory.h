// A reference-counted, read-only view of a block of bytes, whatever owns them
// (a mapped file, a shared-memory mapping, caller memory with a release
// closure, a kit reference-counted memory object, a window on another block).
#ifndef CORE_JBASE_WRAPPED_MEMORY_H_
#define CORE_JBASE_WRAPPED_MEMORY_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/jbase/releasable_memory.h"

namespace base {

// References may be taken and dropped on any thread; the bytes are never
// written through this interface.
class WrappedMemory : public RefCountedThreadSafe<WrappedMemory> {
 public:
  WrappedMemory(const WrappedMemory&) = delete;
  WrappedMemory& operator=(const WrappedMemory&) = delete;

  // The first byte; hold the returned handle while reading.
  virtual ReleasableMemory data() = 0;
  virtual int32_t size() = 0;
  // Position of these bytes within an enclosing block; 0 unless the object
  // is a window onto another block.
  virtual int64_t base_offset() { return 0; }

 protected:
  friend class RefCountedThreadSafe<WrappedMemory>;
  WrappedMemory() = default;
  virtual ~WrappedMemory() = default;
};

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_MEMORY_H_
