#include "core/jbase/memory_stream_base.h"

#include <algorithm>
#include <cstdint>

namespace base {
MemoryStreamBase::MemoryStreamBase() = default;

MemoryStreamBase::~MemoryStreamBase() = default;

StreamResult MemoryStreamBase::Write(const void* data,
                                     size_t n,
                                     size_t* written,
                                     int* error) {
  if (data && read_only())
    return SR_ERROR;
  if (position() >= capacity()) {
    // Inside a frame the capacity is the frame's end: nothing grows there.
    if (narrowed())
      return SR_EOS;
    const uint64_t needed_end = uint64_t{position()} + n;
    const uint64_t granule = (needed_end | 0x3FF) + 1;
    const uint64_t doubled = (uint64_t{capacity()} * 2 + 7) & ~uint64_t{7};
    const uint64_t wanted = std::min<uint64_t>(std::max(granule, doubled),
                                               kMaxMemoryStreamCapacity);
    if (wanted <= capacity()) {
      // The 32-bit stream cannot hold more.
      if (error)
        *error = kOutOfMemory;
      return SR_ERROR;
    }
    StreamResult result = DoReserve(static_cast<size_t>(wanted), error);
    if (result != SR_SUCCESS)
      return result;
    if (position() >= capacity())
      return SR_EOS;
  }
  const size_t count = std::min<size_t>(n, capacity() - position());
  // Everything beyond the data is the stream's own storage.
  PutBytes(data, count, /*zero_fill=*/true);
  if (written)
    *written = count;
  return SR_SUCCESS;
}

bool MemoryStreamBase::ReserveSize(size_t n) {
  if (narrowed())
    return capacity() >= n;
  return DoReserve(n, nullptr) == SR_SUCCESS;
}

StreamResult MemoryStreamBase::DoReserve(size_t n, int*) {
  return n > capacity() ? SR_EOS : SR_SUCCESS;
}

}  // namespace base
