#include "meeting/screenshare/core/desktop_frame_buffer.h"

#include <limits>
#include <utility>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"

namespace ss {

DesktopFrameBuffer::DesktopFrameBuffer() = default;

DesktopFrameBuffer::DesktopFrameBuffer(
    uint32_t id,
    const DesktopRect& rect,
    scoped_refptr<base::RefCountedMemory> data)
    : id_(id), rect_(rect), data_(std::move(data)) {}

DesktopFrameBuffer::~DesktopFrameBuffer() = default;

const uint8_t* DesktopFrameBuffer::bytes() const {
  return data_ ? data_->front() : nullptr;
}

size_t DesktopFrameBuffer::size() const {
  return data_ ? data_->size() : 0;
}

void DesktopFrameBuffer::Read(base::ByteStream& stream) {
  id_ = stream.ReadUInt32();
  stream.ReadUInt16();  // reserved
  rect_.Read(stream);
  const int32_t length = stream.ReadInt32();
  size_t available = 0;
  stream.GetAvailable(&available);
  if (length < 0 || static_cast<size_t>(length) > available) {
    throw new base::ByteStream::Exception("DesktopFrameBuffer",
                                          "length %d with %zu bytes left",
                                          length, available);
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  stream.ReadBytes(bytes.data(), bytes.size());
  data_ = base::RefCountedBytes::TakeVector(&bytes);
}

void DesktopFrameBuffer::Write(base::ByteStream& stream) const {
  const size_t length = size();
  if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw new base::ByteStream::Exception("DesktopFrameBuffer",
                                          "%zu bytes do not fit", length);
  }
  stream.WriteUInt32(id_);
  stream.WriteUInt16(0);
  rect_.Write(stream);
  stream.WriteInt32(static_cast<int32_t>(length));
  stream.WriteBytes(bytes(), length);
}

}  // namespace ss
