// The stream form of a protobuf message inside a byte stream (a 32-bit
// big-endian size, then exactly that many bytes of the serialised message)
// and the light stream objects that use it without copy-on-write.
#ifndef MEETING_CONFERENCE_COMMON_PROTOBUF_STREAM_H_
#define MEETING_CONFERENCE_COMMON_PROTOBUF_STREAM_H_

#include <google/protobuf/message_lite.h>

#include <cstdint>

#include "core/jbase/byte_stream.h"
#include "core/jbase/stream_object.h"

namespace base {

// Appends |message| in stream form, serialising straight into the stream's
// buffer where it has one. Throws the stream's exception when the stream
// cannot take the bytes.
void WriteProtobufMessage(ByteStream& stream,
                          const google::protobuf::MessageLite& message);

// Reads the size of one stream form and checks that the body fits the
// stream; throws the stream's exception ("Skip", "BufferOverError ...") when
// it does not, having consumed only the size.
uint32_t ReadProtobufSize(ByteStream& stream);

// Parses the next |size| bytes into |message| (cleared first) and moves past
// them whatever the parse made of them. A body that does not parse leaves
// the message holding what was read before the failure; nothing is reported.
void ReadProtobufBody(ByteStream& stream,
                      uint32_t size,
                      google::protobuf::MessageLite* message);

// The same, answering whether the bytes parsed.
bool ParseProtobufBody(ByteStream& stream,
                       uint32_t size,
                       google::protobuf::MessageLite* message);

// A write-only view of a message owned elsewhere, which must outlive it.
template <typename T>
class ProtobufReadIterator : public StreamObject {
 public:
  explicit ProtobufReadIterator(const T* message) : message_(message) {}
  ProtobufReadIterator(const ProtobufReadIterator&) = default;
  ProtobufReadIterator& operator=(const ProtobufReadIterator&) = default;
  ~ProtobufReadIterator() = default;

  // Consumes nothing.
  void Read(ByteStream&) override {}
  void Write(ByteStream& stream) const override {
    WriteProtobufMessage(stream, *message_);
  }

  const T* message() const { return message_; }

 private:
  const T* message_;
};

// A read-and-write view of a message owned elsewhere; without a message it
// neither reads nor writes anything.
template <typename T>
class ProtobufIterator : public StreamObject {
 public:
  ProtobufIterator() = default;
  explicit ProtobufIterator(T* message) : message_(message) {}
  ProtobufIterator(const ProtobufIterator&) = default;
  ProtobufIterator& operator=(const ProtobufIterator&) = default;
  ~ProtobufIterator() = default;

  void Read(ByteStream& stream) override {
    if (!message_)
      return;
    const uint32_t size = ReadProtobufSize(stream);
    ReadProtobufBody(stream, size, message_);
  }
  void Write(ByteStream& stream) const override {
    if (message_)
      WriteProtobufMessage(stream, *message_);
  }

  T* message() const { return message_; }

 private:
  T* message_ = nullptr;
};

// A message value that is itself a stream object; copies copy the message.
// (The generated message classes are final, so the message is a member.)
template <typename T>
class ProtobufStream : public StreamObject {
 public:
  ProtobufStream() = default;
  explicit ProtobufStream(const T& message) : message_(message) {}
  ProtobufStream(const ProtobufStream& other)
      : StreamObject(), message_(other.message_) {}
  ProtobufStream& operator=(const ProtobufStream& other) {
    message_ = other.message_;
    return *this;
  }
  ~ProtobufStream() = default;

  const T& Get() const { return message_; }
  T* Mutable() { return &message_; }
  const T* operator->() const { return &message_; }
  T* operator->() { return &message_; }

  void Read(ByteStream& stream) override {
    const uint32_t size = ReadProtobufSize(stream);
    ReadProtobufBody(stream, size, &message_);
  }
  void Write(ByteStream& stream) const override {
    WriteProtobufMessage(stream, message_);
  }

 private:
  T message_;
};

}  // namespace base

#endif  // MEETING_CONFERENCE_COMMON_PROTOBUF_STREAM_H_
