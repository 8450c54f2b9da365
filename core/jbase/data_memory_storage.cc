#include "core/jbase/data_memory_storage.h"

#include <algorithm>
#include <cstring>

namespace base {

namespace {

constexpr uint64_t kGrowthStep = 1048576;

}  // namespace

DataMemoryStorage::DataMemoryStorage(uint32_t initial_size)
    : region_(overrides::WritableSharedMemoryRegion::Create(initial_size)) {
  if (region_.IsValid())
    mapping_ = region_.Map();
}

DataMemoryStorage::~DataMemoryStorage() = default;

void DataMemoryStorage::Lock() {}

void DataMemoryStorage::Unlock() {}

bool DataMemoryStorage::IsMapped() const {
  return mapping_.IsValid();
}

uint32_t DataMemoryStorage::size() const {
  return static_cast<uint32_t>(mapping_.size());
}

uint8_t* DataMemoryStorage::Data() {
  return mapping_.GetMemoryAs<uint8_t>();
}

int DataMemoryStorage::Write(int64_t offset, const void* data, uint32_t size) {
  Lock();
  const int result = WriteLocked(offset, data, size);
  Unlock();
  return result;
}

namespace {

// Whether `size` bytes at `offset` lie within `capacity` bytes; no sum can
// wrap, and a negative offset never fits.
bool Fits(int64_t offset, uint32_t size, uint64_t capacity) {
  return offset >= 0 && static_cast<uint64_t>(offset) <= capacity &&
         size <= capacity - static_cast<uint64_t>(offset);
}

}  // namespace

int DataMemoryStorage::WriteLocked(int64_t offset,
                                   const void* data,
                                   uint32_t size) {
  if (!data || size == 0)
    return 0;
  if (!Fits(offset, size, mapping_.size()))
    Grow(offset, size);
  // The result is an int: a single write of 2 GiB or more cannot report its
  // count and is refused.
  if (!Fits(offset, size, mapping_.size()) ||
      size > static_cast<uint32_t>(INT32_MAX)) {
    return -1;
  }
  std::memcpy(mapping_.GetMemoryAs<uint8_t>() + offset, data, size);
  last_write_end_ = offset + size;
  written_size_ = std::max(written_size_, last_write_end_);
  return static_cast<int>(size);
}

// One growth step, sized by the write rather than its offset: at least
// doubling, so that data arriving in small writes costs a number of steps
// that grows with the logarithm of its size. The region grows in place, so
// the bytes written so far are neither copied nor held twice. A write that
// could not fit into the largest region does not grow it. A failure keeps
// the old region, mapping and bytes.
void DataMemoryStorage::Grow(int64_t offset, uint32_t size) {
  using overrides::subtle::PlatformSharedMemoryRegion;
  // The largest section the platform makes, whole steps of its granularity.
  constexpr uint64_t kLargest =
      PlatformSharedMemoryRegion::kMaxRegionSize &
      ~uint64_t{PlatformSharedMemoryRegion::kSectionGranularity - 1};
  const uint64_t current = region_.GetSize();
  if (!region_.IsValid() || current >= kLargest ||
      !Fits(offset, size, kLargest)) {
    return;
  }
  const uint64_t step = std::max({kGrowthStep, uint64_t{size}, current});
  const uint64_t new_size = std::min(current + step, kLargest);
  if (!region_.Grow(new_size))
    return;
  overrides::WritableSharedMemoryMapping mapping = region_.Map();
  if (!mapping.IsValid())
    return;
  mapping_ = std::move(mapping);
  ++growths_;
}

void DataMemoryStorage::Unmap() {
  mapping_ = overrides::WritableSharedMemoryMapping();
}

bool DataMemoryStorage::Remap() {
  if (!region_.IsValid())
    return false;
  mapping_ = region_.Map();
  return mapping_.IsValid();
}

}  // namespace base
