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
    Grow(size);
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

// One growth step, sized by the write rather than its offset. A failure
// keeps the old region, mapping and bytes.
void DataMemoryStorage::Grow(uint32_t size) {
  const uint64_t new_size =
      mapping_.size() + std::max<uint64_t>(kGrowthStep, size);
  if (new_size > overrides::subtle::PlatformSharedMemoryRegion::kMaxRegionSize)
    return;
  overrides::WritableSharedMemoryRegion region =
      overrides::WritableSharedMemoryRegion::Create(new_size);
  if (!region.IsValid())
    return;
  overrides::WritableSharedMemoryMapping mapping = region.Map();
  if (!mapping.IsValid())
    return;
  if (mapping_.IsValid() && written_size_ > 0) {
    // The bytes kept are those written so far; the old mapping holds them
    // all, since every successful write ended inside it.
    const uint64_t keep = std::min<uint64_t>(
        static_cast<uint64_t>(written_size_), mapping_.size());
    std::memcpy(mapping.memory(), mapping_.memory(), keep);
  }
  mapping_ = std::move(mapping);
  region_ = std::move(region);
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
