// The wave-file microphone: a real wave file played in real time on the
// audio pool as 48 kHz stereo blocks, once or looping, at its volume, only
// while somebody listens.
#include "core/vv/voice/audio_wave_file_input_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/vv/voice/tests/support/voice_decoding.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "core/vv/vv_thread_pool.h"

namespace vv {
namespace {

constexpr double kWaveDeviceHz = 440;
constexpr double kWaveDeviceQuietHz = 1500;

// Keeps channel 0 of every block and what the blocks looked like.
class WaveBlockCollector : public AudioSinkInterface {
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

  // Waits (on the blocks' arrival, at most 20 s) until `count` more blocks
  // came, and gives channel 0 of them.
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

double WaveDeviceRms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples)
    sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class AudioWaveFileInputDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateThreadPools());
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
  }
  void TearDown() override { DestroyThreadPools(); }

  std::string Tone(int rate, int channels, double seconds) {
    const std::string path = temp_.GetPath()
                                 .Append("tone" + std::to_string(rate) + "_" +
                                         std::to_string(channels) + "_" +
                                         std::to_string(seconds) + ".wav")
                                 .value();
    EXPECT_TRUE(
        test::WriteToneWave(path, kWaveDeviceHz, -12, rate, channels, seconds));
    return path;
  }

  base::ScopedTempDir temp_;
};

TEST_F(AudioWaveFileInputDeviceTest, PlaysAnyRateAsFortyEightKilohertzStereo) {
  struct Case {
    int rate;
    int channels;
  } kCases[] = {{48000, 2}, {16000, 1}, {44100, 1}, {22050, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/" << c.channels);
    auto device =
        CreateAudioWaveFileInputDevice(Tone(c.rate, c.channels, 3), true, true);
    auto* wave = static_cast<AudioWaveFileInputDevice*>(device.get());
    EXPECT_TRUE(wave->file_readable());
    WaveBlockCollector sink;
    device->AddAudioSink(&sink);
    sink.Next(10);  // the start-up: a block of latency, the resampler's
    const std::vector<int16_t> heard = sink.Next(50);
    EXPECT_TRUE(test::ToneStandsOut(heard, kWaveDeviceHz, kWaveDeviceQuietHz));
    // -12 dBFS: an RMS of about 0.25 / sqrt(2) of full scale.
    EXPECT_NEAR(WaveDeviceRms(heard), 32768 * 0.251 / std::sqrt(2.0), 600);
    device->RemoveAudioSink(&sink);
    EXPECT_EQ(0, sink.odd_blocks());
  }
}

TEST_F(AudioWaveFileInputDeviceTest, EndsWithTheFileUnlessItLoops) {
  // A 0.3 s file: after a second it has ended, or started again.
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    auto device =
        CreateAudioWaveFileInputDevice(Tone(48000, 1, 0.3), loop, false);
    WaveBlockCollector sink;
    device->AddAudioSink(&sink);
    sink.Next(5);
    EXPECT_TRUE(
        test::ToneStandsOut(sink.Next(20), kWaveDeviceHz, kWaveDeviceQuietHz));
    sink.Next(20);
    const std::vector<int16_t> later = sink.Next(50);
    if (loop) {
      EXPECT_TRUE(
          test::ToneStandsOut(later, kWaveDeviceHz, kWaveDeviceQuietHz));
    } else {
      EXPECT_EQ(0, WaveDeviceRms(later));
    }
    device->RemoveAudioSink(&sink);
  }
}

TEST_F(AudioWaveFileInputDeviceTest, VolumeScalesAndHoldsFromTheFirstSink) {
  auto device = CreateAudioWaveFileInputDevice(Tone(48000, 2, 5), true, true);
  EXPECT_DOUBLE_EQ(1.0, device->GetVolume());
  // Set before anybody listens: it holds from the first block.
  device->SetVolume(0.5);
  EXPECT_DOUBLE_EQ(0.5, device->GetVolume());
  WaveBlockCollector sink;
  device->AddAudioSink(&sink);
  sink.Next(5);
  const double half = WaveDeviceRms(sink.Next(30));
  device->SetVolume(1.0);
  sink.Next(5);
  const double full = WaveDeviceRms(sink.Next(30));
  EXPECT_NEAR(2.0, full / half, 0.1);
  device->RemoveAudioSink(&sink);
}

