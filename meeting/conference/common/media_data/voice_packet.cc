/*
 * Builds plain packets and combines two payloads by exclusive or. Applying the combination again
 * with one payload gives back the other, which is how the receive buffer rebuilds a lost packet.
 */
#include "meeting/conference/common/media_data/voice_packet.h"

#include <algorithm>

namespace conf {

void XorVoicePayloads(const uint8_t* payload,
                      size_t length,
                      const uint8_t* other,
                      size_t other_length,
                      uint8_t* out) {
  // Lengths 10 and 30 give 10 combined bytes, then bytes 10 to 29 of the longer payload.
  const size_t common = std::min(length, other_length);
  for (size_t i = 0; i < common; ++i)
    out[i] = payload[i] ^ other[i];
  if (length > common)
    std::memcpy(out + common, payload + common, length - common);
  else if (other_length > common)
    std::memcpy(out + common, other + common, other_length - common);
}

bool BuildPlainVoicePacket(uint32_t sequence_number,
                           int32_t a,
                           int32_t b,
                           const uint8_t* payload,
                           size_t length,
                           uint8_t* out,
                           size_t* out_length) {
  // Checked before any write, so a refused payload leaves out and out_length untouched.
  if (length > kVoicePayloadMaxSize)
    return false;
  WriteVoiceWord(out, sequence_number);
  WriteVoiceWord(out + 4, VoicePlainHeader(a, b));
  if (length)
    std::memcpy(out + kVoicePacketHeaderSize, payload, length);
  *out_length = kVoicePacketHeaderSize + length;
  return true;
}

}  // namespace conf
