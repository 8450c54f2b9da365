#include "core/jrtc/voice/rtp_audio/audio_rtp_packetizer.h"

#include <cstring>

#include "core/jrtc/rtp/rtp_header.h"

namespace jrtc {

AudioRtpPacketizer::AudioRtpPacketizer(uint32_t ssrc,
                                       uint16_t first_sequence_number,
                                       uint32_t first_timestamp)
    : ssrc_(ssrc),
      sequence_number_(first_sequence_number),
      timestamp_(first_timestamp) {}

bool AudioRtpPacketizer::Packetize(uint8_t payload_type,
                                   const uint8_t* payload,
                                   size_t size,
                                   uint32_t timestamps,
                                   std::vector<uint8_t>* packet) {
  if (size > kMaxAudioRtpPayloadSize || payload_type > 127)
    return false;
  RtpHeader header;
  header.marker = talk_spurt_start_;
  header.payload_type = payload_type;
  header.sequence_number = sequence_number_;
  header.timestamp = timestamp_;
  header.ssrc = ssrc_;
  packet->resize(RtpHeaderSize(header) + size);
  const size_t written = WriteRtpHeader(header, packet->data(), packet->size());
  if (written == 0)
    return false;
  if (size > 0)
    std::memcpy(packet->data() + written, payload, size);
  ++sequence_number_;
  timestamp_ += timestamps;
  talk_spurt_start_ = false;
  return true;
}

void AudioRtpPacketizer::Skip(uint32_t timestamps) {
  timestamp_ += timestamps;
  talk_spurt_start_ = true;
}

}  // namespace jrtc
