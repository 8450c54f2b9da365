// A growable block of bytes kept in anonymous shared memory instead of the
// process heap, reference-counted across threads.
#ifndef CORE_JBASE_DATA_MEMORY_STORAGE_H_
#define CORE_JBASE_DATA_MEMORY_STORAGE_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/jbase/memory/shared_memory_mapping.h"
#include "core/jbase/memory/writable_shared_memory_region.h"

namespace base {

// The base class does not lock. A storage written on one thread and read on
// another must be a subclass whose Lock and Unlock take an exclusive lock;
// writes run under it, and so do readers that go through
// WrappedDataMemoryStorage. Data() takes no lock, and a write that grows the
// storage moves the bytes, so a pointer got without the lock may go stale.
class DataMemoryStorage : public RefCountedThreadSafe<DataMemoryStorage> {
 public:
  // Creates a region of `initial_size` bytes (above 0) and maps it whole. A
  // failed creation leaves a storage with no mapping.
  explicit DataMemoryStorage(uint32_t initial_size);
  DataMemoryStorage(const DataMemoryStorage&) = delete;
  DataMemoryStorage& operator=(const DataMemoryStorage&) = delete;

  // Nothing here; shared subclasses take and release an exclusive lock.
  virtual void Lock();
  virtual void Unlock();

  // Copies `size` bytes to `offset`, growing the storage once when they do
  // not fit (by the largest of 1 MiB, `size` and its current size, within
  // the platform's largest region, and only when they would fit there; in
  // place, without copying what is there). Returns `size`, 0 when there is
  // nothing to write, or -1 when the bytes still do not fit. Runs between Lock
  // and Unlock.
  virtual int Write(int64_t offset, const void* data, uint32_t size);

  // The mapped bytes; null when not mapped. No lock is taken.
  virtual uint8_t* Data();

  bool IsMapped() const;
  // The mapping's size: how many bytes fit without growing.
  uint32_t size() const;
  // Offset plus size of the last successful write.
  int64_t last_write_end() const { return last_write_end_; }
  // The largest last write end so far.
  int64_t written_size() const { return written_size_; }
  // How many times the storage grew; its region stays the same throughout.
  int growths() const { return growths_; }
  // The identity of the region behind the storage.
  const UnguessableToken& region_guid() const { return region_.GetGUID(); }

 protected:
  friend class RefCountedThreadSafe<DataMemoryStorage>;
  virtual ~DataMemoryStorage();

  // For subclasses that unmap and map again; the region and its bytes stay.
  void Unmap();
  bool Remap();
  bool IsRegionValid() const { return region_.IsValid(); }

 private:
  int WriteLocked(int64_t offset, const void* data, uint32_t size);
  void Grow(int64_t offset, uint32_t size);

  int64_t last_write_end_ = 0;
  int64_t written_size_ = 0;
  int growths_ = 0;
  overrides::WritableSharedMemoryRegion region_;
  overrides::WritableSharedMemoryMapping mapping_;
};

}  // namespace base

#endif  // CORE_JBASE_DATA_MEMORY_STORAGE_H_
