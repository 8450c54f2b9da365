// base::SharedMemory: an anonymous shared region (memfd) and its mapping.
// The region outlives fork() and can be mapped by any process that holds a
// descriptor for it; mappings never reach beyond the region's real size
// (fstat), so a short region cannot fault on access.
#ifndef BASE_SHARED_MEMORY_H_
#define BASE_SHARED_MEMORY_H_

#include <stddef.h>
#include <sys/types.h>

#include "base/shared_memory_handle.h"
#include "base/unguessable_token.h"

namespace base {

struct SharedMemoryCreateOptions {
  size_t size = 0;
  bool executable = false;
  // Whether GetReadOnlyHandle() will be used.
  bool share_read_only = false;
};

class SharedMemory {
 public:
  // Regions above this size are refused.
  static constexpr size_t kMaxSize = 0x7FFFFFFF;

  SharedMemory();
  // Takes ownership of the descriptor in `handle`.
  SharedMemory(const SharedMemoryHandle& handle, bool read_only);
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  // Unmaps and closes.
  ~SharedMemory();

  static bool IsHandleValid(const SharedMemoryHandle& handle) {
    return handle.IsValid();
  }
  static void CloseHandle(const SharedMemoryHandle& handle) { handle.Close(); }
  static SharedMemoryHandle DuplicateHandle(const SharedMemoryHandle& handle) {
    return handle.Duplicate();
  }
  // The real size of the region behind `handle` (fstat); false on error.
  static bool GetSizeFromSharedMemoryHandle(const SharedMemoryHandle& handle,
                                            size_t* size);

  // Creates a zero-filled region of options.size bytes (1 to kMaxSize).
  bool Create(const SharedMemoryCreateOptions& options);
  bool CreateAnonymous(size_t size);
  bool CreateAndMapAnonymous(size_t size);

  // Maps `bytes` from the start / from `offset` (a multiple of the page
  // size). False when already mapped, or when the range leaves the region.
  bool Map(size_t bytes);
  bool MapAt(off_t offset, size_t bytes);
  bool Unmap();

  size_t requested_size() const { return requested_size_; }
  size_t mapped_size() const { return mapped_size_; }
  void* memory() const { return memory_; }
  bool read_only() const { return read_only_; }
  // The region's token, valid while mapped.
  const UnguessableToken& mapped_id() const { return mapped_id_; }

  SharedMemoryHandle handle() const;
  // Hands the descriptor over; this object keeps its mapping only.
  SharedMemoryHandle TakeHandle();
  // Closes the descriptor; an existing mapping stays.
  void Close();

  // A handle that can only map the region for reading. Needs
  // share_read_only at creation; invalid otherwise.
  SharedMemoryHandle GetReadOnlyHandle() const;

 private:
  SharedMemoryHandle shm_;
  int readonly_fd_ = -1;
  void* memory_ = nullptr;
  size_t mapped_size_ = 0;
  size_t requested_size_ = 0;
  bool read_only_ = false;
  UnguessableToken mapped_id_;
};

}  // namespace base

#endif  // BASE_SHARED_MEMORY_H_
