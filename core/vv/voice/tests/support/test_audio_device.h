// External audio devices for the voice engine's tests: a device over a PCM
// source or an encoded stream the test owns, and an observer that logs the
// device's usage as "start <id>" and "stop <id>".
#ifndef CORE_VV_VOICE_TESTS_SUPPORT_TEST_AUDIO_DEVICE_H_
#define CORE_VV_VOICE_TESTS_SUPPORT_TEST_AUDIO_DEVICE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/vv/voice/external_audio_device.h"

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
      : id_(id),
        source_(source),
        stream_(stream),
        usage_(usage),
        recording_(recording) {}
  uint16_t GetDeviceId() const override { return id_; }
  DeviceName GetDeviceName() const override {
    return {"Device " + std::to_string(id_), "device-" + std::to_string(id_)};
  }
  int32_t GetValue(int) const override { return 0; }
  bool IsRecordingDevice() const override { return recording_; }
  AudioSourceInterface* GetAudioSource() override { return source_; }
  MediaStreamInterface* GetMediaStream() override { return stream_; }
  DeviceUsageObserver* GetUsageObserver() const override { return usage_; }

 private:
  uint16_t id_;
  AudioSourceInterface* source_;
  MediaStreamInterface* stream_;
  DeviceUsageObserver* usage_;
  bool recording_;
};

}  // namespace vv::test

#endif  // CORE_VV_VOICE_TESTS_SUPPORT_TEST_AUDIO_DEVICE_H_
