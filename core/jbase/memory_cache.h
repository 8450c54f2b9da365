// A first-in first-out queue of data blocks that keeps blocks in memory up to
// a byte limit and spills further blocks to a temporary file, reading them
// back when they reach the front.
#ifndef CORE_JBASE_MEMORY_CACHE_H_
#define CORE_JBASE_MEMORY_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "base/file_path.h"
#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"

namespace base {

class File;

// Not locked: one thread (or a caller that serialises access) uses it. The
// blocks it hands out are shared references and may be read anywhere.
class MemoryCache {
 public:
  // The unit that goes in and comes out. The three values belong to the
  // caller and come back unchanged. The empty block has null data and zeros.
  struct Block {
    Block();
    Block(scoped_refptr<WrappedMemory> data,
          int64_t value64,
          int32_t value32_a,
          int32_t value32_b);
    Block(const Block& other);
    Block& operator=(const Block& other);
    ~Block();

    scoped_refptr<WrappedMemory> data;
    int64_t value64 = 0;
    int32_t value32_a = 0;
    int32_t value32_b = 0;
  };

  static constexpr uint32_t kDefaultLimit = 1048576;

  MemoryCache();
  explicit MemoryCache(uint32_t limit);
  // Spills into `spill_dir` instead of the system's temporary folder.
  MemoryCache(uint32_t limit, const FilePath& spill_dir);
  MemoryCache(const MemoryCache&) = delete;
  MemoryCache& operator=(const MemoryCache&) = delete;
  ~MemoryCache();

  // Appends a block. False (and an error log line with the spill path) when
  // the block had to be spilled and the spill file could not be created or
  // written: the block is then not queued, and the caller still holds it.
  bool Push(scoped_refptr<WrappedMemory> data,
            int64_t value64,
            int32_t value32_a,
            int32_t value32_b);

  // A copy of the oldest block, read back from the spill file when it was
  // spilled; the empty block when the cache is empty or the bytes cannot all
  // be read back (the block then stays at the front).
  Block Front();

  // Removes the oldest block. Removing the last spilled block deletes the
  // spill file.
  void PopFront();

  bool IsEmpty() const;
  size_t Count() const;

  // Forgets everything and deletes the spill file.
  void Reset();

 private:
  struct FileRecord {
    uint32_t size;
    int64_t offset;
    int64_t value64;
    int32_t value32_a;
    int32_t value32_b;
  };

  bool OpenSpillFile();
  bool Spill(const Block& block);
  void CloseSpillFile();

  const uint32_t limit_;
  uint32_t memory_bytes_ = 0;
  std::unique_ptr<File> spill_file_;
  FilePath spill_path_;
  const FilePath spill_dir_;
  std::deque<Block> memory_queue_;
  std::deque<FileRecord> file_queue_;
};

}  // namespace base

#endif  // CORE_JBASE_MEMORY_CACHE_H_
