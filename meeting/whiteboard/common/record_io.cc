/*
 * Turns written bytes into shared memory blocks and opens such blocks again for reading. Each
 * direction ties the bytes to an owner: the block deletes its stream when released, and the reader
 * holds the data handle.
 */
#include "meeting/whiteboard/common/record_io.h"

#include "base/bind.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/jbase/wrapped_static_memory.h"
#include "meeting/whiteboard/common/wire_reading.h"

namespace wb {

scoped_refptr<base::WrappedMemory> TakeStreamBytes(
    std::unique_ptr<base::MemoryStream> stream) {
  // Buffer and size are read here, before release() below empties `stream`.
  auto block = base::MakeRefCounted<base::WrappedStaticMemory>(
      stream->buffer(), static_cast<int32_t>(stream->size()));
  // The block only points into the stream's buffer, so the stream has to live until the block lets
  // go.
  block->set_release_callback(base::BindOnce(
      [](base::MemoryStream* owned) { delete owned; }, stream.release()));
  return block;
}

scoped_refptr<base::WrappedMemory> MakeBlock(std::vector<uint8_t> bytes) {
  return base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
}

scoped_refptr<base::WrappedMemory> MakePayloadHeader(uint32_t length) {
  std::vector<uint8_t> bytes(8, 0);
  base::ByteStream::WriteUInt32At(bytes.data(), 0, length);
  return MakeBlock(std::move(bytes));
}

RecordReader::RecordReader(base::WrappedMemory* memory, int64_t offset)
    : offset_(offset) {
  const int64_t size = memory ? memory->size() : 0;
  if (offset < 0 || offset > size)
    ThrowReadFailure();
  data_ = memory->data();
  if (!data_.data() && size > 0)
    ThrowReadFailure();
  // A 100-byte record opened at 8 leaves 92 bytes; an offset equal to the size gives an empty
  // stream.
  stream_.emplace(data_.data() ? data_.data() + offset : nullptr,
                  static_cast<size_t>(size - offset));
}

RecordReader::~RecordReader() {
  // The stream goes before the handle that keeps its bytes.
  stream_.reset();
}

}  // namespace wb
