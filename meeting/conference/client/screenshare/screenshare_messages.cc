/*
 * Writes and parses screen-share message bodies and packs the payload kind and key flag into one
 * word. Each reader runs a byte stream over the caller's buffer, takes the fields in the order the
 * writer put them, and, where a body ends in raw bytes, returns a pointer to that tail instead of
 * a copy. Such a result may be used only while the body's buffer lives.
 */
#include "meeting/conference/client/screenshare/screenshare_messages.h"

#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

namespace {

constexpr uint32_t kKindShift = 16;
constexpr uint32_t kKindMask = 0x1Fu;
constexpr uint32_t kKeyBit = 1u << 25;

// A record whose bytes do not parse is as malformed as a short one.
void ReadRecord(base::ByteStream& stream,
                google::protobuf::MessageLite* message) {
  // The length prefix has to be consumed first, as it tells the parser where the record ends and
  // leaves the stream at whatever follows.
  const uint32_t size = base::ReadProtobufSize(stream);
  if (!base::ParseProtobufBody(stream, size, message)) {
    // Thrown as a pointer, so a handler must catch ByteStream::Exception*; catching by reference
    // would not match.
    throw new base::ByteStream::Exception("ReadRecord",
                                          "record of %u bytes does not parse",
                                          static_cast<unsigned>(size));
  }
}

// A null body is an empty one.
size_t BodyLength(const uint8_t* body, size_t length) {
  // A null body with length 12 counts as 0 bytes, so the first field read fails instead of reading
  // through null.
  return body ? length : 0;
}

void WriteRaw(base::ByteStream& stream, const uint8_t* bytes, size_t size) {
  // With size 0 nothing is written, so `bytes` may then be null.
  if (size)
    stream.WriteBytes(bytes, size);
}

// Where the rest of the body lies once `stream` has read the fields.
void TakeRest(const base::ByteStream& stream,
              const uint8_t* body,
              size_t length,
              const uint8_t** rest,
              size_t* rest_size) {
  // `length` must be the length `stream` was built with, or the subtraction below could wrap. With
  // 12 of 40 bytes read, the rest is 28 bytes at body + 12.
  const size_t pos = stream.Tell();
  *rest = body ? body + pos : nullptr;
  *rest_size = length - pos;
}

}  // namespace

// Kind 5 with the key set gives 0x50000 | 0x2000000 = 0x2050000. A kind above 31 loses its high
// bits: 37 becomes 5.
uint32_t MakeScreenShareFlags(uint32_t kind, bool key) {
  return ((kind & kKindMask) << kKindShift) | (key ? kKeyBit : 0u);
}

uint32_t ScreenSharePayloadKind(uint32_t flags) {
  // The mask also drops the key bit, which the shift moves to bit 9: 0x2050000 becomes 0x205, then
  // 5.
  return (flags >> kKindShift) & kKindMask;
}

bool IsScreenShareKey(uint32_t flags) {
  return (flags & kKeyBit) != 0;
}

bool SameSharer(const ConfScreenSharer& a, const ConfScreenSharer& b) {
  return a.stream_id() == b.stream_id() && a.account() == b.account();
}

void WriteScreenShareStream(base::ByteStream& stream,
                            const StreamState& state,
                            const uint8_t* payload,
                            size_t payload_size) {
  base::WriteProtobufMessage(stream, state);
  // The payload carries no length of its own and runs to the end of the body, so nothing may be
  // written after it.
  WriteRaw(stream, payload, payload_size);
}

ScreenShareStreamBody ReadScreenShareStream(const uint8_t* body,
                                            size_t length) {
  length = BodyLength(body, length);
  base::ByteStream stream(static_cast<const void*>(body), length);
  ScreenShareStreamBody out;
  ReadRecord(stream, &out.state);
  TakeRest(stream, body, length, &out.payload, &out.payload_size);
  return out;
}

void WriteRemoteControlToServer(base::ByteStream& stream,
                                uint32_t conference_id,
                                uint32_t stream_id,
                                const std::string& account,
                                const uint8_t* command,
                                size_t command_size) {
  stream.WriteUInt32(conference_id);
  // The server's form is the sharer's form behind a 4-byte conference id; sharing the writer keeps
  // the two layouts in step.
  WriteRemoteControlToSharer(stream, stream_id, account, command, command_size);
}

void WriteRemoteControlToSharer(base::ByteStream& stream,
                                uint32_t stream_id,
                                const std::string& account,
                                const uint8_t* command,
                                size_t command_size) {
  stream.WriteUInt32(stream_id);
  stream.WriteString(account);
  WriteRaw(stream, command, command_size);
}

namespace {

// `with_conference` must match the direction, since the bytes do not tell: a wrong choice takes
// one id for the other. For account "bob" with a one-byte length prefix, the command starts at
// byte 12 towards the server and at byte 8 towards the sharer.
RemoteControlCommand ReadRemoteControl(const uint8_t* body,
                                       size_t length,
                                       bool with_conference) {
  length = BodyLength(body, length);
  base::ByteStream stream(static_cast<const void*>(body), length);
  RemoteControlCommand out;
  if (with_conference)
    out.conference_id = stream.ReadUInt32();
  out.stream_id = stream.ReadUInt32();
  stream.ReadString(out.account);
  TakeRest(stream, body, length, &out.command, &out.command_size);
  return out;
}

}  // namespace

RemoteControlCommand ReadRemoteControlToServer(const uint8_t* body,
                                               size_t length) {
  return ReadRemoteControl(body, length, true);
}

RemoteControlCommand ReadRemoteControlToSharer(const uint8_t* body,
                                               size_t length) {
  return ReadRemoteControl(body, length, false);
}

SharerRequest ReadSharerRequest(const uint8_t* body, size_t length) {
  length = BodyLength(body, length);
  base::ByteStream stream(static_cast<const void*>(body), length);
  SharerRequest out;
  out.conference_id = stream.ReadUInt32();
  // Bytes after the record are ignored, as no tail is returned.
  ReadRecord(stream, &out.sharer);
  return out;
}

void WriteSharerAnswer(base::ByteStream& stream,
                       int32_t result,
                       const ConfScreenSharer& sharer) {
  stream.WriteInt32(result);
  base::WriteProtobufMessage(stream, sharer);
}

SharerAnswer ReadSharerAnswer(const uint8_t* body, size_t length) {
  length = BodyLength(body, length);
  base::ByteStream stream(static_cast<const void*>(body), length);
  SharerAnswer out;
  out.result = stream.ReadInt32();
  // The sharer record is read whatever the result says, so an answer holding only a result code
  // throws.
  ReadRecord(stream, &out.sharer);
  return out;
}

}  // namespace conf
