// base::SharedMemoryHandle: a shared-memory file descriptor with the
// region's size and identity. A plain value: copies share the descriptor,
// and nothing is closed unless Close() is called.
#ifndef BASE_SHARED_MEMORY_HANDLE_H_
#define BASE_SHARED_MEMORY_HANDLE_H_

#include <stddef.h>

#include "base/unguessable_token.h"

namespace base {

class SharedMemoryHandle {
 public:
  SharedMemoryHandle();
  // `size` may be 0 when unknown; it is then read from the descriptor.
  SharedMemoryHandle(int fd, size_t size, const UnguessableToken& guid);

  // Wraps a descriptor received from elsewhere; the size comes from fstat.
  static SharedMemoryHandle ImportHandle(int fd);

  int GetHandle() const { return fd_; }
  bool IsValid() const { return fd_ >= 0; }
  // Closes the descriptor (every copy of this handle is then invalid).
  void Close() const;
  // Gives up the descriptor without closing it.
  int Release();
  // A handle over a new descriptor for the same region.
  SharedMemoryHandle Duplicate() const;

  // The region's size: the one given, else the descriptor's (fstat).
  size_t GetSize() const;
  const UnguessableToken& GetGUID() const { return guid_; }

  bool operator==(const SharedMemoryHandle& other) const {
    return fd_ == other.fd_ && guid_ == other.guid_;
  }

 private:
  int fd_ = -1;
  size_t size_ = 0;
  UnguessableToken guid_;
};

}  // namespace base

#endif  // BASE_SHARED_MEMORY_HANDLE_H_
