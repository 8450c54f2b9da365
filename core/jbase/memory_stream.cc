#include "core/jbase/memory_stream.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace base {
namespace {

size_t RoundUpTo8(size_t n) {
  return (n + 7) & ~size_t{7};
}

}  // namespace

MemoryStream::MemoryStream() = default;

MemoryStream::MemoryStream(size_t n) {
  if (n > 0)
    Allocate(n <= kMaxMemoryStreamCapacity ? RoundUpTo8(n) : 0);
}

MemoryStream::MemoryStream(const char* text, bool read_only)
    : MemoryStream(text, text ? std::strlen(text) : 0, read_only) {}

MemoryStream::MemoryStream(const void* data, size_t n, bool read_only) {
  set_read_only(read_only);
  if (n == 0 || n > kMaxMemoryStreamCapacity || !Allocate(RoundUpTo8(n)))
    return;
  std::memcpy(storage(), data, n);
  set_size(static_cast<uint32_t>(n));
}

MemoryStream::~MemoryStream() = default;

bool MemoryStream::Allocate(size_t n) {
  if (n == 0)
    return false;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[n]);
  if (!block)
    return false;
  owned_ = std::move(block);
  set_storage(owned_.get());
  set_capacity(static_cast<uint32_t>(n));
  return true;
}

StreamResult MemoryStream::DoReserve(size_t n, int* error) {
  if (capacity() >= n)
    return SR_SUCCESS;
  std::unique_ptr<uint8_t[]> block;
  if (n <= 0xFFFFFFFF)
    block.reset(new (std::nothrow) uint8_t[n]);
  if (!block) {
    if (error)
      *error = kOutOfMemory;
    return SR_ERROR;
  }
  if (size())
    std::memcpy(block.get(), storage(), size());
  owned_ = std::move(block);
  set_storage(owned_.get());
  set_capacity(static_cast<uint32_t>(n));
  return SR_SUCCESS;
}

}  // namespace base
