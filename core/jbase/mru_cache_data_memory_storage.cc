#include "core/jbase/mru_cache_data_memory_storage.h"

#include <utility>

namespace base {

MRUCacheDataMemoryStorage::CacheEntry::CacheEntry(
    MRUCacheDataMemoryStorage* storage)
    : reference_(storage), notify_(storage) {}

MRUCacheDataMemoryStorage::CacheEntry::CacheEntry(CacheEntry&& other) noexcept
    : reference_(std::move(other.reference_)),
      notify_(std::exchange(other.notify_, nullptr)) {}

MRUCacheDataMemoryStorage::CacheEntry&
MRUCacheDataMemoryStorage::CacheEntry::operator=(CacheEntry&& other) noexcept {
  if (this != &other) {
    Evict();
    reference_ = std::move(other.reference_);
    notify_ = std::exchange(other.notify_, nullptr);
  }
  return *this;
}

MRUCacheDataMemoryStorage::CacheEntry::~CacheEntry() {
  Evict();
}

void MRUCacheDataMemoryStorage::CacheEntry::Evict() {
  if (notify_)
    std::exchange(notify_, nullptr)->OnEvicted();
  // May delete the storage.
  reference_ = nullptr;
}

MRUCacheDataMemoryStorage::MRUCacheDataMemoryStorage(Cache* cache,
                                                     uint32_t initial_size)
    : DataMemoryStorage(initial_size),
      cache_(cache),
      key_(UnguessableToken::Create()) {
  if (cache_ && IsMapped())
    cache_->Put(key_, CacheEntry(this));
}

MRUCacheDataMemoryStorage::~MRUCacheDataMemoryStorage() {
  if (cache_ && IsMapped()) {
    Cache* cache = std::exchange(cache_, nullptr);
    cache->EraseKey(key_);
  }
}

int MRUCacheDataMemoryStorage::Write(int64_t offset,
                                     const void* data,
                                     uint32_t size) {
  if (!EnsureMapped())
    return -1;
  return DataMemoryStorage::Write(offset, data, size);
}

uint8_t* MRUCacheDataMemoryStorage::Data() {
  if (!EnsureMapped())
    return nullptr;
  return DataMemoryStorage::Data();
}

bool MRUCacheDataMemoryStorage::EnsureMapped() {
  if (!cache_)
    return true;
  if (IsMapped()) {
    cache_->Get(key_);  // now the most recently used
    return true;
  }
  if (!IsRegionValid() || !Remap())
    return false;
  cache_->Put(key_, CacheEntry(this));
  return true;
}

void MRUCacheDataMemoryStorage::OnEvicted() {
  if (cache_)
    Unmap();
}

}  // namespace base
