#include "core/vv/voice/audio_beeping_input_device.h"

#include "base/time.h"
#include "media/audio/audio_bus.h"
#include "media/audio/beeping_source.h"

namespace vv {

namespace {

constexpr char kBeepingDeviceName[] = "Beeping";
// Its own suffix: a beeping and a wave-file microphone are told apart by
// their id texts as well as by their names.
constexpr char kBeepingDeviceIdSuffix[] =
    "-AudioInput-1F91048B-4AD2-4789-A2BF-74E7260E9C23";

// The kit's beeps 10 ms at a time at the device's own format.
class BeepSource : public FakeAudioSource {
 public:
  BeepSource()
      : beeps_(FakeAudioInputDevice::TenMillisecondsOf(
            FakeAudioInputDevice::kSampleRate,
            FakeAudioInputDevice::kChannels)) {}

  bool HasSound() const override { return true; }

  media::AudioParameters GetParameters() const override {
    return FakeAudioInputDevice::TenMillisecondsOf(
        FakeAudioInputDevice::kSampleRate, FakeAudioInputDevice::kChannels);
  }

  std::unique_ptr<media::AudioBus> NextBlock() override {
    std::unique_ptr<media::AudioBus> block =
        media::AudioBus::Create(FakeAudioInputDevice::kChannels,
                                FakeAudioInputDevice::kSampleRate /
                                    FakeAudioInputDevice::kBlocksPerSecond);
    beeps_.OnMoreData(base::TimeDelta(), base::TimeTicks::Now(), 0,
                      block.get());
    return block;
  }

 private:
  media::BeepingSource beeps_;
};

}  // namespace

AudioBeepingInputDevice::AudioBeepingInputDevice()
    : FakeAudioInputDevice(std::make_unique<BeepSource>()) {}

DeviceName AudioBeepingInputDevice::GetDeviceName() {
  return NameOf(kBeepingDeviceName, kBeepingDeviceIdSuffix, display_name_);
}

std::unique_ptr<AudioBeepingInputDeviceInterface>
CreateAudioBeepingInputDevice() {
  return std::make_unique<AudioBeepingInputDevice>();
}

}  // namespace vv
