// The stream receive buffers of an engine's sockets: reference-counted ring
// buffers of power-of-two capacity, reused through one class pool per size
// from 1 KiB to 64 KiB. A buffer goes back to its class pool when its last
// reference goes; an idle buffer that has waited more than ten seconds is
// freed the next time a buffer of its class comes back.
#ifndef CORE_AIO_ASYNCSOCKET_STREAM_BUFFER_POOL_H_
#define CORE_AIO_ASYNCSOCKET_STREAM_BUFFER_POOL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "core/jbase/ring_buffer.h"

namespace aio {

class StreamBufferClassPool;

// One receive buffer. Not thread-safe beyond its reference count: a buffer
// is used by the thread of the socket that holds it.
class StreamBuffer : public base::RefCountedThreadSafe<StreamBuffer> {
 public:
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  size_t ReadAvailable() const { return ring_->ReadAvailable(); }
  size_t WriteAvailable() const { return ring_->WriteAvailable(); }
  size_t capacity() const { return ring_->GetCapacity(); }
  // The first contiguous readable block; `n` receives its length.
  const uint8_t* GetReadPointer(size_t* n) const {
    return ring_->GetReadPointer(n);
  }
  void CommitRead(size_t n) { ring_->CommitRead(n); }
  // Takes as many of the `n` bytes as fit; answers that count.
  size_t Write(const void* data, size_t n) { return ring_->Write(data, n); }
  // Whether `size`, rounded up to a power of two, equals the capacity.
  bool MatchesCapacity(size_t size) const {
    return ring_->MatchesCapacity(size);
  }
  // True when the buffer returns to a class pool.
  bool pooled() const { return pool_ != nullptr; }

 private:
  friend class base::RefCountedThreadSafe<StreamBuffer>;
  friend class StreamBufferPool;
  friend class StreamBufferClassPool;

  StreamBuffer(std::unique_ptr<base::RingBuffer> ring,
               scoped_refptr<StreamBufferClassPool> pool);
  // Hands the ring back to its class pool (or frees it).
  ~StreamBuffer();

  std::unique_ptr<base::RingBuffer> ring_;
  scoped_refptr<StreamBufferClassPool> pool_;
};

// The idle list of one capacity. Held by the pool and by every buffer it
// handed out, so a buffer may outlive the pool that made it.
class StreamBufferClassPool
    : public base::RefCountedThreadSafe<StreamBufferClassPool> {
 public:
  StreamBufferClassPool(size_t capacity, const base::TickClock* clock);
  StreamBufferClassPool(const StreamBufferClassPool&) = delete;
  StreamBufferClassPool& operator=(const StreamBufferClassPool&) = delete;

  // The most recently returned idle ring that fits `size`, emptied, or a
  // new one of the class capacity.
  std::unique_ptr<base::RingBuffer> Take(size_t size);
  // Files a ring that came back and frees the ones idle for too long.
  void Return(std::unique_ptr<base::RingBuffer> ring);
  // From now on returned rings are freed; the idle ones are freed at once.
  void Stop();
  size_t IdleCount();
  size_t capacity() const { return capacity_; }

 private:
  friend class base::RefCountedThreadSafe<StreamBufferClassPool>;
  ~StreamBufferClassPool();

  const size_t capacity_;
  base::Lock lock_;
  const base::TickClock* const clock_;
  bool stopping_ = false;
  // Oldest at the front.
  std::deque<std::pair<std::unique_ptr<base::RingBuffer>, base::TimeTicks>>
      idle_;
};

class StreamBufferPool {
 public:
  static constexpr int kClassCount = 7;
  static constexpr size_t kSmallestClass = 1024;
  static constexpr size_t kLargestClass = 65536;
  // How long a buffer may stay idle before the next return frees it.
  static constexpr int64_t kMaxIdleMicroseconds = 10 * 1000 * 1000;

  // `clock` (not owned) stamps returned buffers; the default tick clock
  // when null.
  explicit StreamBufferPool(const base::TickClock* clock = nullptr);
  StreamBufferPool(const StreamBufferPool&) = delete;
  StreamBufferPool& operator=(const StreamBufferPool&) = delete;
  ~StreamBufferPool();

  // A buffer with room for at least `size` bytes: pooled for 1..65536
  // bytes, else a buffer of its own that no pool takes back.
  scoped_refptr<StreamBuffer> GetStreamBuffer(size_t size);
  // The class index (0 for 1 KiB up to 6 for 64 KiB) of `size`, or -1 for
  // 0 and sizes above 64 KiB.
  static int SizeClass(size_t size);
  // A buffer of `size` bytes that belongs to no pool.
  static scoped_refptr<StreamBuffer> NewUnpooledBuffer(size_t size);

  size_t IdleCountForTesting(int size_class);

 private:
  std::array<scoped_refptr<StreamBufferClassPool>, kClassCount> pools_;
};

}  // namespace aio

#endif  // CORE_AIO_ASYNCSOCKET_STREAM_BUFFER_POOL_H_
