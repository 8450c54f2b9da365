// The voice packet of the datagram path: a sequence number and a header
// word (both 32-bit, host byte order) in front of the payload. A plain packet
// carries encoded audio; a redundancy packet carries the byte-wise exclusive
// or of its packet's audio and the previous packet's, so that a receiver who
// lost one of the two rebuilds it.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_PACKET_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_PACKET_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace conf {

inline constexpr size_t kVoicePacketHeaderSize = 8;
inline constexpr size_t kVoicePacketMaxSize = 1280;
inline constexpr size_t kVoicePayloadMaxSize =
    kVoicePacketMaxSize - kVoicePacketHeaderSize;
// The largest audio length that the 10-bit length fields of a redundancy
// header hold without wrapping.
inline constexpr size_t kVoiceRedundantPayloadMaxSize = 1023;

inline constexpr uint32_t kVoiceRedundancyBit = 1u << 20;

// Header word of a plain packet: b in bits 21-22, a in bits 24-27.
inline uint32_t VoicePlainHeader(int32_t a, int32_t b) {
  return (static_cast<uint32_t>(b & 0x3) << 21) |
         (static_cast<uint32_t>(a & 0xF) << 24);
}

// Header word of a redundancy packet: this and the previous length in bits
// 0-9 and 10-19, the marker bit 20, b, a and the previous a in bits 28-31.
inline uint32_t VoiceRedundancyHeader(uint32_t length,
                                      uint32_t previous_length,
                                      int32_t a,
                                      int32_t b,
                                      int32_t previous_a) {
  return (length & 0x3FF) | ((previous_length & 0x3FF) << 10) |
         kVoiceRedundancyBit | VoicePlainHeader(a, b) |
         (static_cast<uint32_t>(previous_a & 0xF) << 28);
}

inline uint32_t ReadVoiceWord(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

inline void WriteVoiceWord(uint8_t* at, uint32_t word) {
  std::memcpy(at, &word, sizeof(word));
}

// Writes the redundancy payload of two audio payloads into `out`
// (max(length, other_length) bytes): the exclusive or over the shorter
// length, then the rest of the longer one unchanged.
void XorVoicePayloads(const uint8_t* payload,
                      size_t length,
                      const uint8_t* other,
                      size_t other_length,
                      uint8_t* out);

// Writes a plain packet (8 + length bytes) into `out`; false when the
// payload is longer than a packet holds.
bool BuildPlainVoicePacket(uint32_t sequence_number,
                           int32_t a,
                           int32_t b,
                           const uint8_t* payload,
                           size_t length,
                           uint8_t* out,
                           size_t* out_length);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_PACKET_H_
