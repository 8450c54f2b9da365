/*
 * Packs telephone events into 4-byte payloads, unpacks them, and synthesizes an event's two sine
 * tones. DtmfToneGenerator::Start looks the pair up through DtmfFrequencies and sets level and
 * phase; Generate then advances a running sample position, so consecutive calls join without a
 * jump in the waveform. The payload functions keep no state.
 */
#include "core/jrtc/voice/codecs/dtmf_event.h"

#include <cmath>
#include <numbers>

namespace jrtc {

bool WriteDtmfEvent(const DtmfEvent& event, std::vector<uint8_t>* payload) {
  if (event.volume > 63)
    return false;
  payload->push_back(event.event);
  // The end flag is the top bit and the volume the low six: end with volume 10 gives 0x8a. The
  // check above keeps the volume out of the flag bits.
  payload->push_back(
      static_cast<uint8_t>((event.end ? 0x80 : 0) | event.volume));
  payload->push_back(static_cast<uint8_t>(event.duration >> 8));
  payload->push_back(static_cast<uint8_t>(event.duration));
  return true;
}

bool ParseDtmfEvent(const uint8_t* payload, size_t size, DtmfEvent* event) {
  if (size == 0 || size % kDtmfEventPayloadSize != 0)
    return false;
  event->event = payload[0];
  event->end = (payload[1] & 0x80) != 0;
  // Bit 0x40 is masked off, so the volume read is at most 63.
  event->volume = payload[1] & 0x3f;
  event->duration = static_cast<uint16_t>((payload[2] << 8) | payload[3]);
  return true;
}

bool DtmfFrequencies(uint8_t event, int* low_hz, int* high_hz) {
  // Rows and columns of the keypad: 1 2 3 A / 4 5 6 B / 7 8 9 C / * 0 # D.
  static constexpr int kLow[] = {697, 770, 852, 941};
  static constexpr int kHigh[] = {1209, 1336, 1477, 1633};
  // Indexed by event: 5 maps to row 1, column 1, which is 770 and 1336 Hz.
  static constexpr struct {
    int row;
    int column;
  } kKeys[] = {{3, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0},
               {2, 1}, {2, 2}, {3, 0}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};
  if (event > kDtmfMaxEvent)
    return false;
  *low_hz = kLow[kKeys[event].row];
  *high_hz = kHigh[kKeys[event].column];
  return true;
}

DtmfToneGenerator::DtmfToneGenerator(int sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz) {}

bool DtmfToneGenerator::Start(uint8_t event, uint8_t volume) {
  // DtmfFrequencies writes its outputs only on success, so a refused Start leaves the current tone
  // as it was.
  if (volume > 63 || !DtmfFrequencies(event, &low_hz_, &high_hz_))
    return false;
  // The level counts down from full scale; the two tones share it.
  amplitude_ =
      32767.0 * std::pow(10.0, (-static_cast<double>(volume)) / 20.0) / 2.0;
  position_ = 0;
  return true;
}

void DtmfToneGenerator::Generate(size_t samples, std::vector<int16_t>* pcm) {
  pcm->assign(samples, 0);
  // Until a Start succeeds the frequencies are 0 and the output is silence.
  if (low_hz_ == 0)
    return;
  const double step = 2.0 * std::numbers::pi / sample_rate_hz_;
  for (size_t i = 0; i < samples; ++i, ++position_) {
    const double t = static_cast<double>(position_) * step;
    (*pcm)[i] = static_cast<int16_t>(
        amplitude_ * (std::sin(t * low_hz_) + std::sin(t * high_hz_)));
  }
}

}  // namespace jrtc
