/*
 * Implements the base storage's locking hooks with a lock owned by each storage, and works out the
 * size of new storages within the bounds of a 32-bit size.
 */
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"

#include <algorithm>
#include <limits>

namespace base {

ThreadReadDataMemoryStorage::ThreadReadDataMemoryStorage(uint32_t initial_size)
    : DataMemoryStorage(initial_size) {}

ThreadReadDataMemoryStorage::~ThreadReadDataMemoryStorage() = default;

void ThreadReadDataMemoryStorage::Lock() {
  lock_.Acquire();
}

void ThreadReadDataMemoryStorage::Unlock() {
  lock_.Release();
}

}  // namespace base

namespace wb {

scoped_refptr<base::DataMemoryStorage> CreateThreadReadStorage(
    uint32_t payload_size,
    uint32_t reserve) {
  // Adding in 64 bits lets the cap work: 0xFFFFFFFF plus 0x40000 becomes 0xFFFFFFFF, where a
  // 32-bit sum would wrap to 0x3FFFF.
  const uint64_t size = std::min<uint64_t>(
      uint64_t{payload_size} + reserve, std::numeric_limits<uint32_t>::max());
  // A zero payload with a zero reserve still asks for one byte.
  return base::MakeRefCounted<base::ThreadReadDataMemoryStorage>(
      static_cast<uint32_t>(std::max<uint64_t>(size, 1)));
}

}  // namespace wb
