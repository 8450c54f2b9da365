#include "media/audio/beeping_source.h"

#include <cmath>
#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "media/audio/audio_bus.h"
#include "media/audio/channel_layout.h"

namespace media {
namespace {

// Channel 0 of `seconds` of the source, pulled in blocks of `block` frames.
std::vector<float> Pull(int rate, int channels, int block, double seconds) {
  BeepingSource source(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                       GuessChannelLayout(channels), rate,
                                       block));
  std::vector<float> out;
  std::unique_ptr<AudioBus> bus = AudioBus::Create(channels, block);
  while (out.size() < static_cast<size_t>(rate * seconds)) {
    EXPECT_EQ(
        source.OnMoreData(base::TimeDelta(), base::TimeTicks(), 0, bus.get()),
        block);
    for (int f = 0; f < block; ++f) {
      for (int c = 1; c < channels; ++c)
        EXPECT_EQ(bus->channel(c)[f], bus->channel(0)[f]);
      out.push_back(bus->channel(0)[f]);
    }
  }
  return out;
}

TEST(BeepingSourceTest, BeepsEveryHalfSecondWhateverTheBlocks) {
  const struct {
    int rate, channels, block;
  } kCases[] = {
      {48000, 2, 480}, {48000, 1, 333}, {16000, 1, 160}, {44100, 2, 441}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/" << c.block);
    const std::vector<float> samples = Pull(c.rate, c.channels, c.block, 2.0);
    const int period = c.rate / 2;
    const int beep = c.rate / 10;
    for (int p = 0; p < 4; ++p) {
      int loud = 0;
      int crossings = 0;
      for (int i = p * period; i < p * period + beep; ++i) {
        loud += std::fabs(samples[i]) == BeepingSource::kLevel ? 1 : 0;
        crossings += i > p * period && (samples[i] > 0) != (samples[i - 1] > 0);
      }
      EXPECT_EQ(loud, beep);
      // 1000 Hz for 100 ms: about 200 sign changes.
      EXPECT_NEAR(crossings, 200, 25);
      for (int i = p * period + beep; i < (p + 1) * period; ++i)
        ASSERT_EQ(samples[i], 0.0f) << i;
    }
  }
}

}  // namespace
}  // namespace media
