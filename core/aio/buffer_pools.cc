#include "core/aio/buffer_pools.h"

#include <atomic>

#include "base/lock.h"
#include "base/logging.h"

namespace aio {
namespace {

// Guards the installed pointers against a stop racing a buffer's creation on
// another thread.
base::Lock& PoolsLock() {
  static base::Lock* lock = new base::Lock();
  return *lock;
}
ScopedBufferPools* g_pools = nullptr;

scoped_refptr<MemoryBlock> Allocate(bool packet, uint32_t size) {
  base::AutoLock hold(PoolsLock());
  if (!g_pools)
    return base::MakeRefCounted<MemoryBlock>(size);
  return (packet ? g_pools->packet_pool() : g_pools->block_pool())
      ->Allocate(size);
}

}  // namespace

ScopedBufferPools::ScopedBufferPools(const base::TickClock* clock)
    : packet_pool_(MemoryPool::CreatePacketPool(clock)),
      block_pool_(MemoryPool::CreateBlockPool(clock)) {
  base::AutoLock hold(PoolsLock());
  CHECK(!g_pools) << "buffer pools installed twice";
  g_pools = this;
}

ScopedBufferPools::~ScopedBufferPools() {
  base::AutoLock hold(PoolsLock());
  g_pools = nullptr;
}

void ScopedBufferPools::Purge() {
  packet_pool_->Purge();
  block_pool_->Purge();
}

scoped_refptr<MemoryBlock> AllocatePacketBlock(uint32_t size) {
  return Allocate(true, size);
}

scoped_refptr<MemoryBlock> AllocateReceiveBlock(uint32_t size) {
  return Allocate(false, size);
}

}  // namespace aio
