#include "meeting/conference/client/externaldevice/net_render_protocol.h"

#include <algorithm>
#include <utility>

#include "meeting/conference/common/data_module/command_body.h"

namespace conf {
namespace netrender {

namespace {

// Room for the fields around a media payload.
constexpr uint32_t kVideoFrameMargin = 256;
constexpr uint32_t kVoicePacketMargin = 40;

// The head of an audio datagram: the kind byte, the count, a second word.
constexpr size_t kRawAudioOffset = 5;
constexpr size_t kFrameListOffset = 8;

void WriteRaw(base::ByteStream& stream, const uint8_t* bytes, size_t size) {
  if (size)
    stream.WriteBytes(bytes, size);
}

void ReadAddVideoFields(base::ByteStream& stream, AddVideoFields* fields) {
  stream.ReadString(fields->own_account);
  stream.ReadString(fields->device_name);
  stream.ReadString(fields->entry_account);
  fields->video_id = stream.ReadUInt32();
  stream.ReadString(fields->display_name);
  fields->is_local = stream.ReadUInt8() != 0;
  fields->format = stream.ReadInt32();
}

// Where the rest of the body lies once `stream` has read the fields.
void TakeRest(const base::ByteStream& stream,
              const uint8_t* body,
              size_t length,
              const uint8_t** rest,
              size_t* rest_size) {
  const size_t at = stream.Tell();
  *rest = body + at;
  *rest_size = length - at;
}

uint16_t LoadUInt16(const uint8_t* at) {
  return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

int32_t LoadInt32(const uint8_t* at) {
  return static_cast<int32_t>((static_cast<uint32_t>(at[0]) << 24) |
                              (static_cast<uint32_t>(at[1]) << 16) |
                              (static_cast<uint32_t>(at[2]) << 8) |
                              static_cast<uint32_t>(at[3]));
}

}  // namespace

uint32_t VideoFrameCapacity(size_t payload_size) {
  return static_cast<uint32_t>(payload_size) + kVideoFrameMargin;
}

uint32_t VoicePacketCapacity(size_t payload_size, size_t account_size) {
  return static_cast<uint32_t>(payload_size + account_size) +
         kVoicePacketMargin;
}

void WriteProbeAnswer(base::ByteStream& stream,
                      const std::string& own_account) {
  stream.WriteString(own_account);
  stream.WriteString(std::string());
}

void WriteGoodbye(base::ByteStream& stream, const std::string& own_account) {
  stream.WriteString(own_account);
}

void WriteDeviceAnswer(base::ByteStream& stream,
                       const std::string& own_account,
                       const ExternalDeviceInfo& info) {
  stream.WriteString(own_account);
  WriteExternalDeviceInfo(stream, info);
}

void WriteAddVideo(base::ByteStream& stream, const AddVideoFields& fields) {
  stream.WriteString(fields.own_account);
  stream.WriteString(fields.device_name);
  stream.WriteString(fields.entry_account);
  stream.WriteUInt32(fields.video_id);
  stream.WriteString(fields.display_name);
  stream.WriteUInt8(fields.is_local ? 1 : 0);
  stream.WriteInt32(fields.format);
}

void WriteRemoveVideo(base::ByteStream& stream,
                      const std::string& own_account,
                      const std::string& device_name,
                      const std::string& entry_account,
                      uint32_t video_id) {
  stream.WriteString(own_account);
  stream.WriteString(device_name);
  stream.WriteString(entry_account);
  stream.WriteUInt32(video_id);
}

void WriteVideoFrame(base::ByteStream& stream,
                     const std::string& entry_account,
                     uint32_t video_id,
                     bool key_frame,
                     const uint8_t* frame,
                     size_t frame_size) {
  stream.WriteString(entry_account);
  stream.WriteUInt32(video_id);
  stream.WriteUInt8(key_frame ? 1 : 0);
  WriteRaw(stream, frame, frame_size);
}

void WriteCaptureState(base::ByteStream& stream,
                       const std::string& own_account,
                       const std::string& device_name) {
  stream.WriteString(own_account);
  stream.WriteString(device_name);
}

void WriteAddVoice(base::ByteStream& stream, const AddVoiceFields& fields) {
  stream.WriteString(fields.own_account);
  stream.WriteString(fields.device_name);
  stream.WriteString(fields.entry_account);
  stream.WriteUInt8(fields.is_local ? 1 : 0);
  stream.WriteInt32(fields.format);
}

void WriteRemoveVoice(base::ByteStream& stream,
                      const std::string& own_account,
                      const std::string& device_name,
                      const std::string& entry_account) {
  stream.WriteString(own_account);
  stream.WriteString(device_name);
  stream.WriteString(entry_account);
}

void WriteVoicePacket(base::ByteStream& stream,
                      const std::string& entry_account,
                      int32_t first_word,
                      int32_t second_word,
                      const uint8_t* payload,
                      size_t payload_size) {
  stream.WriteString(entry_account);
  stream.WriteInt32(first_word);
  stream.WriteInt32(second_word);
  WriteRaw(stream, payload, payload_size);
}

std::array<uint8_t, 2> ControlDatagram(bool capturing) {
  return {0x01, static_cast<uint8_t>(capturing ? 1 : 0)};
}

bool ReadProbe(const uint8_t* body, size_t length, ProbeBody* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    ProbeBody read;
    read.video_port = stream.ReadInt32();
    read.audio_port = stream.ReadInt32();
    *out = read;
    return true;
  });
}

bool ReadDeviceRequest(const uint8_t* body,
                       size_t length,
                       DeviceRequestBody* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    DeviceRequestBody read;
    ReadExternalDeviceInfo(stream, &read.info);
    const int32_t count = stream.ReadInt32();
    if (count < 0)
      return false;
    // Each account takes at least its length byte, so the loop ends with
    // the body however large the count claims to be.
    for (int32_t i = 0; i < count; ++i) {
      std::string account;
      stream.ReadString(account);
      read.accounts.push_back(std::move(account));
    }
    *out = std::move(read);
    return true;
  });
}

