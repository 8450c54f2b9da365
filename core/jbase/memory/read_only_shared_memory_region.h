// A shared-memory region whose mappings can only be read. Move-only.
#ifndef CORE_JBASE_MEMORY_READ_ONLY_SHARED_MEMORY_REGION_H_
#define CORE_JBASE_MEMORY_READ_ONLY_SHARED_MEMORY_REGION_H_

#include "core/jbase/memory/platform_shared_memory_region.h"
#include "core/jbase/memory/shared_memory_mapping.h"

namespace base {
namespace overrides {

struct MappedReadOnlyRegion;

class ReadOnlySharedMemoryRegion {
 public:
  // A read-only region and a writable mapping of all of it, through which
  // the creator fills it; both invalid on failure.
  static MappedReadOnlyRegion Create(size_t size);
  // Wraps a platform region; a valid one must be read-only.
  static ReadOnlySharedMemoryRegion FromPlatformRegion(
      subtle::PlatformSharedMemoryRegion handle);
  // Hands the platform region out, leaving this object invalid.
  static subtle::PlatformSharedMemoryRegion ReleasePlatformRegion(
      ReadOnlySharedMemoryRegion region);

  ReadOnlySharedMemoryRegion();
  ReadOnlySharedMemoryRegion(ReadOnlySharedMemoryRegion&&) noexcept;
  ReadOnlySharedMemoryRegion& operator=(ReadOnlySharedMemoryRegion&&) noexcept;
  ReadOnlySharedMemoryRegion(const ReadOnlySharedMemoryRegion&) = delete;
  ReadOnlySharedMemoryRegion& operator=(const ReadOnlySharedMemoryRegion&) =
      delete;
  ~ReadOnlySharedMemoryRegion();

  // A second region over the same section; invalid on failure.
  ReadOnlySharedMemoryRegion Duplicate() const;

  ReadOnlySharedMemoryMapping Map() const;
  ReadOnlySharedMemoryMapping MapAt(off_t offset, size_t size) const;

  bool IsValid() const { return handle_.IsValid(); }
  size_t GetSize() const { return handle_.GetSize(); }
  const UnguessableToken& GetGUID() const { return handle_.GetGUID(); }

 private:
  explicit ReadOnlySharedMemoryRegion(
      subtle::PlatformSharedMemoryRegion handle);

  subtle::PlatformSharedMemoryRegion handle_;
};

struct MappedReadOnlyRegion {
  ReadOnlySharedMemoryRegion region;
  WritableSharedMemoryMapping mapping;
};

}  // namespace overrides
}  // namespace base

#endif  // CORE_JBASE_MEMORY_READ_ONLY_SHARED_MEMORY_REGION_H_