TEST_F(AudioWaveFileInputDeviceTest, RunsOnlyWhileSomebodyListens) {
  auto device = CreateAudioWaveFileInputDevice(Tone(48000, 2, 5), true, true);
  auto* wave = static_cast<AudioWaveFileInputDevice*>(device.get());
  EXPECT_FALSE(wave->running());
  WaveBlockCollector first;
  WaveBlockCollector second;
  device->AddAudioSink(&first);
  device->AddAudioSink(&first);  // once only
  EXPECT_TRUE(wave->running());
  device->AddAudioSink(&second);
  first.Next(3);
  device->RemoveAudioSink(&first);
  EXPECT_TRUE(wave->running());
  // The second sink still hears the file.
  second.Next(3);
  EXPECT_TRUE(
      test::ToneStandsOut(second.Next(20), kWaveDeviceHz, kWaveDeviceQuietHz));
  device->RemoveAudioSink(&second);
  device->RemoveAudioSink(&second);  // not listed: nothing
  EXPECT_FALSE(wave->running());
  // Fresh streams; the file goes on where it was.
  device->AddAudioSink(&first);
  EXPECT_TRUE(wave->running());
  first.Next(5);
  EXPECT_TRUE(
      test::ToneStandsOut(first.Next(20), kWaveDeviceHz, kWaveDeviceQuietHz));
  // Destroyed while running: the streams stop first.
  device.reset();
}

TEST_F(AudioWaveFileInputDeviceTest, AnUnreadableFileGivesSilence) {
  const std::string path = temp_.GetPath().Append("text.wav").value();
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fputs("not a wave file", file);
    std::fclose(file);
  }
  for (const std::string& name :
       {path, temp_.GetPath().Append("missing.wav").value()}) {
    auto device = CreateAudioWaveFileInputDevice(name, true, true);
    auto* wave = static_cast<AudioWaveFileInputDevice*>(device.get());
    EXPECT_FALSE(wave->file_readable());
    WaveBlockCollector sink;
    device->AddAudioSink(&sink);
    EXPECT_EQ(0, WaveDeviceRms(sink.Next(10)));
    device->RemoveAudioSink(&sink);
    EXPECT_EQ(0, sink.odd_blocks());
  }
}

TEST_F(AudioWaveFileInputDeviceTest, IsAnExternalDeviceOfKindEight) {
  auto a = CreateAudioWaveFileInputDevice(Tone(48000, 2, 1), false, true);
  auto b = CreateAudioWaveFileInputDevice(Tone(48000, 2, 1), false, false);
  EXPECT_NE(a->GetId(), b->GetId());
  EXPECT_EQ(8, a->GetKind());
  EXPECT_TRUE(a->IsRecordingDevice());
  EXPECT_FALSE(b->IsRecordingDevice());
  EXPECT_EQ(a.get(), a->GetAudioSource());
  EXPECT_EQ(nullptr, a->GetMediaStream());
  const AudioFormat format = a->GetFormat();
  EXPECT_EQ(48000, format.sample_rate);
  EXPECT_EQ(2, format.channels);
  const std::string id = std::to_string(a->GetId());
  EXPECT_EQ("File" + id, a->GetDeviceName().name);
  EXPECT_EQ("File" + id + "-AudioInput-9BCE517F-51D6-40D9-90FE-B6F0076F9848",
            a->GetDeviceName().id);
  a->set_display_name("Greeting");
  EXPECT_EQ("Greeting", a->GetDeviceName().name);
}

}  // namespace
}  // namespace vv
