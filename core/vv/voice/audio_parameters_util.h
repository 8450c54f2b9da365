// Audio parameter records the voice side builds for its 10 ms blocks.
#ifndef CORE_VV_VOICE_AUDIO_PARAMETERS_UTIL_H_
#define CORE_VV_VOICE_AUDIO_PARAMETERS_UTIL_H_

#include "media/audio/audio_parameters.h"

namespace vv {

// Timer-driven (fake) format, the channel layout of |channels| (1 mono ...
// 8 7.1, others unsupported), |sample_rate| and 10 ms buffers. Invalid when
// the channel count has no layout or the rate is out of range.
media::AudioParameters MakeTenMsAudioParameters(int sample_rate, int channels);

// The audio sender's default format: fake, stereo, 48000 Hz, 480 frames.
media::AudioParameters MakeDefaultAudioParameters();

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_PARAMETERS_UTIL_H_
