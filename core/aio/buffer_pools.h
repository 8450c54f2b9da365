// The process-wide packet, block and large pools from which packet buffers
// and pooled blocks take their memory. Several engines may run at once, so the
// pools are shared: every engine holds a ScopedBufferPools share while it
// runs; the first share creates the pools and the last one destroys them.
// Without any share, buffers are still made, over unpooled memory.
#ifndef CORE_AIO_BUFFER_POOLS_H_
#define CORE_AIO_BUFFER_POOLS_H_

#include <memory>

#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "core/aio/memory_pool.h"

namespace aio {

// One share of the process's pools.
class ScopedBufferPools {
 public:
  // `clock` stamps returned blocks; it is used only when this share creates
  // the pools (it must then outlive them) and ignored otherwise.
  explicit ScopedBufferPools(const base::TickClock* clock = nullptr);
  ScopedBufferPools(const ScopedBufferPools&) = delete;
  ScopedBufferPools& operator=(const ScopedBufferPools&) = delete;
  ~ScopedBufferPools();

  // The shared pools; valid while this share lives.
  MemoryPool* packet_pool() const;
  MemoryPool* block_pool() const;
  MemoryPool* large_pool() const;
  // Trims the pools (an engine worker's 10-second tick).
  void Purge();

  // Shares alive in the process.
  static int ShareCountForTesting();

  // The process's pools; opaque outside the implementation.
  struct Pools;

 private:
  Pools* const pools_;
};

// Blocks from the shared packet pool (8 to 65536 bytes) or block pool (512
// to 8192 bytes), or unpooled blocks of exactly `size` bytes without one.
// A size above the block pool's classes is served by the packet pool, and
// one above the packet pool's by the large pool (up to 8 MiB); only larger
// sizes are unpooled.
scoped_refptr<MemoryBlock> AllocatePacketBlock(uint32_t size);
scoped_refptr<MemoryBlock> AllocateReceiveBlock(uint32_t size);

}  // namespace aio

#endif  // CORE_AIO_BUFFER_POOLS_H_
