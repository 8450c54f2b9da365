// The process-wide packet pool and block pool from which packet buffers and
// pooled blocks take their memory. The engine's start-up installs them and
// its stop removes them; without installed pools buffers are still made, over
// unpooled memory.
#ifndef CORE_AIO_BUFFER_POOLS_H_
#define CORE_AIO_BUFFER_POOLS_H_

#include <memory>

#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "core/aio/memory_pool.h"

namespace aio {

// Owns the two pools while it lives and publishes them; one at a time.
class ScopedBufferPools {
 public:
  explicit ScopedBufferPools(const base::TickClock* clock = nullptr);
  ScopedBufferPools(const ScopedBufferPools&) = delete;
  ScopedBufferPools& operator=(const ScopedBufferPools&) = delete;
  ~ScopedBufferPools();

  MemoryPool* packet_pool() const { return packet_pool_.get(); }
  MemoryPool* block_pool() const { return block_pool_.get(); }
  // Trims both pools (the engine worker's 10-second tick).
  void Purge();

 private:
  std::unique_ptr<MemoryPool> packet_pool_;
  std::unique_ptr<MemoryPool> block_pool_;
};

// Blocks from the installed packet pool (8 to 65536 bytes) or block pool (512
// to 8192 bytes), or unpooled blocks of exactly `size` bytes without one.
scoped_refptr<MemoryBlock> AllocatePacketBlock(uint32_t size);
scoped_refptr<MemoryBlock> AllocateReceiveBlock(uint32_t size);

}  // namespace aio

#endif  // CORE_AIO_BUFFER_POOLS_H_
