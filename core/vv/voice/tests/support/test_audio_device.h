// External audio devices for the voice engine's tests: a device over a PCM
// source or an encoded stream the test owns, and an observer that logs the
// device's usage as "start <id>" and "stop <id>".
#ifndef CORE_VV_VOICE_TESTS_SUPPORT_TEST_AUDIO_DEVICE_H_
#define CORE_VV_VOICE_TESTS_SUPPORT_TEST_AUDIO_DEVICE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "core/vv/video/media_stream_interface.h"

namespace vv::test {

class DeviceUsageLog : public DeviceUsageObserver {
 public:
  void OnDeviceUsageStarted(uint16_t id) override {
    events.push_back("start " + std::to_string(id));
  }
  void OnDeviceUsageStopped(uint16_t id) override {
    events.push_back("stop " + std::to_string(id));
  }
  std::vector<std::string> events;
};

class TestAudioDevice : public ExternalAudioDeviceInterface {
 public:
  TestAudioDevice(uint16_t id,
                  AudioSourceInterface* source,
                  MediaStreamInterface* stream,
                  DeviceUsageObserver* usage,
                  bool recording = true)
      : ExternalAudioDeviceInterface(0, false, recording, usage),
        id_(id),
        source_(source),
        stream_(stream) {}
  uint16_t GetId() override { return id_; }
  DeviceName GetDeviceName() override {
    return {"Device " + std::to_string(id_), "device-" + std::to_string(id_)};
  }
  AudioFormat GetFormat() override { return {}; }
  AudioSourceInterface* GetAudioSource() override { return source_; }
  MediaStreamInterface* GetMediaStream() override { return stream_; }
  void SetVolume(double volume) override { volume_ = volume; }
  double GetVolume() override { return volume_; }

 private:
  uint16_t id_;
  AudioSourceInterface* source_;
  MediaStreamInterface* stream_;
  double volume_ = 1.0;
};

}  // namespace vv::test

#endif  // CORE_VV_VOICE_TESTS_SUPPORT_TEST_AUDIO_DEVICE_H_
