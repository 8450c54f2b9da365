// A file stream of fixed maximum size for logs that must not grow: once the
// write position reaches the maximum it wraps back to half of it, so the first
// half keeps the earliest data and the second half the most recent. Reading it
// back (through the same object, which remembers where it wrote last) yields
// the earliest part, the older part of the ring, then the newest part.
#ifndef CORE_JBASE_CIRCULAR_FILE_STREAM_H_
#define CORE_JBASE_CIRCULAR_FILE_STREAM_H_

#include <cstddef>
#include <cstdint>

#include "core/jbase/file_stream.h"

namespace base {

class CircularFileStream : public FileStream {
 public:
  // With a maximum of 0 every write succeeds and takes nothing.
  explicit CircularFileStream(size_t max_write_size);
  ~CircularFileStream() override;

  StreamResult Read(void* dst, size_t n, size_t* read, int* error) override;
  // Never crosses the maximum in one call.
  StreamResult Write(const void* data,
                     size_t n,
                     size_t* written,
                     int* error) override;
  // A read-mode open decides from the file size and the kept write position
  // whether the file wrapped, and starts reading at its earliest data.
  bool Open(const FilePath& path, int flags) override;

 private:
  enum ReadSegment { kEarliest = 0, kMiddle = 1, kLatest = 2 };

  // Seeks to |pos| and makes it this stream's position.
  void MoveTo(uint32_t pos);

  const uint32_t max_write_size_;
  uint32_t stream_position_ = 0;
  const uint32_t marked_position_;
  uint32_t last_write_position_ = 0;
  ReadSegment read_segment_ = kLatest;
  uint32_t bytes_left_ = 0;
};

}  // namespace base

#endif  // CORE_JBASE_CIRCULAR_FILE_STREAM_H_
