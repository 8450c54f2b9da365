/*
 * Alternates between one burst in flight and a gap: Microphone() starts a burst when due, and
 * Heard() ends it as heard or lost and schedules the next through Next().
 */
#include "bench/support/mouth_to_ear_probe.h"

#include <cstdlib>

#include "bench/support/voice_attendees.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"

namespace bench {

std::vector<int16_t> MouthToEarProbe::Microphone(int64_t frame) {
  if (!in_flight_ && frame >= next_burst_) {
    in_flight_ = true;
    burst_start_ = frame;
  }
  if (in_flight_ && frame - burst_start_ < kBurstFrames) {
    return jrtc::test::MakeTone(
        1000, -10, kVoiceRate, 1, kVoiceFrame,
        static_cast<size_t>(frame - burst_start_) * kVoiceFrame);
  }
  return std::vector<int16_t>(kVoiceFrame);
}

void MouthToEarProbe::Heard(int64_t frame, const std::vector<int16_t>& stereo) {
  if (!in_flight_)
    return;
  for (size_t f = 0; f < stereo.size() / 2; ++f) {
    // Looks at the left channel only.
    if (std::abs(stereo[2 * f]) < kHeardThreshold)
      continue;
    // A burst begun at frame 100 and heard 48 samples into frame 112 took 12 * 480 + 48 = 5808
    // samples, or 121 ms.
    const int64_t samples =
        (frame - burst_start_) * static_cast<int64_t>(kVoiceFrame) +
        static_cast<int64_t>(f);
    latencies_.Add(
        base::TimeDelta::FromMicroseconds(samples * 1000000 / kVoiceRate));
    Next(frame, kGapFrames);
    return;
  }
  if (frame - burst_start_ >= kGiveUpFrames) {
    ++lost_;
    Next(frame, kGiveUpFrames);
  }
}

void MouthToEarProbe::Next(int64_t frame, int64_t gap) {
  in_flight_ = false;
  next_burst_ = frame + gap;
}

}  // namespace bench
