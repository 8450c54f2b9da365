#include "media/audio/audio_shifter.h"

#include "gtest/gtest.h"

namespace media {
namespace {

// A bus of |frames| frames whose samples count up from |first| / 1000.
std::unique_ptr<AudioBus> ShifterRamp(int frames, int first) {
  auto bus = AudioBus::Create(1, frames);
  for (int f = 0; f < frames; ++f)
    bus->channel(0)[f] = static_cast<float>(first + f) / 1000.0f;
  return bus;
}

constexpr int kShifterRate = 1000;  // one frame per millisecond

base::TimeTicks ShifterAt(int ms) {
  return base::TimeTicks() + base::TimeDelta::FromMilliseconds(1000000 + ms);
}

AudioShifter MakeShifter() {
  return AudioShifter(base::TimeDelta::FromSeconds(1),
                      base::TimeDelta::FromMilliseconds(20),
                      base::TimeDelta::FromSeconds(1), kShifterRate, 1);
}

TEST(AudioShifterTest, PullsWhatIsDueAndSilenceForWhatIsMissing) {
  struct Case {
    const char* name;
    int push_at;  // ms of the pushed audio's first frame
    int pull_at;
    float first_out;    // expected output[0]; 0 for silence
    int silent_frames;  // leading frames of silence
  } kCases[] = {
      {"on time", 0, 0, 0.0f, 1},  // ramp starts at 0
      {"within accuracy, early", 0, 15, 0.0f, 1},
      {"within accuracy, late", 15, 0, 0.0f, 1},
      {"late by 50 ms: skipped", 0, 50, 0.050f, 0},
      {"future by 30 ms: waits", 30, 0, 0.0f, 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AudioShifter shifter = MakeShifter();
    shifter.Push(ShifterRamp(100, 0), ShifterAt(c.push_at));
    auto out = AudioBus::Create(1, 40);
    shifter.Pull(out.get(), ShifterAt(c.pull_at));
    for (int f = 0; f < c.silent_frames; ++f)
      EXPECT_EQ(0.0f, out->channel(0)[f]) << f;
    EXPECT_FLOAT_EQ(c.silent_frames > 0 ? 0.0f : c.first_out,
                    out->channel(0)[0]);
    if (c.silent_frames < 40) {
      EXPECT_NE(0.0f, out->channel(0)[c.silent_frames + 1]);
    }
  }
}

TEST(AudioShifterTest, PlaysStraightOnAcrossPushesAndRunsDry) {
  AudioShifter shifter = MakeShifter();
  shifter.Push(ShifterRamp(10, 0), ShifterAt(0));
  shifter.Push(ShifterRamp(10, 10), ShifterAt(10));
  auto out = AudioBus::Create(1, 30);
  shifter.Pull(out.get(), ShifterAt(0));
  for (int f = 0; f < 20; ++f)
    EXPECT_FLOAT_EQ(f / 1000.0f, out->channel(0)[f]) << f;
  for (int f = 20; f < 30; ++f)
    EXPECT_EQ(0.0f, out->channel(0)[f]) << f;
  EXPECT_EQ(0, shifter.queued_frames());
}

TEST(AudioShifterTest, HoldsAtMostTheMaximumBuffer) {
  AudioShifter shifter = MakeShifter();
  for (int i = 0; i < 30; ++i)
    shifter.Push(ShifterRamp(100, i * 100), ShifterAt(i * 100));
  EXPECT_LE(shifter.queued_frames(), kShifterRate + 100);
  auto out = AudioBus::Create(1, 10);
  // The oldest audio went; the first still held is from about 1.9 s on.
  shifter.Pull(out.get(), ShifterAt(2000));
  EXPECT_GE(out->channel(0)[0], 1.9f);
  shifter.Flush();
  EXPECT_EQ(0, shifter.queued_frames());
}

}  // namespace
}  // namespace media
