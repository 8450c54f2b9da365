/*
 * Works out each sample from its place in the running frame count, the only state kept between
 * calls, so a beep may begin in one buffer and end in the next.
 */
#include "media/audio/beeping_source.h"

#include <algorithm>

#include "media/audio/audio_bus.h"

namespace media {

BeepingSource::BeepingSource(const AudioParameters& params)
    : sample_rate_(std::max(params.sample_rate(), 1)) {}

BeepingSource::~BeepingSource() = default;

int BeepingSource::OnMoreData(base::TimeDelta /*delay*/,
                              base::TimeTicks /*delay_timestamp*/,
                              int /*prior_frames_skipped*/,
                              AudioBus* dest) {
  // At 48000 Hz the period is 24000 frames, the beep 4800 and half a wave 24: frames 0 to 23 are
  // high, 24 to 47 low.
  const int64_t period = static_cast<int64_t>(sample_rate_) * kPeriodMs / 1000;
  const int64_t beep = static_cast<int64_t>(sample_rate_) * kBeepMs / 1000;
  // Half a wave of the tone, at least one frame.
  const int64_t half_wave = std::max<int64_t>(sample_rate_ / (2 * kToneHz), 1);
  const int frames = dest->frames();
  for (int f = 0; f < frames; ++f) {
    const int64_t t = frames_given_ + f;
    const int64_t in_period = t % period;
    float value = 0.0f;
    if (in_period < beep)
      value = (in_period / half_wave) % 2 == 0 ? kLevel : -kLevel;
    for (int c = 0; c < dest->channels(); ++c)
      dest->channel(c)[f] = value;
  }
  frames_given_ += frames;
  return frames;
}

}  // namespace media
