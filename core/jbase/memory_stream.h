// A growable byte stream over a heap block it owns.
#ifndef CORE_JBASE_MEMORY_STREAM_H_
#define CORE_JBASE_MEMORY_STREAM_H_

#include <cstddef>
#include <memory>

#include "core/jbase/memory_stream_base.h"

namespace base {

class MemoryStream : public MemoryStreamBase {
 public:
  MemoryStream();
  // An empty stream with |n| bytes of capacity rounded up to 8. When the
  // block cannot be allocated the stream starts with none.
  explicit MemoryStream(size_t n);
  // A copy of |text| up to its terminating zero byte.
  MemoryStream(const char* text, bool read_only);
  // A copy of |n| bytes, all of them data. When the copy cannot be
  // allocated the stream starts empty (no block, no data).
  MemoryStream(const void* data, size_t n, bool read_only);
  ~MemoryStream() override;

  // Reallocates to exactly |n| bytes, keeping the data; 12 in |error| when
  // the block cannot be allocated (the old block and data stay).
  StreamResult DoReserve(size_t n, int* error) override;

 private:
  bool Allocate(size_t n);

  std::unique_ptr<uint8_t[]> owned_;
};

}  // namespace base

#endif  // CORE_JBASE_MEMORY_STREAM_H_
