// Builds the RTP packets of one voice stream: one codec payload per packet
// (for Opus the packet of RFC 7587, timestamps at 48 kHz), the sequence
// number counting every packet and the marker set on the first packet of a
// talk spurt. One per send channel, one thread.

#ifndef CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_RTP_PACKETIZER_H_
#define CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_RTP_PACKETIZER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jrtc {

// Payloads above this do not fit a datagram with room for the tunnels the
// packets travel in; Packetize() refuses them.
inline constexpr size_t kMaxAudioRtpPayloadSize = 1200;

class AudioRtpPacketizer {
 public:
  AudioRtpPacketizer(uint32_t ssrc,
                     uint16_t first_sequence_number,
                     uint32_t first_timestamp);

  // Writes the packet for |payload| stamped with the current timestamp into
  // |packet| (replaced) and moves the timestamp on by |timestamps| (the
  // payload's duration at the RTP clock). False for an oversized payload;
  // nothing advances then.
  bool Packetize(uint8_t payload_type,
                 const uint8_t* payload,
                 size_t size,
                 uint32_t timestamps,
                 std::vector<uint8_t>* packet);

  // Moves the timestamp on for audio that is not sent (silence under voice
  // activity detection); the next packet then starts a talk spurt.
  void Skip(uint32_t timestamps);

  uint32_t ssrc() const { return ssrc_; }
  uint16_t next_sequence_number() const { return sequence_number_; }
  uint32_t next_timestamp() const { return timestamp_; }

 private:
  const uint32_t ssrc_;
  uint16_t sequence_number_;
  uint32_t timestamp_;
  bool talk_spurt_start_ = true;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_RTP_AUDIO_AUDIO_RTP_PACKETIZER_H_
