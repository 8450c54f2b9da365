/*
 * Writes a protobuf message to a byte stream as a size and a body, and reads it back in two steps.
 * ReadProtobufSize has to run first: it leaves the stream at the body and yields the size that
 * ReadProtobufBody or ParseProtobufBody needs. Both directions work in the stream's own buffer
 * where they can and go through a temporary string otherwise.
 */
#include "meeting/conference/common/protobuf_stream.h"

#include <limits>
#include <string>

namespace base {

void WriteProtobufMessage(ByteStream& stream,
                          const google::protobuf::MessageLite& message) {
  // ByteSizeLong also caches the sizes that SerializeWithCachedSizesToArray relies on below, so
  // the message must not change in between.
  const size_t size = message.ByteSizeLong();
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw new ByteStream::Exception("WriteBytes", "WriteBufferError");
  stream.WriteUInt32(static_cast<uint32_t>(size));
  if (size == 0)
    return;
  if (stream.buffer()) {
    // Extend first: growing may move the buffer.
    stream.Skip(size);
    const size_t end = stream.Tell();
    if (stream.buffer() && end >= size && end <= stream.capacity()) {
      uint8_t* body = const_cast<uint8_t*>(stream.buffer()) + (end - size);
      message.SerializeWithCachedSizesToArray(body);
      return;
    }
    // The extended range cannot be used directly, so go back to the start of the body and let
    // WriteBytes fill it.
    stream.Seek(end - size);
  }
  std::string bytes;
  message.SerializeToString(&bytes);
  stream.WriteBytes(bytes.data(), bytes.size());
}

uint32_t ReadProtobufSize(ByteStream& stream) {
  const int32_t size = stream.ReadInt32();
  size_t available = 0;
  const bool known = stream.GetAvailable(&available);
  // An oversized body is caught here only when the stream knows what is left. At position 4 with
  // size 100 and 20 bytes left, the exception says newpos=104, oldpos=4.
  if (size < 0 || (known && static_cast<size_t>(size) > available)) {
    const size_t pos = stream.Tell();
    throw new ByteStream::Exception(
        "Skip", "BufferOverError newpos=%d, oldpos=%d",
        static_cast<int>(static_cast<int64_t>(pos) + size),
        static_cast<int>(pos));
  }
  return static_cast<uint32_t>(size);
}

void ReadProtobufBody(ByteStream& stream,
                      uint32_t size,
                      google::protobuf::MessageLite* message) {
  // The result is deliberately not checked: a bad body must not stop the
  // records after it.
  (void)ParseProtobufBody(stream, size, message);
}

bool ParseProtobufBody(ByteStream& stream,
                       uint32_t size,
                       google::protobuf::MessageLite* message) {
  const size_t pos = stream.Tell();
  if (stream.buffer() && pos + size <= stream.size()) {
    // The parse clears the message first.
    const bool parsed =
        message->ParseFromArray(stream.buffer() + pos, static_cast<int>(size));
    stream.Seek(pos + size);
    return parsed;
  }
  std::string bytes(size, '\0');
  stream.ReadBytes(bytes.data(), size);
  return message->ParseFromString(bytes);
}

}  // namespace base
