// The beeping microphone: the kit's beeps played in real time on the audio
// pool as 48 kHz stereo blocks, at the device's volume, only while somebody
// listens.
#include "core/vv/voice/audio_beeping_input_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/time.h"
#include "core/vv/vv_thread_pool.h"

namespace vv {
namespace {

// Keeps channel 0 of every block.
class BeepBlockCollector : public AudioSinkInterface {
 public:
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int /*timestamp_ms*/) override {
    base::AutoLock lock(lock_);
    if (frames != 480 || sample_rate != 48000 || channels != 2)
      ++odd_blocks_;
    for (int f = 0; f < frames; ++f)
      left_.push_back(samples[f * channels]);
    ++blocks_;
    changed_.Signal();
  }

  // Channel 0 of the next `count` blocks (waiting on their arrival, at most
  // 20 s).
  std::vector<int16_t> Next(int count) {
    base::AutoLock lock(lock_);
    const int wanted = blocks_ + count;
    const size_t from = left_.size();
    const base::TimeTicks deadline =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(20);
    while (blocks_ < wanted && base::TimeTicks::Now() < deadline)
      changed_.TimedWait(deadline - base::TimeTicks::Now());
    EXPECT_GE(blocks_, wanted);
    return std::vector<int16_t>(
        left_.begin() + static_cast<std::ptrdiff_t>(from),
        left_.begin() + static_cast<std::ptrdiff_t>(
                            std::min(left_.size(), from + 480u * count)));
  }
  int odd_blocks() {
    base::AutoLock lock(lock_);
    return odd_blocks_;
  }

 private:
  base::Lock lock_;
  base::ConditionVariable changed_{&lock_};
  std::vector<int16_t> left_;
  int blocks_ = 0;
  int odd_blocks_ = 0;
};

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples)
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Blocks of 10 ms with sound in them.
int LoudBlocks(const std::vector<int16_t>& samples) {
  int loud = 0;
  for (size_t b = 0; b + 480 <= samples.size(); b += 480) {
    const std::vector<int16_t> block(samples.begin() + b,
                                     samples.begin() + b + 480);
    loud += Peak(block) > 1000 ? 1 : 0;
  }
  return loud;
}

class AudioBeepingInputDeviceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateThreadPools()); }
  void TearDown() override { DestroyThreadPools(); }
};

TEST_F(AudioBeepingInputDeviceTest, BeepsReachTheSinkEveryHalfSecond) {
  auto device = CreateAudioBeepingInputDevice();
  BeepBlockCollector sink;
  EXPECT_FALSE(static_cast<AudioBeepingInputDevice*>(device.get())->running());
  device->AddAudioSink(&sink);
  EXPECT_TRUE(static_cast<AudioBeepingInputDevice*>(device.get())->running());
  const std::vector<int16_t> second = sink.Next(100);
  // Two beeps of 100 ms in a second: about 20 of the 100 blocks sound,
  // the rest are silent.
  const int loud = LoudBlocks(second);
  EXPECT_GE(loud, 18);
  EXPECT_LE(loud, 23);
  // At -12 dB of full scale.
  EXPECT_NEAR(Peak(second), 8192, 300);
  EXPECT_EQ(sink.odd_blocks(), 0);
  device->RemoveAudioSink(&sink);
  EXPECT_FALSE(static_cast<AudioBeepingInputDevice*>(device.get())->running());
}

TEST_F(AudioBeepingInputDeviceTest, HalfTheVolumeIsSixDecibelsLower) {
  auto device = CreateAudioBeepingInputDevice();
  EXPECT_DOUBLE_EQ(1.0, device->GetVolume());
  device->SetVolume(0.5);
  BeepBlockCollector sink;
  device->AddAudioSink(&sink);
  const int half = Peak(sink.Next(60));
  device->SetVolume(1.0);
  sink.Next(5);
  const int full = Peak(sink.Next(60));
  ASSERT_GT(half, 0);
  EXPECT_NEAR(20.0 * std::log10(static_cast<double>(full) / half), 6.02, 0.3);
  device->RemoveAudioSink(&sink);
}

TEST_F(AudioBeepingInputDeviceTest, IsAnExternalDeviceOfKindNine) {
  auto a = CreateAudioBeepingInputDevice();
  auto b = CreateAudioBeepingInputDevice();
  EXPECT_NE(a->GetId(), b->GetId());
  EXPECT_EQ(9, a->GetKind());
  EXPECT_FALSE(a->IsRecordingDevice());
  EXPECT_EQ(a.get(), a->GetAudioSource());
  EXPECT_EQ(nullptr, a->GetMediaStream());
  EXPECT_EQ(48000, a->GetFormat().sample_rate);
  EXPECT_EQ(2, a->GetFormat().channels);
  const std::string id = std::to_string(a->GetId());
  EXPECT_EQ("Beeping" + id, a->GetDeviceName().name);
  // Its own suffix, not the wave-file microphone's.
  EXPECT_EQ("Beeping" + id + "-AudioInput-1F91048B-4AD2-4789-A2BF-74E7260E9C23",
            a->GetDeviceName().id);
  a->set_display_name("Test tone");
  EXPECT_EQ("Test tone", a->GetDeviceName().name);
  // Listened to and left twice; destroyed while listened to.
  BeepBlockCollector sink;
  for (int round = 0; round < 2; ++round) {
    a->AddAudioSink(&sink);
    a->AddAudioSink(&sink);  // once only
    sink.Next(3);
    a->RemoveAudioSink(&sink);
    a->RemoveAudioSink(&sink);  // not listed: nothing
  }
  b->AddAudioSink(&sink);
  sink.Next(2);
  b.reset();
}

}  // namespace
}  // namespace vv
