// A window (offset and size) on a data memory storage, offered as a
// WrappedMemory; reading through it holds the storage's lock.
#ifndef CORE_JBASE_WRAPPED_DATA_MEMORY_STORAGE_H_
#define CORE_JBASE_WRAPPED_DATA_MEMORY_STORAGE_H_

#include "core/jbase/data_memory_storage.h"
#include "core/jbase/wrapped_memory.h"

namespace base {

class WrappedDataMemoryStorage : public WrappedMemory {
 public:
  // Keeps `storage` alive.
  WrappedDataMemoryStorage(scoped_refptr<DataMemoryStorage> storage,
                           int64_t offset,
                           int32_t size);

  // Locks the storage and returns its data plus the offset; the returned
  // handle keeps the storage locked, and alive, until it is destroyed. A
  // storage with no mapping, or a window that reaches past the storage's
  // end, gives a null pointer (still locked until the handle goes).
  ReleasableMemory data() override;
  int32_t size() override;

 private:
  ~WrappedDataMemoryStorage() override;

  const scoped_refptr<DataMemoryStorage> storage_;
  const int64_t offset_;
  const int32_t size_;
};

}  // namespace base

#endif  // CORE_JBASE_WRAPPED_DATA_MEMORY_STORAGE_H_