bool IsAddressedTo(const DeviceRequestBody& request,
                   const std::string& account) {
  return std::find(request.accounts.begin(), request.accounts.end(), account) !=
         request.accounts.end();
}

bool ReadAddVideoAnswer(const uint8_t* body,
                        size_t length,
                        AddVideoAnswerBody* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    AddVideoAnswerBody read;
    read.result = stream.ReadInt32();
    if (read.result == 0)
      ReadAddVideoFields(stream, &read.fields);
    *out = std::move(read);
    return true;
  });
}

bool ReadVideoSourceData(const uint8_t* body,
                         size_t length,
                         VideoSourceBody* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    VideoSourceBody read;
    stream.ReadString(read.device_name);
    read.key_frame = stream.ReadInt32() != 0;
    TakeRest(stream, body, length, &read.payload, &read.payload_size);
    *out = std::move(read);
    return true;
  });
}

bool ReadAudioSourceData(const uint8_t* body,
                         size_t length,
                         AudioSourceBody* out) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    AudioSourceBody read;
    stream.ReadString(read.device_name);
    TakeRest(stream, body, length, &read.rest, &read.rest_size);
    *out = std::move(read);
    return true;
  });
}

bool ReadAudioFrameListHead(const uint8_t* rest,
                            size_t length,
                            AudioFrameListBody* out) {
  return ParseCommandBody(rest, length, [&](base::ByteStream& stream) {
    AudioFrameListBody read;
    read.duration_count = stream.ReadInt32();
    TakeRest(stream, rest, length, &read.frames, &read.frames_size);
    *out = read;
    return true;
  });
}

AudioDatagram ReadAudioDatagram(const uint8_t* datagram,
                                size_t length,
                                bool raw_device) {
  AudioDatagram read;
  if (!datagram || length == 0)
    return read;
  if (datagram[0] == 1) {
    read.kind = AudioDatagramKind::kAcknowledgement;
    return read;
  }
  if (datagram[0] != 0)
    return read;
  if (raw_device) {
    if (length < kRawAudioOffset)
      return read;
    read.kind = AudioDatagramKind::kAudio;
    read.data = datagram + kRawAudioOffset;
    read.data_size = length - kRawAudioOffset;
    return read;
  }
  // The list starts on the last byte of the second word, so its count byte
  // is that byte.
  if (length <= kFrameListOffset)
    return read;
  read.kind = AudioDatagramKind::kAudio;
  read.duration_count = LoadInt32(datagram + 1);
  read.data = datagram + kFrameListOffset;
  read.data_size = length - kFrameListOffset;
  return read;
}

std::vector<FrameView> UnpackFrameList(const uint8_t* list, size_t length) {
  std::vector<FrameView> frames;
  if (!list || length < 1)
    return frames;
  const size_t count = list[0];
  size_t at = 1;
  for (size_t i = 0; i < count; ++i) {
    if (length - at < 2)
      return {};
    const size_t size = LoadUInt16(list + at);
    at += 2;
    if (length - at < size)
      return {};
    frames.push_back({list + at, size});
    at += size;
  }
  return frames;
}

std::vector<TaggedFrameView> UnpackMediaPayload(const uint8_t* payload,
                                                size_t length) {
  std::vector<TaggedFrameView> frames;
  if (!payload || length < 2)
    return frames;
  const size_t count = LoadUInt16(payload);
  size_t at = 2;
  for (size_t i = 0; i < count; ++i) {
    if (length - at < 4)
      return {};
    const size_t size = LoadUInt16(payload + at);
    const uint16_t tag = LoadUInt16(payload + at + 2);
    at += 4;
    if (length - at < size)
      return {};
    frames.push_back({payload + at, size, tag});
    at += size;
  }
  return frames;
}

}  // namespace netrender
}  // namespace conf
