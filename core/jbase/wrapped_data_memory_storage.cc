#include "core/jbase/wrapped_data_memory_storage.h"

#include "base/bind.h"

namespace base {

namespace {

void UnlockStorage(scoped_refptr<DataMemoryStorage> storage) {
  storage->Unlock();
}

}  // namespace

WrappedDataMemoryStorage::WrappedDataMemoryStorage(
    scoped_refptr<DataMemoryStorage> storage,
    int64_t offset,
    int32_t size)
    : storage_(std::move(storage)), offset_(offset), size_(size) {}

WrappedDataMemoryStorage::~WrappedDataMemoryStorage() = default;

ReleasableMemory WrappedDataMemoryStorage::data() {
  storage_->Lock();
  uint8_t* start = storage_->Data();
  // Checked under the lock: the storage may have grown since the window was
  // made, never shrunk, but a window past its end must not be read.
  const bool inside =
      offset_ >= 0 && size_ >= 0 &&
      static_cast<uint64_t>(offset_) + size_ <= storage_->size();
  return ReleasableMemory(start && inside ? start + offset_ : nullptr,
                          BindOnce(&UnlockStorage, storage_));
}

int32_t WrappedDataMemoryStorage::size() {
  return size_;
}

}  // namespace base
