/*
 * Turns the commands between a data module and its data server into bytes and back, and packs the
 * four-byte word in front of locally recorded payloads. A writer appends its fields to the
 * caller's stream in a fixed order and the parser of the same command reads them back in that
 * order, so a layout change must be made on both sides. Parsers hand ParseCommandBody a lambda;
 * the lambda returns false for a bad record or length, while a short body fails through the stream
 * reads. The functions keep no state between calls.
 */
#include "meeting/conference/common/data_module/data_server_commands.h"

#include "meeting/conference/common/data_module/command_body.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

// Reads what base::WriteProtobufMessage writes: the length, then that many bytes. Callers must
// stop on false, because the position of the fields behind the record is known only once the
// record has been read.
bool ReadCommandRecord(base::ByteStream& stream,
                       google::protobuf::MessageLite* message) {
  const uint32_t size = base::ReadProtobufSize(stream);
  return base::ParseProtobufBody(stream, size, message);
}

namespace {

// Null still writes the length field, so the fields behind it keep their place. A message with no
// field set also serialises to zero bytes, so a reader cannot tell the two apart.
void WriteIdentity(base::ByteStream& stream, const ConfAttendeeBase* identity) {
  if (identity)
    base::WriteProtobufMessage(stream, *identity);
  else
    stream.WriteUInt32(0);
}

}  // namespace

// The families lie 64 apart: 896 + 64 * kind, so kind 3 gives 896 + 192 = 1088.
uint16_t DataLoginCommandOf(int32_t kind) {
  switch (kind) {
    case kDataServerVoice:
      return 896;
    case kDataServerVideo:
      return 960;
    case kDataServerWhiteboard:
      return 1024;
    case kDataServerScreenDesktop:
      return 1088;
    case kDataServerFileStore:
      return 1152;
  }
  return 0;
}

void WriteDataLoginRequest(base::ByteStream& stream,
                           const DataLoginRequest& request) {
  stream.WriteInt32(request.login_value);
  WriteIdentity(stream, request.identity);
  stream.WriteUInt32(request.server_id);
  stream.WriteInt32(request.channel_index);
  stream.WriteUInt32(request.attendee_number);
  // The length comes from the string itself, so an empty proof is written as a zero length with no
  // bytes behind it.
  stream.WriteInt32(static_cast<int32_t>(request.proof.size()));
  stream.WriteBytes(request.proof.data(), request.proof.size());
}

void WriteSpeakerCommand(base::ByteStream& stream,
                         uint32_t conference_id,
                         const ConfVoiceSpeaker& speaker) {
  stream.WriteUInt32(conference_id);
  base::WriteProtobufMessage(stream, speaker);
}

void WriteVoiceValueCommand(base::ByteStream& stream,
                            uint32_t conference_id,
                            const ConfAttendeeBase* identity,
                            int32_t value) {
  stream.WriteUInt32(conference_id);
  WriteIdentity(stream, identity);
  stream.WriteInt32(value);
}

void WriteQualityReportCommand(base::ByteStream& stream,
                               uint32_t conference_id,
                               const ConfAttendeeBase* identity,
                               bool good) {
  stream.WriteUInt32(conference_id);
  WriteIdentity(stream, identity);
  stream.WriteBool(good);
}

void WriteStreamValueCommand(base::ByteStream& stream,
                             uint32_t conference_id,
                             int32_t channel_index,
                             const ConfVideoShower& shower,
                             int32_t value) {
  stream.WriteUInt32(conference_id);
  stream.WriteInt32(channel_index);
  base::WriteProtobufMessage(stream, shower);
  stream.WriteInt32(value);
  // ParseStreamValueCommand reads this trailing word too; a body that ends at the value counts as
  // short.
  stream.WriteInt32(0);
}

void WriteSharerCommand(base::ByteStream& stream,
                        uint32_t conference_id,
                        const ConfScreenSharer& sharer) {
  stream.WriteUInt32(conference_id);
  base::WriteProtobufMessage(stream, sharer);
}

bool ParseDataLoginAnswer(const uint8_t* body,
                          size_t length,
                          DataLoginAnswer* answer) {
  // Needs 8 bytes; longer bodies also parse and the rest is ignored.
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    answer->result = stream.ReadInt32();
    answer->value = stream.ReadInt32();
    return true;
  });
}

