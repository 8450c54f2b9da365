#include "core/jbase/memory/writable_shared_memory_region.h"

#include <utility>

#include "base/logging.h"
#include "core/jbase/memory/read_only_shared_memory_region.h"

namespace base {
namespace overrides {

// static
WritableSharedMemoryRegion WritableSharedMemoryRegion::Create(size_t size) {
  return WritableSharedMemoryRegion(
      subtle::PlatformSharedMemoryRegion::CreateWritable(size));
}

// static
WritableSharedMemoryRegion WritableSharedMemoryRegion::FromPlatformRegion(
    subtle::PlatformSharedMemoryRegion handle) {
  return WritableSharedMemoryRegion(std::move(handle));
}

// static
subtle::PlatformSharedMemoryRegion
WritableSharedMemoryRegion::ReleasePlatformRegion(
    WritableSharedMemoryRegion region) {
  return std::move(region.handle_);
}

// static
ReadOnlySharedMemoryRegion WritableSharedMemoryRegion::ConvertToReadOnly(
    WritableSharedMemoryRegion region) {
  subtle::PlatformSharedMemoryRegion handle = std::move(region.handle_);
  if (!handle.ConvertToReadOnly())
    return {};
  return ReadOnlySharedMemoryRegion::FromPlatformRegion(std::move(handle));
}

WritableSharedMemoryRegion::WritableSharedMemoryRegion() = default;

WritableSharedMemoryRegion::WritableSharedMemoryRegion(
    subtle::PlatformSharedMemoryRegion handle)
    : handle_(std::move(handle)) {
  if (handle_.IsValid()) {
    CHECK(handle_.GetMode() ==
          subtle::PlatformSharedMemoryRegion::Mode::kWritable);
  }
}

WritableSharedMemoryRegion::WritableSharedMemoryRegion(
    WritableSharedMemoryRegion&&) noexcept = default;
WritableSharedMemoryRegion& WritableSharedMemoryRegion::operator=(
    WritableSharedMemoryRegion&&) noexcept = default;
WritableSharedMemoryRegion::~WritableSharedMemoryRegion() = default;

WritableSharedMemoryMapping WritableSharedMemoryRegion::Map() const {
  return MapAt(0, handle_.GetSize());
}

WritableSharedMemoryMapping WritableSharedMemoryRegion::MapAt(
    off_t offset,
    size_t size) const {
  return handle_.MapAtAs<WritableSharedMemoryMapping>(offset, size);
}

}  // namespace overrides
}  // namespace base
