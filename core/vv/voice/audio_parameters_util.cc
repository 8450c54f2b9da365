#include "core/vv/voice/audio_parameters_util.h"

#include "media/audio/channel_layout.h"

namespace vv {

media::AudioParameters MakeTenMsAudioParameters(int sample_rate, int channels) {
  return media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                                media::GuessChannelLayout(channels),
                                sample_rate, sample_rate / 100);
}

media::AudioParameters MakeDefaultAudioParameters() {
  return media::AudioParameters(media::AudioParameters::AUDIO_FAKE,
                                media::CHANNEL_LAYOUT_STEREO, 48000, 480);
}

}  // namespace vv
