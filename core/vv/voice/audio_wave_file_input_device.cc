#include "core/vv/voice/audio_wave_file_input_device.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/vv/voice/wave_file.h"
#include "media/audio/audio_bus.h"

namespace vv {

namespace {

constexpr char kWaveFileDeviceName[] = "File";
constexpr char kWaveFileDeviceIdSuffix[] =
    "-AudioInput-9BCE517F-51D6-40D9-90FE-B6F0076F9848";

// The file's sound 10 ms at a time at its own rate and channels.
class WaveFileSource : public FakeAudioSource {
 public:
  WaveFileSource(const std::string& path, bool loop)
      : loop_(loop), readable_(reader_.Open(path)) {}

  bool HasSound() const override { return readable_; }

  media::AudioParameters GetParameters() const override {
    return FakeAudioInputDevice::TenMillisecondsOf(reader_.sample_rate(),
                                                   reader_.channels());
  }

  std::unique_ptr<media::AudioBus> NextBlock() override {
    if (!readable_ || ended_)
      return nullptr;
    constexpr int kBlocks = FakeAudioInputDevice::kBlocksPerSecond;
    const int rate = reader_.sample_rate();
    const int channels = reader_.channels();
    // A rate that is no multiple of 100 gives blocks of two lengths.
    const auto frames =
        static_cast<size_t>((rate * (fed_blocks_ % kBlocks + 1)) / kBlocks -
                            (rate * (fed_blocks_ % kBlocks)) / kBlocks);
    ++fed_blocks_;
    block_.resize(frames * static_cast<size_t>(channels));
    size_t read = 0;
    while (read < frames) {
      const size_t got = reader_.Read(
          block_.data() + read * static_cast<size_t>(channels), frames - read);
      read += got;
      if (got > 0)
        continue;
      // The end of the file: from the start again, or silence from now on.
      if (!loop_ || reader_.frames() == 0 || !reader_.Rewind()) {
        ended_ = true;
        break;
      }
    }
    if (read == 0)
      return nullptr;
    std::unique_ptr<media::AudioBus> bus =
        media::AudioBus::Create(channels, static_cast<int>(read));
    bus->FromInterleaved(block_.data(), static_cast<int>(read));
    return bus;
  }

 private:
  const bool loop_;
  WaveFileReader reader_;
  const bool readable_;
  bool ended_ = false;
  int64_t fed_blocks_ = 0;
  std::vector<int16_t> block_;
};

}  // namespace

AudioWaveFileInputDevice::AudioWaveFileInputDevice(const std::string& path,
                                                   bool loop,
                                                   bool recording)
    : AudioWaveFileInputDeviceInterface(recording),
      FakeAudioInputDevice(std::make_unique<WaveFileSource>(path, loop)) {}

DeviceName AudioWaveFileInputDevice::GetDeviceName() {
  return NameOf(kWaveFileDeviceName, kWaveFileDeviceIdSuffix, display_name_);
}

std::unique_ptr<AudioWaveFileInputDeviceInterface>
CreateAudioWaveFileInputDevice(const std::string& path,
                               bool loop,
                               bool recording) {
  return std::make_unique<AudioWaveFileInputDevice>(path, loop, recording);
}

}  // namespace vv
