/*
 * Creates, adopts, duplicates, grows and maps memfd sections. Create and Adopt check their input
 * before a region comes to hold a descriptor; Duplicate, ConvertToReadOnly, Grow and MapAt first
 * test that descriptor, so a failed or emptied region turns them away. Bad input and system
 * failures come back as an invalid region or false, while a wrong mode hits a CHECK. Sections made
 * or grown here are whole steps long, but size_ keeps the length asked for, and MapAt measures
 * ranges against it.
 */
#include "core/jbase/memory/platform_shared_memory_region.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

#include "base/histogram_macros.h"
#include "base/logging.h"
#include "base/rand_util.h"

namespace base {
namespace overrides {
namespace subtle {

namespace {

size_t PageSize() {
  static const size_t page_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page_size;
}

}  // namespace

PlatformSharedMemoryRegion::PlatformSharedMemoryRegion() = default;

PlatformSharedMemoryRegion::PlatformSharedMemoryRegion(
    ScopedPlatformHandle handle,
    Mode mode,
    size_t size,
    const UnguessableToken& guid)
    : handle_(std::move(handle)), mode_(mode), size_(size), guid_(guid) {}

PlatformSharedMemoryRegion::PlatformSharedMemoryRegion(
    PlatformSharedMemoryRegion&& other) noexcept = default;
PlatformSharedMemoryRegion& PlatformSharedMemoryRegion::operator=(
    PlatformSharedMemoryRegion&& other) noexcept = default;
PlatformSharedMemoryRegion::~PlatformSharedMemoryRegion() = default;

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::CreateWritable(
    size_t size) {
  return Create(Mode::kWritable, size);
}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::CreateUnsafe(
    size_t size) {
  return Create(Mode::kUnsafe, size);
}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Create(Mode mode,
                                                              size_t size) {
  if (size == 0) {
    ReportCreateError(CreateError::SIZE_ZERO, 0);
    return {};
  }
  if (size > kMaxRegionSize) {
    ReportCreateError(CreateError::SIZE_TOO_LARGE, 0);
    return {};
  }
  // Rounds up to a whole step: 1 gives 65536 and 65537 gives 131072. The mask works because the
  // step is a power of two. Sizes above the limit were refused before, so the addition cannot
  // overflow.
  const size_t rounded_size =
      (size + kSectionGranularity - 1) & ~(kSectionGranularity - 1);
  // The rounded size can still pass the limit: 2147483647 becomes 2147483648. The largest size
  // accepted is 2147418112, which is 32767 steps.
  if (rounded_size > kMaxRegionSize) {
    ReportCreateError(CreateError::SIZE_TOO_LARGE, 0);
    return {};
  }
  CHECK(mode != Mode::kReadOnly) << "Creating a region in read-only mode will "
                                    "lead to this region being non-modifiable";

  uint64_t random[4];
  RandBytes(random, sizeof(random));
  // The prefix has 12 characters and four values of 16 hex digits add 64, so with the terminator
  // 77 of the 80 bytes are used.
  char name[80];
  std::snprintf(name, sizeof(name),
                "CrSharedMem_%016" PRIx64 "%016" PRIx64 "%016" PRIx64
                "%016" PRIx64,
                random[0], random[1], random[2], random[3]);

  ScopedPlatformHandle handle(memfd_create(name, MFD_CLOEXEC));
  if (!handle.is_valid()) {
    ReportCreateError(CreateError::CREATE_FILE_MAPPING_FAILURE, errno);
    return {};
  }
  int truncated;
  do {
    // A new memfd has length 0, so it must be lengthened before a view of it can be touched. A
    // call interrupted by a signal is tried again.
    truncated = ftruncate(handle.get(), static_cast<off_t>(rounded_size));
  } while (truncated != 0 && errno == EINTR);
  if (truncated != 0) {
    ReportCreateError(CreateError::CREATE_FILE_MAPPING_FAILURE, errno);
    return {};
  }
  return PlatformSharedMemoryRegion(std::move(handle), mode, size,
                                    UnguessableToken::Create());
}

// static
PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Adopt(
    ScopedPlatformHandle handle,
    Mode mode,
    size_t size,
    const UnguessableToken& guid) {
  // Each early return destroys `handle`, so a refused descriptor is closed and does not go back to
  // the caller.
  if (!handle.is_valid() || size == 0 || size > kMaxRegionSize)
    return {};
  if (!IsMappableSection(handle.get(), size))
    return {};
  CHECK(
      CheckPlatformHandlePermissionsCorrespondToMode(handle.Get(), mode, size));
  return PlatformSharedMemoryRegion(std::move(handle), mode, size, guid);
}

// static
bool PlatformSharedMemoryRegion::CheckPlatformHandlePermissionsCorrespondToMode(
    int handle,
    Mode mode,
    size_t /*size*/) {
  const int flags = fcntl(handle, F_GETFL);
  if (flags < 0)
    return false;
  const bool is_read_only = (flags & O_ACCMODE) == O_RDONLY;
  return is_read_only == (mode == Mode::kReadOnly);
}

// A section adopted from elsewhere must be a memory file at least as long as
// the size it is adopted with: touching a view beyond the end of the file
// would raise SIGBUS.
// static
bool PlatformSharedMemoryRegion::IsMappableSection(int handle, size_t size) {
  struct stat info;
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  return static_cast<uint64_t>(info.st_size) >= size;
}

PlatformSharedMemoryRegion PlatformSharedMemoryRegion::Duplicate() const {
  if (!IsValid())
    return {};
  CHECK(mode_ != Mode::kWritable)
      << "Duplicating a writable shared memory region is prohibited";
  ScopedPlatformHandle duplicate(fcntl(handle_.get(), F_DUPFD_CLOEXEC, 0));
  if (!duplicate.is_valid())
    return {};
  return PlatformSharedMemoryRegion(std::move(duplicate), mode_, size_, guid_);
}

bool PlatformSharedMemoryRegion::ConvertToReadOnly() {
  if (!IsValid())
    return false;
  CHECK(mode_ == Mode::kWritable)
      << "Only writable shared memory region can be converted to read-only";
  // The descriptor moves to a local that stays open until the method returns, since the path below
  // names it. If open fails, handle_ is already empty, so the region is left invalid rather than
  // writable.
  ScopedPlatformHandle writable = std::move(handle_);
  // Reopening the memfd through /proc gives a descriptor of the same section
  // that the system refuses to map for writing.
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/self/fd/%d", writable.get());
  ScopedPlatformHandle read_only(open(path, O_RDONLY | O_CLOEXEC));
  if (!read_only.is_valid())
    return false;
  handle_ = std::move(read_only);
  mode_ = Mode::kReadOnly;
  return true;
}

bool PlatformSharedMemoryRegion::Grow(size_t new_size) {
  if (!IsValid() || mode_ == Mode::kReadOnly || new_size <= size_ ||
      new_size > kMaxRegionSize) {
    return false;
  }
  const size_t rounded_size =
      (new_size + kSectionGranularity - 1) & ~(kSectionGranularity - 1);
  if (rounded_size > kMaxRegionSize)
    return false;
  // Compares with the real length of the file, not size_: a region of 100 bytes already has 65536,
  // so growing it to 5000 changes only size_. A duplicate region may have lengthened the section
  // too, and ftruncate to a smaller value would cut it.
  struct stat info;
  if (fstat(handle_.get(), &info) != 0)
    return false;
  // The section is already sized in steps, so a small growth may fit in it.
  if (static_cast<uint64_t>(info.st_size) < rounded_size) {
    int truncated;
    do {
      truncated = ftruncate(handle_.get(), static_cast<off_t>(rounded_size));
    } while (truncated != 0 && errno == EINTR);
    if (truncated != 0)
      return false;
  }
  // Only this object learns the new size; a duplicate made before keeps its own.
  size_ = new_size;
  return true;
}

bool PlatformSharedMemoryRegion::MapAt(off_t offset,
                                       size_t size,
                                       void** memory,
                                       size_t* mapped_size) const {
  if (!IsValid() || offset < 0 || size == 0)
    return false;
  // The sum is unsigned and may wrap: offset 10 with size 2^64 - 6 gives 4, which is less than
  // `size` and is refused.
  const uint64_t end = static_cast<uint64_t>(offset) + size;
  if (end < size || end > size_)
    return false;

  const size_t page = PageSize();
  // mmap needs a page-aligned offset, so the view begins lower and `memory` is moved up again.
  // With 4096-byte pages, offset 4093 and size 10 give an adjustment of 4093, a view of 8192 bytes
  // from offset 0 and a mapped_size of 4099.
  const size_t adjustment = static_cast<size_t>(offset) % page;
  const int protection =
      PROT_READ | (mode_ == Mode::kReadOnly ? 0 : PROT_WRITE);
  void* view = mmap(nullptr, adjustment + size, protection, MAP_SHARED,
                    handle_.get(), offset - static_cast<off_t>(adjustment));
  if (view == MAP_FAILED)
    return false;
  const size_t view_length = (adjustment + size + page - 1) / page * page;
  *memory = static_cast<uint8_t*>(view) + adjustment;
  *mapped_size = view_length - adjustment;
  return true;
}

ScopedPlatformHandle PlatformSharedMemoryRegion::PassPlatformHandle() {
  return std::move(handle_);
}

// static
void PlatformSharedMemoryRegion::ReportCreateError(CreateError error,
                                                   int system_error) {
  UMA_HISTOGRAM_ENUMERATION(
      "SharedMemory.CreateError", static_cast<int>(error),
      static_cast<int>(CreateError::CREATE_ERROR_LAST) + 1);
  if (system_error)
    UMA_HISTOGRAM_SPARSE_SLOWLY("SharedMemory.CreateWinError", system_error);
}

}  // namespace subtle
}  // namespace overrides
}  // namespace base
