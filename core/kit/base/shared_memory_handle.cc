/*
 * Passes a descriptor, size and token around as a value with no destructor to close it, so one
 * holder has to call Close() exactly once per descriptor.
 */
#include "base/shared_memory_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

SharedMemoryHandle::SharedMemoryHandle() = default;

SharedMemoryHandle::SharedMemoryHandle(int fd,
                                       size_t size,
                                       const UnguessableToken& guid)
    : fd_(fd), size_(size), guid_(guid) {}

// static
SharedMemoryHandle SharedMemoryHandle::ImportHandle(int fd) {
  // The fresh token means two imports of the same region compare unequal, and size 0 makes
  // GetSize() ask fstat.
  return SharedMemoryHandle(fd, 0, UnguessableToken::Create());
}

void SharedMemoryHandle::Close() const {
  if (fd_ >= 0)
    close(fd_);
}

int SharedMemoryHandle::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

SharedMemoryHandle SharedMemoryHandle::Duplicate() const {
  if (!IsValid())
    return SharedMemoryHandle();
  int duped = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (duped < 0)
    return SharedMemoryHandle();
  // The new descriptor needs its own Close(); the shared token still marks both as one region.
  return SharedMemoryHandle(duped, size_, guid_);
}

size_t SharedMemoryHandle::GetSize() const {
  if (size_ != 0 || !IsValid())
    return size_;
  struct stat st;
  if (fstat(fd_, &st) != 0 || st.st_size < 0)
    return 0;
  return static_cast<size_t>(st.st_size);
}

}  // namespace base
