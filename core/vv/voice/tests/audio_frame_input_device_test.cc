// The raw-PCM input device: whatever amounts come in leave as whole 10 ms
// blocks in order, a format change drops what waited, and formats the
// device cannot stage deliver nothing.
#include "core/vv/voice/audio_frame_input_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vv {
namespace {

class BlockRecorder : public AudioSinkInterface {
 public:
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int /*timestamp_ms*/) override {
    blocks.push_back({frames, sample_rate, channels});
    samples_seen.insert(samples_seen.end(), samples,
                        samples + frames * channels);
  }
  struct Block {
    int frames;
    int sample_rate;
    int channels;
  };
  std::vector<Block> blocks;
  std::vector<int16_t> samples_seen;
};

// `count` samples counting up from `first`.
std::vector<uint8_t> Counting(int first, int count) {
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>(first + i);
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
  return std::vector<uint8_t>(bytes, bytes + samples.size() * 2);
}

TEST(AudioFrameInputDeviceTest, AnswersAsARawDataDevice) {
  AudioFrameInputDevice device(true, nullptr);
  const std::string name = "RawData" + std::to_string(device.GetId());
  EXPECT_EQ(name, device.GetDeviceName().name);
  EXPECT_EQ(name + "-AudioInput-4378ADFD-AB36-46C7-8D50-AA3E41D94B9D",
            device.GetDeviceName().id);
  EXPECT_EQ(5, device.GetKind());
  EXPECT_EQ(&device, device.GetAudioSource());
  EXPECT_EQ(nullptr, device.GetMediaStream());
  EXPECT_TRUE(device.IsRecordingDevice());
  EXPECT_EQ(0, device.GetFormat().sample_rate);
  device.SetVolume(0.2);
  EXPECT_EQ(1.0, device.GetVolume());
  AudioFrameInputDevice other(false, nullptr);
  EXPECT_NE(device.GetId(), other.GetId());
}

TEST(AudioFrameInputDeviceTest, CutsAnyAmountIntoTenMillisecondBlocks) {
  AudioFrameInputDevice device(false, nullptr);
  BlockRecorder sink;
  device.AddAudioSink(&sink);
  device.AddAudioSink(&sink);  // once is enough
  const AudioFormat stereo{48000, 2};
  // 1000 bytes are less than one block of 1920.
  std::vector<uint8_t> first = Counting(0, 500);
  EXPECT_EQ(0, device.InputAudioData(first.data(), first.size(), stereo));
  EXPECT_TRUE(sink.blocks.empty());
  EXPECT_EQ(48000, device.GetFormat().sample_rate);
  // 1000 more make one block and keep 80 bytes.
  std::vector<uint8_t> second = Counting(500, 500);
  device.InputAudioData(second.data(), second.size(), stereo);
  ASSERT_EQ(1u, sink.blocks.size());
  EXPECT_EQ(480, sink.blocks[0].frames);
  EXPECT_EQ(48000, sink.blocks[0].sample_rate);
  EXPECT_EQ(2, sink.blocks[0].channels);
  // More than a second in one call: several passes, all in order.
  std::vector<uint8_t> big = Counting(1000, 48000 * 2 + 920);
  device.InputAudioData(big.data(), big.size(), stereo);
  ASSERT_EQ(1u + 101u, sink.blocks.size());
  ASSERT_EQ(102u * 960u, sink.samples_seen.size());
  for (size_t i = 0; i < sink.samples_seen.size(); ++i)
    ASSERT_EQ(static_cast<int16_t>(i), sink.samples_seen[i]) << i;
}

TEST(AudioFrameInputDeviceTest, AChangedFormatDropsWhatWaited) {
  AudioFrameInputDevice device(false, nullptr);
  BlockRecorder sink;
  device.AddAudioSink(&sink);
  std::vector<uint8_t> part = Counting(0, 900);
  device.InputAudioData(part.data(), part.size(), {48000, 2});
  std::vector<uint8_t> mono = Counting(5000, 160);
  device.InputAudioData(mono.data(), mono.size(), {16000, 1});
  ASSERT_EQ(1u, sink.blocks.size());
  EXPECT_EQ(160, sink.blocks[0].frames);
  EXPECT_EQ(16000, sink.blocks[0].sample_rate);
  EXPECT_EQ(1, sink.blocks[0].channels);
  EXPECT_EQ(5000, sink.samples_seen.front());
}

TEST(AudioFrameInputDeviceTest, RatesThatAreNoMultipleOfAHundred) {
  const struct {
    AudioFormat format;
    int frames;
  } cases[] = {{{44100, 2}, 441}, {{22050, 1}, 220}, {{11025, 2}, 110}};
  for (const auto& c : cases) {
    AudioFrameInputDevice device(false, nullptr);
    BlockRecorder sink;
    device.AddAudioSink(&sink);
    const int samples = c.format.sample_rate * c.format.channels;  // 1 s
    std::vector<uint8_t> second = Counting(0, samples);
    device.InputAudioData(second.data(), second.size(), c.format);
    ASSERT_FALSE(sink.blocks.empty()) << c.format.sample_rate;
    EXPECT_EQ(c.frames, sink.blocks[0].frames);
    // Every sample delivered is the next one.
    for (size_t i = 0; i < sink.samples_seen.size(); ++i)
      ASSERT_EQ(static_cast<int16_t>(i), sink.samples_seen[i]);
  }
}

TEST(AudioFrameInputDeviceTest, UnusableFormatsDeliverAndKeepNothing) {
  const AudioFormat cases[] = {{0, 2},    {48000, 0},      {99, 1},
                               {8000, 9}, {2147483647, 2}, {-48000, 2}};
  for (const AudioFormat& format : cases) {
    AudioFrameInputDevice device(false, nullptr);
    BlockRecorder sink;
    device.AddAudioSink(&sink);
    std::vector<uint8_t> data = Counting(0, 20000);
    EXPECT_EQ(0, device.InputAudioData(data.data(), data.size(), format));
    EXPECT_TRUE(sink.blocks.empty()) << format.sample_rate;
  }
}

TEST(AudioFrameInputDeviceTest, ARemovedSinkHearsNothingMore) {
  AudioFrameInputDevice device(false, nullptr);
  BlockRecorder kept, removed;
  device.AddAudioSink(&kept);
  device.AddAudioSink(&removed);
  device.RemoveAudioSink(&removed);
  std::vector<uint8_t> data = Counting(0, 320);
  device.InputAudioData(data.data(), data.size(), {16000, 1});
  EXPECT_EQ(2u, kept.blocks.size());
  EXPECT_TRUE(removed.blocks.empty());
}

}  // namespace
}  // namespace vv
