// A sound source that beeps: a square wave of kToneHz at kLevel for
// kBeepMs at the start of every kPeriodMs, silence in between. The time is
// counted in the frames it has given, so the beeps keep their spacing
// whatever the callers' block sizes. Stands in for a microphone in tests
// and for the fake microphone that beeps.
//
// One caller at a time.
#ifndef MEDIA_AUDIO_BEEPING_SOURCE_H_
#define MEDIA_AUDIO_BEEPING_SOURCE_H_

#include <cstdint>

#include "media/audio/audio_output_stream.h"
#include "media/audio/audio_parameters.h"

namespace media {

class BeepingSource : public AudioOutputStream::AudioSourceCallback {
 public:
  static constexpr int kPeriodMs = 500;
  static constexpr int kBeepMs = 100;
  static constexpr int kToneHz = 1000;
  static constexpr float kLevel = 0.25f;  // -12 dB of full scale

  explicit BeepingSource(const AudioParameters& params);
  ~BeepingSource() override;

  // Fills the whole of `dest` (every channel alike); returns its frames.
  int OnMoreData(base::TimeDelta delay,
                 base::TimeTicks delay_timestamp,
                 int prior_frames_skipped,
                 AudioBus* dest) override;
  void OnError() override {}

 private:
  const int sample_rate_;
  int64_t frames_given_ = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_BEEPING_SOURCE_H_
