// An audio source for tests that only has a name: no samples, one format.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_VOICE_SOURCE_STUB_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_VOICE_SOURCE_STUB_H_

#include <cstdint>
#include <string>

#include "core/vv/voice/external_audio_device_interface.h"

namespace conf {

class VoiceSourceStub : public vv::ExternalAudioDeviceInterface {
 public:
  explicit VoiceSourceStub(std::string name);
  ~VoiceSourceStub() override;

  uint16_t GetId() override;
  vv::DeviceName GetDeviceName() override;
  vv::AudioFormat GetFormat() override;
  vv::AudioSourceInterface* GetAudioSource() override;
  void SetVolume(double volume) override;
  double GetVolume() override;

 private:
  const std::string name_;
  double volume_ = 1;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_TESTS_SUPPORT_VOICE_SOURCE_STUB_H_
