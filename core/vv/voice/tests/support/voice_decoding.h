// What a listener would hear of sent voice packets: decoded by a receive
// stream of a voice engine without devices and played out, channel 0 at
// 48 kHz, and whether a tone stands out in it.
#ifndef CORE_VV_VOICE_TESTS_SUPPORT_VOICE_DECODING_H_
#define CORE_VV_VOICE_TESTS_SUPPORT_VOICE_DECODING_H_

#include <cstdint>
#include <vector>

namespace vv {

class VoiceEngine;

namespace test {

class VoiceTestEngine;

// `library` must be an engine without devices, `engine` a voice engine over
// it. The first `skip_ms` of playout (start-up) are left out.
std::vector<int16_t> DecodeVoice(
    VoiceEngine* engine,
    VoiceTestEngine* library,
    const std::vector<std::vector<uint8_t>>& packets,
    int skip_ms = 500);

// True when `hz` is at least 20 dB above `quiet_hz` (a frequency nobody
// plays) and above -45 dBFS in 48 kHz `mono`.
bool ToneStandsOut(const std::vector<int16_t>& mono,
                   double hz,
                   double quiet_hz);

}  // namespace test
}  // namespace vv

#endif  // CORE_VV_VOICE_TESTS_SUPPORT_VOICE_DECODING_H_
