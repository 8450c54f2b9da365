// The two halves of writing and reading one block of an item record: a
// growable stream whose bytes become a shared block without a copy, and a
// byte stream over the rest of a record's memory from an offset.
#ifndef MEETING_WHITEBOARD_COMMON_RECORD_IO_H_
#define MEETING_WHITEBOARD_COMMON_RECORD_IO_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/wrapped_memory.h"

namespace wb {

// The bytes written to `stream`, as a block that owns the stream from then
// on (trimmed to what was written; nothing is copied).
scoped_refptr<base::WrappedMemory> TakeStreamBytes(
    std::unique_ptr<base::MemoryStream> stream);

// A block holding a copy of `bytes`.
scoped_refptr<base::WrappedMemory> MakeBlock(std::vector<uint8_t> bytes);

// The 8-byte payload header: the length, then a zero word.
scoped_refptr<base::WrappedMemory> MakePayloadHeader(uint32_t length);

// A read-only byte stream over `memory` from `offset` to its end. The data
// handle (and with it any lock of the memory) is held while the reader
// lives, so a reader must end before another one over the same storage is
// opened. An offset outside the memory is the stream's read failure.
class RecordReader {
 public:
  RecordReader(base::WrappedMemory* memory, int64_t offset);
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  base::ByteStream& stream() { return *stream_; }
  // Bytes read so far.
  uint32_t consumed() const { return stream_->position(); }
  // The offset in the memory of the stream's position.
  int64_t absolute_position() const { return offset_ + stream_->position(); }

 private:
  base::ReleasableMemory data_;
  const int64_t offset_;
  std::optional<base::ByteStream> stream_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_RECORD_IO_H_
