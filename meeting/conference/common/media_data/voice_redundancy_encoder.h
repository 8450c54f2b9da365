// The sender's half of voice redundancy: keeps the previous packet's audio
// and, for each new packet, writes the redundancy packet of the pair. Lives
// on the voice module's sending thread; not thread-safe.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_REDUNDANCY_ENCODER_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_REDUNDANCY_ENCODER_H_

#include <cstddef>
#include <cstdint>

#include "meeting/conference/common/media_data/voice_packet.h"

namespace conf {

class VoiceRedundancyEncoder {
 public:
  VoiceRedundancyEncoder() = default;

  // Stores the packet (audio `payload` of `length` bytes, the voice module's
  // values a and b) and, when a previous packet is stored, writes the
  // redundancy packet of the two into `output` (room for
  // kVoicePacketMaxSize bytes) and its size into `output_length`.
  // Returns whether a redundancy packet was written. A length above
  // kVoicePacketMaxSize is refused and changes nothing. When either audio
  // is longer than the 10-bit length fields hold, no redundancy packet is
  // written (a receiver would rebuild a packet of the wrong length), but the
  // new packet is still stored.
  bool Encode(int32_t a,
              int32_t b,
              const uint8_t* payload,
              size_t length,
              uint8_t* output,
              size_t* output_length);

  // Word 0 of the next redundancy packet; the voice module keeps it.
  void set_sequence_number(uint32_t sequence_number) {
    sequence_number_ = sequence_number;
  }
  uint32_t sequence_number() const { return sequence_number_; }

  // Forgets the stored packet.
  void Reset() { has_previous_ = false; }
  // A packet is stored: the next one is paired with it.
  bool has_previous() const { return has_previous_; }

 private:
  bool has_previous_ = false;
  uint32_t sequence_number_ = 0;
  uint16_t previous_length_ = 0;
  int32_t previous_a_ = 0;
  uint8_t previous_payload_[kVoicePacketMaxSize] = {};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_VOICE_REDUNDANCY_ENCODER_H_
