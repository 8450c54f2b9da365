/*
 * Builds a redundancy packet from two consecutive voice payloads. Each accepted call reads the
 * payload stored by the call before it and then stores its own, so call order decides which
 * payloads are paired. The sequence number has to be set before the call that writes it.
 */
#include "meeting/conference/common/media_data/voice_redundancy_encoder.h"

#include <algorithm>
#include <cstring>

namespace conf {

bool VoiceRedundancyEncoder::Encode(int32_t a,
                                    int32_t b,
                                    const uint8_t* payload,
                                    size_t length,
                                    uint8_t* output,
                                    size_t* output_length) {
  if (length > kVoicePacketMaxSize || (length && !payload))
    return false;
  bool produced = false;
  if (has_previous_ && length <= kVoiceRedundantPayloadMaxSize &&
      previous_length_ <= kVoiceRedundantPayloadMaxSize && output &&
      output_length) {
    WriteVoiceWord(output, sequence_number_);
    WriteVoiceWord(output + 4,
                   VoiceRedundancyHeader(static_cast<uint32_t>(length),
                                         previous_length_, a, b, previous_a_));
    XorVoicePayloads(payload, length, previous_payload_, previous_length_,
                     output + kVoicePacketHeaderSize);
    *output_length =
        kVoicePacketHeaderSize + std::max<size_t>(length, previous_length_);
    produced = true;
  }
  // Reached whether or not a packet was written, and after the XOR has read the stored payload;
  // copying earlier would pair the new audio with itself.
  has_previous_ = true;
  previous_length_ = static_cast<uint16_t>(length);
  previous_a_ = a;
  if (length)
    std::memcpy(previous_payload_, payload, length);
  return produced;
}

}  // namespace conf
