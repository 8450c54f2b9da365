// A storage whose view is registered in a most-recently-used cache of limited
// size: when the cache evicts it, the view is unmapped (the bytes stay in the
// region) and it is mapped again on its next use.
#ifndef CORE_JBASE_MRU_CACHE_DATA_MEMORY_STORAGE_H_
#define CORE_JBASE_MRU_CACHE_DATA_MEMORY_STORAGE_H_

#include "base/mru_cache.h"
#include "base/unguessable_token.h"
#include "core/jbase/data_memory_storage.h"

namespace base {

// The storages of one cache are used from one thread; the cache must outlive
// them.
class MRUCacheDataMemoryStorage : public DataMemoryStorage {
 public:
  // What the cache holds for a mapped storage: a counted reference that keeps
  // it alive, and the storage to tell when the cache lets go of the entry.
  class CacheEntry {
   public:
    explicit CacheEntry(MRUCacheDataMemoryStorage* storage);
    CacheEntry(CacheEntry&& other) noexcept;
    CacheEntry& operator=(CacheEntry&& other) noexcept;
    CacheEntry(const CacheEntry&) = delete;
    CacheEntry& operator=(const CacheEntry&) = delete;
    // Evicts: unmaps the storage and releases the reference.
    ~CacheEntry();

   private:
    void Evict();

    scoped_refptr<MRUCacheDataMemoryStorage> reference_;
    MRUCacheDataMemoryStorage* notify_;
  };

  // At most that many storages stay mapped (0: no automatic eviction).
  using Cache = HashingMRUCache<UnguessableToken, CacheEntry>;

  // `cache` (not owned) may be null: the storage then behaves as a plain one.
  MRUCacheDataMemoryStorage(Cache* cache, uint32_t initial_size);

  // Both map the storage again first when the cache had evicted it: -1 and
  // null when that fails.
  int Write(int64_t offset, const void* data, uint32_t size) override;
  uint8_t* Data() override;

  const UnguessableToken& key() const { return key_; }

 private:
  ~MRUCacheDataMemoryStorage() override;

  bool EnsureMapped();
  void OnEvicted();

  Cache* cache_;
  const UnguessableToken key_;
};

}  // namespace base

#endif  // CORE_JBASE_MRU_CACHE_DATA_MEMORY_STORAGE_H_