bool ParseDataLoginRequest(const uint8_t* body,
                           size_t length,
                           ConfAttendeeBase* identity,
                           DataLoginRequest* request) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    request->login_value = stream.ReadInt32();
    if (!ReadCommandRecord(stream, identity))
      return false;
    // Only the pointer is kept, so the caller's identity must outlive its use through the request.
    request->identity = identity;
    request->server_id = stream.ReadUInt32();
    request->channel_index = stream.ReadInt32();
    request->attendee_number = stream.ReadUInt32();
    const int32_t proof_length = stream.ReadInt32();
    // Checked before the proof is allocated, so a received length cannot ask for more memory than
    // the body has bytes left. With a length of 60 and a position of 40, a proof of 16 passes and
    // one of 21 is refused; 0 gives an empty proof.
    if (proof_length < 0 ||
        static_cast<size_t>(proof_length) > length - stream.position()) {
      return false;
    }
    request->proof.assign(static_cast<size_t>(proof_length), '\0');
    stream.ReadBytes(request->proof.data(), request->proof.size());
    return true;
  });
}

bool ParseSpeakerCommand(const uint8_t* body,
                         size_t length,
                         uint32_t* conference_id,
                         ConfVoiceSpeaker* speaker) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    *conference_id = stream.ReadUInt32();
    return ReadCommandRecord(stream, speaker);
  });
}

bool ParseVoiceValueCommand(const uint8_t* body,
                            size_t length,
                            uint32_t* conference_id,
                            ConfAttendeeBase* identity,
                            int32_t* value) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    *conference_id = stream.ReadUInt32();
    // On failure conference_id has already been overwritten while value keeps its old content.
    if (!ReadCommandRecord(stream, identity))
      return false;
    *value = stream.ReadInt32();
    return true;
  });
}

bool ParseStreamValueCommand(const uint8_t* body,
                             size_t length,
                             uint32_t* conference_id,
                             int32_t* channel_index,
                             ConfVideoShower* shower,
                             int32_t* value) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    *conference_id = stream.ReadUInt32();
    *channel_index = stream.ReadInt32();
    if (!ReadCommandRecord(stream, shower))
      return false;
    *value = stream.ReadInt32();
    // Read only to require its four bytes; the content is not checked.
    stream.ReadInt32();  // always 0
    return true;
  });
}

bool ParseSharerCommand(const uint8_t* body,
                        size_t length,
                        uint32_t* conference_id,
                        ConfScreenSharer* sharer) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    *conference_id = stream.ReadUInt32();
    return ReadCommandRecord(stream, sharer);
  });
}

// VoiceRecordWord(1, 2) is 0x00020001. The casts come before the shift because a uint16_t would be
// promoted to signed int, which a large value shifted by 16 overflows.
uint32_t VoiceRecordWord(uint16_t first, uint16_t second) {
  return static_cast<uint32_t>(first) | (static_cast<uint32_t>(second) << 16);
}

// Opposite order to voice: VideoRecordWord(1, 2) is 0x00010002.
uint32_t VideoRecordWord(uint16_t first, uint16_t second) {
  return (static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second);
}

void WriteRecordWord(uint32_t word, uint8_t out[4]) {
  out[0] = static_cast<uint8_t>(word >> 24);
  out[1] = static_cast<uint8_t>(word >> 16);
  out[2] = static_cast<uint8_t>(word >> 8);
  out[3] = static_cast<uint8_t>(word);
}

// Bytes 00 02 00 01 give low 1 and high 2. The caller must know the medium: the first value is the
// low half for voice and the high half for video.
void ReadRecordWord(const uint8_t* data,
                    size_t length,
                    uint16_t* low,
                    uint16_t* high) {
  if (!data || length < 4) {
    *low = 0;
    *high = 0;
    return;
  }
  *high = static_cast<uint16_t>((data[0] << 8) | data[1]);
  *low = static_cast<uint16_t>((data[2] << 8) | data[3]);
}

// The payload points into the caller's buffer and is valid only as long as that is. Exactly 4
// bytes give a non-null pointer with length 0, unlike shorter input, so test the length before
// reading.
void ReadRecordPayload(const uint8_t* data,
                       size_t length,
                       const uint8_t** payload,
                       size_t* payload_length) {
  if (!data || length < 4) {
    *payload = nullptr;
    *payload_length = 0;
    return;
  }
  *payload = data + 4;
  *payload_length = length - 4;
}

}  // namespace conf
