// A shared-memory region that can be mapped for writing. Move-only.
#ifndef CORE_JBASE_MEMORY_WRITABLE_SHARED_MEMORY_REGION_H_
#define CORE_JBASE_MEMORY_WRITABLE_SHARED_MEMORY_REGION_H_

#include "core/jbase/memory/platform_shared_memory_region.h"
#include "core/jbase/memory/shared_memory_mapping.h"

namespace base {
namespace overrides {

class ReadOnlySharedMemoryRegion;

class WritableSharedMemoryRegion {
 public:
  // Invalid when `size` is 0 or too large, or the system refuses.
  static WritableSharedMemoryRegion Create(size_t size);
  // Wraps a platform region; a valid one must be writable.
  static WritableSharedMemoryRegion FromPlatformRegion(
      subtle::PlatformSharedMemoryRegion handle);
  // Hands the platform region out, leaving this object invalid.
  static subtle::PlatformSharedMemoryRegion ReleasePlatformRegion(
      WritableSharedMemoryRegion region);
  // Consumes the region; an invalid read-only region on failure.
  static ReadOnlySharedMemoryRegion ConvertToReadOnly(
      WritableSharedMemoryRegion region);

  WritableSharedMemoryRegion();
  WritableSharedMemoryRegion(WritableSharedMemoryRegion&&) noexcept;
  WritableSharedMemoryRegion& operator=(WritableSharedMemoryRegion&&) noexcept;
  WritableSharedMemoryRegion(const WritableSharedMemoryRegion&) = delete;
  WritableSharedMemoryRegion& operator=(const WritableSharedMemoryRegion&) =
      delete;
  ~WritableSharedMemoryRegion();

  // The whole region, or `size` bytes at `offset`; invalid mappings when the
  // region is invalid or the mapping fails.
  WritableSharedMemoryMapping Map() const;
  WritableSharedMemoryMapping MapAt(off_t offset, size_t size) const;

  // Lengthens the region in place (see PlatformSharedMemoryRegion::Grow);
  // mappings made before keep their length.
  bool Grow(size_t new_size) { return handle_.Grow(new_size); }

  bool IsValid() const { return handle_.IsValid(); }
  size_t GetSize() const { return handle_.GetSize(); }
  const UnguessableToken& GetGUID() const { return handle_.GetGUID(); }

 private:
  explicit WritableSharedMemoryRegion(
      subtle::PlatformSharedMemoryRegion handle);

  subtle::PlatformSharedMemoryRegion handle_;
};

}  // namespace overrides
}  // namespace base

#endif  // CORE_JBASE_MEMORY_WRITABLE_SHARED_MEMORY_REGION_H_
