// Telephone events (RFC 4733): the 4-byte event payload and the dual tones
// that events 0 to 15 (digits, '*', '#', 'A' to 'D') stand for.

#ifndef CORE_JRTC_VOICE_CODECS_DTMF_EVENT_H_
#define CORE_JRTC_VOICE_CODECS_DTMF_EVENT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jrtc {

inline constexpr size_t kDtmfEventPayloadSize = 4;
inline constexpr uint8_t kDtmfMaxEvent = 15;

struct DtmfEvent {
  uint8_t event = 0;      // 0-9 digits, 10 '*', 11 '#', 12-15 'A'-'D'
  bool end = false;       // last packet of the event
  uint8_t volume = 10;    // -dBm0, 0 to 63
  uint16_t duration = 0;  // in RTP timestamp units since the event began
};

// Appends the 4-byte payload. False for a volume above 63.
bool WriteDtmfEvent(const DtmfEvent& event, std::vector<uint8_t>* payload);

// Reads the first event of |payload| (redundant events that follow are
// ignored). False when the size is not a non-zero multiple of 4.
bool ParseDtmfEvent(const uint8_t* payload, size_t size, DtmfEvent* event);

// The low and high tone of a DTMF event; false for events above 15.
bool DtmfFrequencies(uint8_t event, int* low_hz, int* high_hz);

// Makes the dual tone of one event, continuous across calls. One thread.
class DtmfToneGenerator {
 public:
  explicit DtmfToneGenerator(int sample_rate_hz);

  // Starts a new tone; false for an unknown event or volume above 63.
  bool Start(uint8_t event, uint8_t volume);
  // Replaces |pcm| with |samples| mono samples of the current tone.
  void Generate(size_t samples, std::vector<int16_t>* pcm);

 private:
  const int sample_rate_hz_;
  int low_hz_ = 0;
  int high_hz_ = 0;
  double amplitude_ = 0;
  uint64_t position_ = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_DTMF_EVENT_H_
