/*
 * Converts video commands between bytes and structs. Most shower commands share one layout of
 * conference id, channel and record, followed by a value and a trailing zero where the command has
 * them; writer and parser ask the same predicates, which keeps them in step. The stream-value
 * commands go to the data module's helpers instead. A video stream body is a state record followed
 * directly by the encrypted frame.
 */
#include "meeting/conference/client/video/video_messages.h"

#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/data_module/command_body.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

namespace {

bool HasNoValue(uint16_t command) {
  return command == kUnregShower || command == kUnregPreviewer;
}

// 973 and 974 are the data module's stream-value commands.
bool IsStreamValue(uint16_t command) {
  return command == kUpdateShower || command == kUpdatePreviewer;
}

bool HasTrailingZero(uint16_t command) {
  return command == kRegPreviewer || command == kUpdateShowerOther;
}

}  // namespace

// Bits 0-15 hold the sequence, 16-20 the tag, 21-24 the layer and 25 the key-frame mark. Sequence
// 5, tag 3, layer 2 and a key frame give 0x5 | 0x30000 | 0x400000 | 0x2000000 = 0x2430005. The
// masks keep a large value out of its neighbours' bits but wrap it: tag 33 is sent as 1.
uint32_t PackFrameFlags(const FrameFlags& flags) {
  return static_cast<uint32_t>(flags.sequence) |
         ((static_cast<uint32_t>(flags.frame_tag) & 0x1Fu) << 16) |
         ((static_cast<uint32_t>(flags.layer) & 0xFu) << 21) |
         (flags.key_frame ? 1u << 25 : 0u);
}

FrameFlags UnpackFrameFlags(uint32_t word) {
  FrameFlags flags;
  flags.sequence = static_cast<uint16_t>(word & 0xFFFFu);
  flags.frame_tag = static_cast<int32_t>((word >> 16) & 0x1Fu);
  flags.layer = static_cast<int32_t>((word >> 21) & 0xFu);
  flags.key_frame = (word >> 25) & 1u;
  return flags;
}

void WriteShowerCommand(base::ByteStream& stream,
                        uint16_t command,
                        uint32_t conference_id,
                        int32_t channel,
                        const ConfVideoShower& shower,
                        int32_t value) {
  if (IsStreamValue(command)) {
    WriteStreamValueCommand(stream, conference_id, channel, shower, value);
    return;
  }
  stream.WriteUInt32(conference_id);
  stream.WriteInt32(channel);
  base::WriteProtobufMessage(stream, shower);
  if (HasNoValue(command))
    return;
  stream.WriteInt32(value);
  if (HasTrailingZero(command))
    stream.WriteInt32(0);
}

// On false, `out` may already be partly filled, so callers must not use it.
bool ParseShowerCommand(uint16_t command,
                        const uint8_t* body,
                        size_t length,
                        ShowerCommand* out) {
  if (IsStreamValue(command)) {
    int32_t value = 0;
    if (!ParseStreamValueCommand(body, length, &out->conference_id,
                                 &out->channel, &out->shower, &value)) {
      return false;
    }
    out->value = value;
    return true;
  }
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    out->conference_id = stream.ReadUInt32();
    out->channel = stream.ReadInt32();
    if (!ReadCommandRecord(stream, &out->shower))
      return false;
    // Clears what a reused struct held, so a command without a value ends with none.
    out->value.reset();
    if (HasNoValue(command))
      return true;
    out->value = stream.ReadInt32();
    if (HasTrailingZero(command))
      stream.ReadInt32();
    return true;
  });
}

bool ParseShowerAnswer(const uint8_t* body, size_t length, ShowerAnswer* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    out->result = stream.ReadInt32();
    out->value = stream.ReadInt32();
    out->shower.Clear();
    // A record is read only when the result is 0; with any other result the answer still parses
    // and its shower stays empty.
    return out->result != 0 || ReadCommandRecord(stream, &out->shower);
  });
}

bool ParseVideoStream(const uint8_t* body,
                      size_t length,
                      VideoStreamBody* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    if (!ReadCommandRecord(stream, &out->state))
      return false;
    out->flags = UnpackFrameFlags(out->state.flags());
    const size_t at = stream.Tell();
    // The payload is not copied: it points into `body`, which must outlive `out`. It is all that
    // follows the record, so 60 bytes with the record ending at 20 leave 40, and it may be empty.
    out->payload = body + at;
    out->payload_size = length - at;
    return true;
  });
}

scoped_refptr<aio::PacketBuffer> BuildVideoStreamPacket(
    const StreamState& state,
    std::string_view encrypted) {
  // A 12-byte state and 48 encrypted bytes need 8 + 4 + 12 + 48 = 72. The first 8 bytes are
  // skipped below, and the body that ParseVideoStream reads begins after them.
  const size_t size = 8 + 4 + state.ByteSizeLong() + encrypted.size();
  scoped_refptr<aio::PacketBuffer> packet = aio::AdoptPacketBuffer(
      aio::CreatePacketBuffer(static_cast<uint32_t>(size)));
  try {
    base::ByteStream* stream = packet->GetStream();
    stream->Skip(8);
    base::WriteProtobufMessage(*stream, state);
    stream->WriteBytes(encrypted.data(), encrypted.size());
  } catch (base::ByteStream::Exception* e) {
    // The exception arrives as a pointer, so it is deleted here after its text is logged; the
    // caller gets null instead of a partly written packet.
    LOG(WARNING) << "VideoStream does not fit: " << e->ToString();
    delete e;
    return nullptr;
  }
  return packet;
}

}  // namespace conf
