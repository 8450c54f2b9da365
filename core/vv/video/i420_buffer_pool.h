// vv::I420BufferPool: recycles I420 buffers of one size for a source that
// delivers frames at a steady rate. CreateBuffer hands out a non-owning view;
// when the view dies its buffer comes back to the pool, is reused last-in
// first-out and freed after ten idle seconds (checked whenever a buffer comes
// back). Destroying the pool frees the idle buffers; buffers still out are
// freed when they come back.
//
// CreateBuffer may be called from any thread; views die on any thread.
#ifndef CORE_VV_VIDEO_I420_BUFFER_POOL_H_
#define CORE_VV_VIDEO_I420_BUFFER_POOL_H_

#include <cstdint>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {

class I420BufferPool {
 public:
  // `clock` (for tests) must outlive every buffer handed out; null means the
  // default tick clock.
  explicit I420BufferPool(const base::TickClock* clock = nullptr);
  I420BufferPool(const I420BufferPool&) = delete;
  I420BufferPool& operator=(const I420BufferPool&) = delete;
  ~I420BufferPool();

  // A view of a free buffer of that size, or of a new one; null when no
  // buffer can be made.
  scoped_refptr<I420Buffer> CreateBuffer(int width, int height);

  // Buffers waiting for reuse.
  size_t FreeBufferCountForTesting() const;

 private:
  class PoolImpl;

  scoped_refptr<PoolImpl> impl_;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_I420_BUFFER_POOL_H_
