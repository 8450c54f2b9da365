// An anonymous shared-memory section (a memfd) held with an access mode.
// Move-only; the region owns its descriptor and closes it on destruction.
#ifndef CORE_JBASE_MEMORY_PLATFORM_SHARED_MEMORY_REGION_H_
#define CORE_JBASE_MEMORY_PLATFORM_SHARED_MEMORY_REGION_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "base/unguessable_token.h"
#include "core/jbase/memory/scoped_platform_handle.h"

namespace base {
namespace overrides {
namespace subtle {

// Not shared between threads: one owner at a time.
class PlatformSharedMemoryRegion {
 public:
  enum class Mode {
    kReadOnly = 0,
    kWritable = 1,
    // Writable and duplicable.
    kUnsafe = 2,
  };

  // Creation failures, counted in "SharedMemory.CreateError". Codes 3 to 5, 7
  // and 8 belong to security descriptors, access reduction and named
  // sections, which anonymous memfds do not have; they stay reserved.
  enum class CreateError {
    SUCCESS = 0,
    SIZE_ZERO = 1,
    SIZE_TOO_LARGE = 2,
    INITIALIZE_ACL_FAILURE = 3,
    INITIALIZE_SECURITY_DESC_FAILURE = 4,
    SET_SECURITY_DESC_FAILURE = 5,
    CREATE_FILE_MAPPING_FAILURE = 6,
    REDUCE_PERMISSIONS_FAILURE = 7,
    ALREADY_EXISTS = 8,
    CREATE_ERROR_LAST = ALREADY_EXISTS,
  };

  // Sections are sized in steps of this many bytes.
  static constexpr size_t kSectionGranularity = 65536;
  static constexpr size_t kMaxRegionSize = 2147483647;

  // Invalid on failure (size 0 or too large, or the system refused). A
  // read-only mode is a programming error and stops the process.
  static PlatformSharedMemoryRegion Create(Mode mode, size_t size);
  static PlatformSharedMemoryRegion CreateWritable(size_t size);
  static PlatformSharedMemoryRegion CreateUnsafe(size_t size);

  // Takes over a descriptor made elsewhere. Invalid when the descriptor is
  // invalid, `size` is 0 or above kMaxRegionSize, or the descriptor is not a
  // mappable section at least `size` bytes long. A descriptor whose access
  // contradicts `mode` stops the process.
  static PlatformSharedMemoryRegion Adopt(ScopedPlatformHandle handle,
                                          Mode mode,
                                          size_t size,
                                          const UnguessableToken& guid);

  // Whether the descriptor's access agrees with `mode` (read-only exactly
  // when it cannot write).
  static bool CheckPlatformHandlePermissionsCorrespondToMode(int handle,
                                                             Mode mode,
                                                             size_t size);

  PlatformSharedMemoryRegion();
  PlatformSharedMemoryRegion(PlatformSharedMemoryRegion&& other) noexcept;
  PlatformSharedMemoryRegion& operator=(
      PlatformSharedMemoryRegion&& other) noexcept;
  PlatformSharedMemoryRegion(const PlatformSharedMemoryRegion&) = delete;
  PlatformSharedMemoryRegion& operator=(const PlatformSharedMemoryRegion&) =
      delete;
  ~PlatformSharedMemoryRegion();

  // A second region over a duplicate descriptor; invalid when this one is
  // invalid or duplication fails. Duplicating a writable region stops the
  // process.
  PlatformSharedMemoryRegion Duplicate() const;

  // Replaces the descriptor by a read-only one. False for an invalid region,
  // and when reopening fails (the region is then invalid). Converting a region
  // that is not writable stops the process. Views mapped before keep their
  // access.
  bool ConvertToReadOnly();

  // Lengthens a writable section in place to `new_size` bytes: the bytes so
  // far stay where they are, in the same pages, so nothing is copied and
  // views mapped before still show them. False (and nothing changed) for an
  // invalid or read-only region, a size not above the current one or above
  // kMaxRegionSize, or when the system refuses.
  bool Grow(size_t new_size);

  // Maps `size` bytes at `offset` (any offset: the view starts at the page
  // below it). False for an invalid region, a range beyond the region's size
  // or a refused mapping. `mapped_size` is the usable length from `memory` to
  // the end of the view's last page.
  bool MapAt(off_t offset,
             size_t size,
             void** memory,
             size_t* mapped_size) const;

  // MapAt wrapped into a mapping object (ReadOnlySharedMemoryMapping or
  // WritableSharedMemoryMapping) carrying this region's guid; an invalid
  // mapping on failure.
  template <typename MappingType>
  MappingType MapAtAs(off_t offset, size_t size) const {
    void* memory = nullptr;
    size_t mapped_size = 0;
    if (!MapAt(offset, size, &memory, &mapped_size))
      return MappingType();
    return MappingType(memory, size, mapped_size, guid_);
  }

  bool IsValid() const { return handle_.is_valid(); }
  Mode GetMode() const { return mode_; }
  size_t GetSize() const { return size_; }
  const UnguessableToken& GetGUID() const { return guid_; }
  int GetPlatformHandle() const { return handle_.get(); }
  // Hands the descriptor out, leaving the region invalid.
  ScopedPlatformHandle PassPlatformHandle();

 private:
  PlatformSharedMemoryRegion(ScopedPlatformHandle handle,
                             Mode mode,
                             size_t size,
                             const UnguessableToken& guid);

  static bool IsMappableSection(int handle, size_t size);
  static void ReportCreateError(CreateError error, int system_error);

  ScopedPlatformHandle handle_;
  Mode mode_ = Mode::kReadOnly;
  size_t size_ = 0;
  UnguessableToken guid_;
};

}  // namespace subtle
}  // namespace overrides
}  // namespace base

#endif  // CORE_JBASE_MEMORY_PLATFORM_SHARED_MEMORY_REGION_H_
