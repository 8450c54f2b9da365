#include "core/aio/buffer_pools.h"

#include "base/lock.h"
#include "base/logging.h"

namespace aio {

struct ScopedBufferPools::Pools {
  explicit Pools(const base::TickClock* clock)
      : packet_pool(MemoryPool::CreatePacketPool(clock)),
        block_pool(MemoryPool::CreateBlockPool(clock)),
        large_pool(MemoryPool::CreateLargePool(clock)) {}

  const std::unique_ptr<MemoryPool> packet_pool;
  const std::unique_ptr<MemoryPool> block_pool;
  const std::unique_ptr<MemoryPool> large_pool;
};

namespace {

// Guards the shared pointer and the share count against an engine stopping
// while another thread makes a buffer.
base::Lock& PoolsLock() {
  static base::Lock* lock = new base::Lock();
  return *lock;
}
ScopedBufferPools::Pools* g_pools = nullptr;
int g_shares = 0;

// A size above its own pool's classes goes to the next larger pool: fresh
// memory of that size is costly, since every page of it faults in when it
// is first written, and large messages tend to come in runs.
scoped_refptr<MemoryBlock> Allocate(bool packet, uint32_t size) {
  base::AutoLock hold(PoolsLock());
  if (!g_pools)
    return base::MakeRefCounted<MemoryBlock>(size);
  MemoryPool* const pools[] = {
      packet ? nullptr : g_pools->block_pool.get(),
      g_pools->packet_pool.get(),
      g_pools->large_pool.get(),
  };
  for (MemoryPool* pool : pools) {
    if (pool && pool->ClassIndex(size) >= 0)
      return pool->Allocate(size);
  }
  return base::MakeRefCounted<MemoryBlock>(size);
}

ScopedBufferPools::Pools* AcquirePools(const base::TickClock* clock) {
  base::AutoLock hold(PoolsLock());
  if (g_shares++ == 0) {
    DCHECK(!g_pools);
    g_pools = new ScopedBufferPools::Pools(clock);
  }
  return g_pools;
}

}  // namespace

ScopedBufferPools::ScopedBufferPools(const base::TickClock* clock)
    : pools_(AcquirePools(clock)) {}

ScopedBufferPools::~ScopedBufferPools() {
  Pools* last = nullptr;
  {
    base::AutoLock hold(PoolsLock());
    CHECK_GT(g_shares, 0);
    if (--g_shares == 0) {
      last = g_pools;
      g_pools = nullptr;
    }
  }
  // Closing the classes frees the idle blocks; blocks still in use are freed
  // when they come back.
  delete last;
}

MemoryPool* ScopedBufferPools::packet_pool() const {
  return pools_->packet_pool.get();
}

MemoryPool* ScopedBufferPools::block_pool() const {
  return pools_->block_pool.get();
}

MemoryPool* ScopedBufferPools::large_pool() const {
  return pools_->large_pool.get();
}

void ScopedBufferPools::Purge() {
  pools_->block_pool->Purge();
  pools_->packet_pool->Purge();
  pools_->large_pool->Purge();
}

int ScopedBufferPools::ShareCountForTesting() {
  base::AutoLock hold(PoolsLock());
  return g_shares;
}

scoped_refptr<MemoryBlock> AllocatePacketBlock(uint32_t size) {
  return Allocate(true, size);
}

scoped_refptr<MemoryBlock> AllocateReceiveBlock(uint32_t size) {
  return Allocate(false, size);
}

}  // namespace aio
