#include "media/audio/audio_parameters.h"

#include "gtest/gtest.h"

namespace media {
namespace {

TEST(AudioParametersTest, Validity) {
  struct Case {
    AudioParameters::Format format;
    ChannelLayout layout;
    int rate;
    int frames;
    bool valid;
    int channels;
  } kCases[] = {
      {AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 48000, 480, true, 2},
      {AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_MONO, 16000, 160,
       true, 1},
      {AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_5_1, 44100, 441, true,
       6},
      {AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_NONE, 48000, 480,
       false, 0},
      {AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 2000, 20,
       false, 2},
      {AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 0,
       false, 2},
      {AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 480001,
       false, 2},
  };
  for (const Case& c : kCases) {
    AudioParameters params(c.format, c.layout, c.rate, c.frames);
    EXPECT_EQ(c.valid, params.IsValid()) << params.AsHumanReadableString();
    EXPECT_EQ(c.channels, params.channels());
  }
  AudioParameters discrete(AudioParameters::AUDIO_PCM_LINEAR,
                           CHANNEL_LAYOUT_DISCRETE, 48000, 480);
  EXPECT_FALSE(discrete.IsValid());
  discrete.set_channels_for_discrete(3);
  EXPECT_TRUE(discrete.IsValid());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(10),
            discrete.GetBufferDuration());
  EXPECT_FALSE(AudioParameters().IsValid());
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, GuessChannelLayout(2));
  EXPECT_EQ(CHANNEL_LAYOUT_UNSUPPORTED, GuessChannelLayout(9));
  EXPECT_EQ(8, ChannelLayoutToChannelCount(CHANNEL_LAYOUT_OCTAGONAL));
}

}  // namespace
}  // namespace media
