// Pooled memory for packet buffers and receive blocks: blocks of power-of-two
// size classes, reused last-in first-out and let go after 10 idle seconds.
#ifndef CORE_AIO_MEMORY_POOL_H_
#define CORE_AIO_MEMORY_POOL_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/circular_deque.h"
#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/tick_clock.h"
#include "base/time.h"

namespace aio {

// One block of bytes. An owning block frees its memory on destruction; a view
// shares another block's bytes and runs its release closure when it dies,
// which is how pooled memory finds its way back to its class.
class MemoryBlock : public base::RefCountedThreadSafe<MemoryBlock> {
 public:
  // Owning block of `size` bytes (not initialised); 0 allocates nothing.
  explicit MemoryBlock(uint32_t size);
  // Non-owning view of `other`: same data and size, length 0.
  explicit MemoryBlock(const MemoryBlock& other);
  MemoryBlock& operator=(const MemoryBlock&) = delete;

  uint8_t* data() const { return data_; }
  uint32_t size() const { return size_; }
  uint32_t length() const { return length_; }
  // Stores min(size, n).
  void set_length(uint32_t n) { length_ = n < size_ ? n : size_; }
  // Run once by the destructor, after the owned memory is freed.
  void set_release(base::OnceClosure release) { release_ = std::move(release); }

 private:
  friend class base::RefCountedThreadSafe<MemoryBlock>;
  ~MemoryBlock();

  std::unique_ptr<uint8_t[]> owned_;
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t length_ = 0;
  base::OnceClosure release_;
};

// The free blocks of one size class. Takes and returns happen under its lock,
// on any thread.
class MemorySubPool : public base::RefCountedThreadSafe<MemorySubPool> {
 public:
  // A free block idle for longer than this is let go.
  static constexpr base::TimeDelta kMaxIdle = base::TimeDelta::FromSeconds(10);

  // At most `max_free` free blocks are kept; one returned beyond that is
  // freed at once.
  explicit MemorySubPool(const base::TickClock* clock,
                         size_t max_free = static_cast<size_t>(-1));

  // A view onto a reused or new block of exactly `size` bytes; the bytes go
  // back to this class when the view's last reference drops.
  scoped_refptr<MemoryBlock> Take(uint32_t size);
  // Frees the idle blocks, keeping the most recently returned one.
  void Purge();
  // Frees every free block; blocks returned later are freed at once.
  void Close();

  size_t free_count();
  // Blocks handed out and not yet returned.
  size_t in_use_count() const {
    return in_use_.load(std::memory_order_relaxed);
  }

 private:
  friend class base::RefCountedThreadSafe<MemorySubPool>;
  struct FreeEntry {
    base::TimeTicks returned;
    scoped_refptr<MemoryBlock> block;
  };
  ~MemorySubPool();

  void ReturnBlock(scoped_refptr<MemoryBlock> block);
  // Number of entries from the front, at most `limit`, idle past kMaxIdle.
  size_t CountIdleLocked(base::TimeTicks now, size_t limit) const;

  const base::TickClock* const clock_;
  const size_t max_free_;
  base::Lock lock_;
  bool closed_ = false;
  base::circular_deque<FreeEntry> free_;
  std::atomic<size_t> in_use_{0};
};

// Size classes from `smallest` to `largest` (both powers of two). Sizes
// without a class (0, above the largest) are served unpooled.
class MemoryPool {
 public:
  // The packet pool: 8 to 65536 bytes; the block pool: 512 to 8192 bytes;
  // the large pool: 131072 bytes to 8 MiB, keeping at most
  // kLargeFreeBytesPerClass of free blocks in each class.
  static std::unique_ptr<MemoryPool> CreatePacketPool(
      const base::TickClock* clock);
  static std::unique_ptr<MemoryPool> CreateBlockPool(
      const base::TickClock* clock);
  static std::unique_ptr<MemoryPool> CreateLargePool(
      const base::TickClock* clock);
  static constexpr size_t kLargeFreeBytesPerClass = 64u << 20;

  // `max_free_bytes` bounds the free blocks each class keeps (at least one
  // block); 0 keeps any number.
  MemoryPool(uint32_t smallest,
             uint32_t largest,
             const base::TickClock* clock,
             size_t max_free_bytes = 0);
  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;
  // Closes every class; handed-out blocks stay valid.
  ~MemoryPool();

  // A block of at least `size` bytes (the class size), length 0.
  scoped_refptr<MemoryBlock> Allocate(uint32_t size);
  // A block holding a copy of `n` bytes; its length is n.
  scoped_refptr<MemoryBlock> AllocateCopy(const void* data, uint32_t n);
  // The periodic trim, run by the engine's long-running worker.
  void Purge();
  // Bytes of the class blocks handed out and not yet returned.
  size_t in_use_bytes() const;

  // -1 when `size` has no class.
  int ClassIndex(uint32_t size) const;
  uint32_t ClassSize(int index) const { return smallest_ << index; }
  MemorySubPool* sub_pool(int index) const { return classes_[index].get(); }
  size_t class_count() const { return classes_.size(); }

 private:
  const uint32_t smallest_;
  const int smallest_log2_;
  std::vector<scoped_refptr<MemorySubPool>> classes_;
};

}  // namespace aio

#endif  // CORE_AIO_MEMORY_POOL_H_
