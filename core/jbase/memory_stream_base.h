// A byte stream whose storage grows as it is written; derived streams decide
// where the bytes live through DoReserve.
#ifndef CORE_JBASE_MEMORY_STREAM_BASE_H_
#define CORE_JBASE_MEMORY_STREAM_BASE_H_

#include <cstddef>
#include <cstdint>

#include "core/jbase/byte_stream.h"

namespace base {

// The largest capacity a 32-bit memory stream can have that is a multiple
// of 8.
inline constexpr uint32_t kMaxMemoryStreamCapacity = 0xFFFFFFF8;

class MemoryStreamBase : public ByteStream {
 public:
  // Error number a stream stores when it cannot allocate while growing.
  static constexpr int kOutOfMemory = 12;

  MemoryStreamBase();
  ~MemoryStreamBase() override;

  // Grows first when the stream is full: to at least the next multiple of
  // 1024 above the needed end and at least twice the capacity.
  StreamResult Write(const void* data,
                     size_t n,
                     size_t* written,
                     int* error) override;
  bool ReserveSize(size_t n) override;

  // Makes room for |n| bytes of capacity. This base never allocates: it
  // answers end of stream when |n| exceeds the capacity.
  virtual StreamResult DoReserve(size_t n, int* error);
};

}  // namespace base

#endif  // CORE_JBASE_MEMORY_STREAM_BASE_H_
