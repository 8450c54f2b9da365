// A byte ring of power-of-two capacity with free-running 32-bit read and write
// counters: "full" and "empty" need no spare slot and every index is a mask of
// a counter. No lock: users serialise access themselves.
#ifndef CORE_JBASE_RING_BUFFER_H_
#define CORE_JBASE_RING_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/jbase/memory_allocator.h"

namespace base {

class RingBuffer {
 public:
  // Capacity is |size| rounded up to a power of two (at most 2^31); memory
  // comes from |allocator|, or the heap without one. When the memory cannot
  // be had the ring has capacity 0 and takes nothing.
  explicit RingBuffer(
      size_t size,
      std::unique_ptr<MemoryAllocatorInterface> allocator = nullptr);
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;
  ~RingBuffer();

  size_t ReadAvailable() const { return write_count_ - read_count_; }
  size_t WriteAvailable() const {
    return capacity_ + read_count_ - write_count_;
  }
  size_t GetCapacity() const { return capacity_; }
  // Whether |size| rounds up to this ring's capacity.
  bool MatchesCapacity(size_t size) const;

  // Copy out / in up to |n| bytes across the wrap; answer the count moved.
  size_t Read(void* dst, size_t n);
  size_t Write(const void* src, size_t n);

  // The next contiguous block to read / write; |n| (when given) receives its
  // length, which may be shorter than what is available when it wraps.
  const uint8_t* GetReadPointer(size_t* n) const;
  uint8_t* GetWritePointer(size_t* n);
  void CommitRead(size_t n);
  void CommitWrite(size_t n);

  void Clear();

  void SetCountersForTesting(uint32_t read_count, uint32_t write_count) {
    read_count_ = read_count;
    write_count_ = write_count;
  }

  // |size| rounded up to a power of two; 0 beyond 2^31.
  static uint32_t RoundUpCapacity(size_t size);

 private:
  uint32_t Offset(uint32_t count) const { return count & (capacity_ - 1); }

  std::unique_ptr<MemoryAllocatorInterface> allocator_;
  uint8_t* buffer_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t write_count_ = 0;
  uint32_t read_count_ = 0;
};

}  // namespace base

#endif  // CORE_JBASE_RING_BUFFER_H_
