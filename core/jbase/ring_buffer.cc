#include "core/jbase/ring_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace base {

RingBuffer::RingBuffer(size_t size,
                       std::unique_ptr<MemoryAllocatorInterface> allocator)
    : allocator_(allocator ? std::move(allocator)
                           : std::make_unique<DefaultMemoryAllocatorImpl>()) {
  const uint32_t capacity = RoundUpCapacity(size);
  if (capacity)
    buffer_ = static_cast<uint8_t*>(allocator_->Allocate(capacity));
  if (buffer_)
    capacity_ = capacity;
}

RingBuffer::~RingBuffer() {
  if (buffer_)
    allocator_->Free(buffer_);
}

uint32_t RingBuffer::RoundUpCapacity(size_t size) {
  if (size > (size_t{1} << 31))
    return 0;
  return static_cast<uint32_t>(std::bit_ceil(std::max<size_t>(size, 1)));
}

bool RingBuffer::MatchesCapacity(size_t size) const {
  return RoundUpCapacity(size) == capacity_;
}

size_t RingBuffer::Read(void* dst, size_t n) {
  const size_t k = std::min(n, ReadAvailable());
  if (k == 0)
    return 0;
  const uint32_t off = Offset(read_count_);
  const size_t first = std::min<size_t>(k, capacity_ - off);
  std::memcpy(dst, buffer_ + off, first);
  std::memcpy(static_cast<uint8_t*>(dst) + first, buffer_, k - first);
  read_count_ += static_cast<uint32_t>(k);
  return k;
}

size_t RingBuffer::Write(const void* src, size_t n) {
  const size_t k = std::min(n, WriteAvailable());
  if (k == 0)
    return 0;
  const uint32_t off = Offset(write_count_);
  const size_t first = std::min<size_t>(k, capacity_ - off);
  std::memcpy(buffer_ + off, src, first);
  std::memcpy(buffer_, static_cast<const uint8_t*>(src) + first, k - first);
  write_count_ += static_cast<uint32_t>(k);
  return k;
}

const uint8_t* RingBuffer::GetReadPointer(size_t* n) const {
  if (!buffer_) {
    if (n)
      *n = 0;
    return nullptr;
  }
  const uint32_t off = Offset(read_count_);
  if (n)
    *n = std::min<size_t>(ReadAvailable(), capacity_ - off);
  return buffer_ + off;
}

uint8_t* RingBuffer::GetWritePointer(size_t* n) {
  if (!buffer_) {
    if (n)
      *n = 0;
    return nullptr;
  }
  const uint32_t off = Offset(write_count_);
  if (n)
    *n = std::min<size_t>(WriteAvailable(), capacity_ - off);
  return buffer_ + off;
}

void RingBuffer::CommitRead(size_t n) {
  read_count_ += static_cast<uint32_t>(std::min(n, ReadAvailable()));
}

void RingBuffer::CommitWrite(size_t n) {
  write_count_ += static_cast<uint32_t>(std::min(n, WriteAvailable()));
}

void RingBuffer::Clear() {
  read_count_ = 0;
  write_count_ = 0;
}

}  // namespace base
