/*
 * Restricts a platform region to read access and gives its creator one writable view. Create makes
 * a writable region, maps the whole of it and then turns it read-only, in that order. The
 * constructor's CHECK holds valid regions to the read-only mode, and duplicating and mapping pass
 * on to the platform region.
 */
#include "core/jbase/memory/read_only_shared_memory_region.h"

#include <utility>

#include "base/logging.h"

namespace base {
namespace overrides {

// static
MappedReadOnlyRegion ReadOnlySharedMemoryRegion::Create(size_t size) {
  subtle::PlatformSharedMemoryRegion handle =
      subtle::PlatformSharedMemoryRegion::CreateWritable(size);
  if (!handle.IsValid())
    return {};
  // The writable view stays writable after the region's descriptor is
  // reduced to read access.
  WritableSharedMemoryMapping mapping =
      handle.MapAtAs<WritableSharedMemoryMapping>(0, handle.GetSize());
  // Mapping has to come first, because MapAt leaves out write access once the mode is read-only.
  // On either failure the locals unmap the view and close the descriptor.
  if (!mapping.IsValid() || !handle.ConvertToReadOnly())
    return {};
  return {ReadOnlySharedMemoryRegion(std::move(handle)), std::move(mapping)};
}

// static
ReadOnlySharedMemoryRegion ReadOnlySharedMemoryRegion::FromPlatformRegion(
    subtle::PlatformSharedMemoryRegion handle) {
  return ReadOnlySharedMemoryRegion(std::move(handle));
}

// static
subtle::PlatformSharedMemoryRegion
ReadOnlySharedMemoryRegion::ReleasePlatformRegion(
    ReadOnlySharedMemoryRegion region) {
  return std::move(region.handle_);
}

ReadOnlySharedMemoryRegion::ReadOnlySharedMemoryRegion() = default;

ReadOnlySharedMemoryRegion::ReadOnlySharedMemoryRegion(
    subtle::PlatformSharedMemoryRegion handle)
    : handle_(std::move(handle)) {
  // An invalid region passes whatever its mode, since one left by a failed conversion still says
  // kWritable.
  if (handle_.IsValid()) {
    CHECK(handle_.GetMode() ==
          subtle::PlatformSharedMemoryRegion::Mode::kReadOnly);
  }
}

ReadOnlySharedMemoryRegion::ReadOnlySharedMemoryRegion(
    ReadOnlySharedMemoryRegion&&) noexcept = default;
ReadOnlySharedMemoryRegion& ReadOnlySharedMemoryRegion::operator=(
    ReadOnlySharedMemoryRegion&&) noexcept = default;
ReadOnlySharedMemoryRegion::~ReadOnlySharedMemoryRegion() = default;

ReadOnlySharedMemoryRegion ReadOnlySharedMemoryRegion::Duplicate() const {
  return ReadOnlySharedMemoryRegion(handle_.Duplicate());
}

ReadOnlySharedMemoryMapping ReadOnlySharedMemoryRegion::Map() const {
  return MapAt(0, handle_.GetSize());
}

ReadOnlySharedMemoryMapping ReadOnlySharedMemoryRegion::MapAt(
    off_t offset,
    size_t size) const {
  return handle_.MapAtAs<ReadOnlySharedMemoryMapping>(offset, size);
}

}  // namespace overrides
}  // namespace base
