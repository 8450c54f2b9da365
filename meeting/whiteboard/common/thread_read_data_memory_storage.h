// A data memory storage that one thread writes while others read it (the
// page data of documents, read by the renderers): Lock and Unlock take one
// exclusive lock, so writes and reads through WrappedDataMemoryStorage
// windows are serialised. The lock is not recursive: a thread holding a
// window's data handle must not write to, or read another window of, the
// same storage until the handle is gone.
#ifndef MEETING_WHITEBOARD_COMMON_THREAD_READ_DATA_MEMORY_STORAGE_H_
#define MEETING_WHITEBOARD_COMMON_THREAD_READ_DATA_MEMORY_STORAGE_H_

#include <cstdint>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "core/jbase/data_memory_storage.h"

namespace base {

class ThreadReadDataMemoryStorage : public DataMemoryStorage {
 public:
  explicit ThreadReadDataMemoryStorage(uint32_t initial_size);

  void Lock() override;
  void Unlock() override;

 private:
  ~ThreadReadDataMemoryStorage() override;

  base::Lock lock_;
};

}  // namespace base

namespace wb {

// Reserves beyond the first payload: a document's page data storage, and
// the renderers' storage.
inline constexpr uint32_t kDocumentStorageReserve = 0x40000;
inline constexpr uint32_t kRendererStorageReserve = 0x100000;

// A thread-read storage for a payload of `payload_size` bytes plus
// `reserve`; the size saturates at the 32-bit limit.
scoped_refptr<base::DataMemoryStorage> CreateThreadReadStorage(
    uint32_t payload_size,
    uint32_t reserve);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_THREAD_READ_DATA_MEMORY_STORAGE_H_
