/*
 * Creates memfd regions, maps them and hands out descriptors for them. Create() or the handle
 * constructor supplies the descriptor in shm_, which MapAt() needs. Descriptor and mapping then
 * live apart: Close() and TakeHandle() leave the mapping in place, and Unmap() leaves the
 * descriptor. An object holds at most one mapping at a time, so Unmap() must come before another
 * MapAt().
 */
#include "base/shared_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/logging.h"

namespace base {

SharedMemory::SharedMemory() = default;

SharedMemory::SharedMemory(const SharedMemoryHandle& handle, bool read_only)
    : shm_(handle), read_only_(read_only) {}

SharedMemory::~SharedMemory() {
  Unmap();
  Close();
}

// static
bool SharedMemory::GetSizeFromSharedMemoryHandle(
    const SharedMemoryHandle& handle,
    size_t* size) {
  struct stat st;
  if (!handle.IsValid() || fstat(handle.GetHandle(), &st) != 0 ||
      st.st_size < 0)
    return false;
  *size = static_cast<size_t>(st.st_size);
  return true;
}

bool SharedMemory::Create(const SharedMemoryCreateOptions& options) {
  if (shm_.IsValid() || options.size == 0 || options.size > kMaxSize)
    return false;
  int fd = memfd_create("brv_shared_memory", MFD_CLOEXEC);
  if (fd < 0) {
    DPLOG(ERROR) << "memfd_create";
    return false;
  }
  // A new memfd has length 0; growing it gives zero-filled bytes.
  if (ftruncate(fd, static_cast<off_t>(options.size)) != 0) {
    DPLOG(ERROR) << "ftruncate";
    close(fd);
    return false;
  }
  if (options.share_read_only) {
    // Opening the descriptor's /proc entry read-only gives a descriptor
    // that can never be mapped writable.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    readonly_fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // shm_ is still unset here, so closing fd is the whole cleanup.
    if (readonly_fd_ < 0) {
      DPLOG(ERROR) << "open " << path;
      close(fd);
      return false;
    }
  }
  requested_size_ = options.size;
  read_only_ = false;
  shm_ = SharedMemoryHandle(fd, options.size, UnguessableToken::Create());
  return true;
}

bool SharedMemory::CreateAnonymous(size_t size) {
  SharedMemoryCreateOptions options;
  options.size = size;
  return Create(options);
}

bool SharedMemory::CreateAndMapAnonymous(size_t size) {
  return CreateAnonymous(size) && Map(size);
}

bool SharedMemory::Map(size_t bytes) {
  return MapAt(0, bytes);
}

bool SharedMemory::MapAt(off_t offset, size_t bytes) {
  if (!shm_.IsValid() || memory_ || bytes == 0 || offset < 0)
    return false;
  if (offset % sysconf(_SC_PAGESIZE) != 0)
    return false;
  size_t region_size = 0;
  // Asks the kernel for the size, as the one stored in the handle is whatever its creator passed.
  if (!GetSizeFromSharedMemoryHandle(shm_, &region_size))
    return false;
  // Subtracting instead of adding offset and bytes avoids overflow. With a region of 8192 and an
  // offset of 4096, up to 4096 bytes pass; an offset of 8192 leaves 0, so even 1 byte fails.
  if (static_cast<size_t>(offset) > region_size ||
      bytes > region_size - static_cast<size_t>(offset))
    return false;
  int prot = PROT_READ | (read_only_ ? 0 : PROT_WRITE);
  void* memory =
      mmap(nullptr, bytes, prot, MAP_SHARED, shm_.GetHandle(), offset);
  if (memory == MAP_FAILED) {
    DPLOG(ERROR) << "mmap";
    return false;
  }
  memory_ = memory;
  mapped_size_ = bytes;
  // Kept as a copy so mapped_id() still answers after Close() or TakeHandle() resets shm_.
  mapped_id_ = shm_.GetGUID();
  return true;
}

bool SharedMemory::Unmap() {
  if (!memory_)
    return false;
  munmap(memory_, mapped_size_);
  memory_ = nullptr;
  mapped_size_ = 0;
  mapped_id_ = UnguessableToken();
  return true;
}

SharedMemoryHandle SharedMemory::handle() const {
  return shm_;
}

SharedMemoryHandle SharedMemory::TakeHandle() {
  SharedMemoryHandle handle = shm_;
  shm_ = SharedMemoryHandle();
  return handle;
}

void SharedMemory::Close() {
  if (shm_.IsValid()) {
    shm_.Close();
    // The handle's own Close() is const and keeps the number, so it is reset here; otherwise a
    // later close could hit a reused descriptor.
    shm_ = SharedMemoryHandle();
  }
  if (readonly_fd_ >= 0) {
    close(readonly_fd_);
    readonly_fd_ = -1;
  }
}

SharedMemoryHandle SharedMemory::GetReadOnlyHandle() const {
  if (readonly_fd_ < 0)
    return SharedMemoryHandle();
  int duped = fcntl(readonly_fd_, F_DUPFD_CLOEXEC, 0);
  if (duped < 0)
    return SharedMemoryHandle();
  return SharedMemoryHandle(duped, shm_.GetSize(), shm_.GetGUID());
}

}  // namespace base
