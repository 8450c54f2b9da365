// System sound as an external audio device named "Loopback". Any number of
// devices may exist; they share the process's one loopback capture.
//
// Acquisitions and releases must not run at the same time on different
// threads; the first acquirer's thread owns the capture.
#ifndef CORE_VV_VOICE_AUDIO_LOOPBACK_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_LOOPBACK_INPUT_DEVICE_H_

#include <memory>

#include "core/vv/device_id_allocator.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"

namespace vv {

class ChromiumAudioLoopbackInputDevice;

class AudioLoopbackInputDeviceInterface : public AudioSourceInterface,
                                          public ExternalAudioDeviceInterface {
 public:
  static constexpr int kLoopbackKind = 7;

  explicit AudioLoopbackInputDeviceInterface(bool plain_name)
      : ExternalAudioDeviceInterface(0, plain_name) {}
  ~AudioLoopbackInputDeviceInterface() override = default;

  int GetKind() override { return kLoopbackKind; }
  AudioSourceInterface* GetAudioSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
};

class AudioLoopbackInputDevice : public AudioLoopbackInputDeviceInterface {
 public:
  AudioLoopbackInputDevice(ChromiumAudioLoopbackInputDevice* capture,
                           bool plain_name);
  AudioLoopbackInputDevice(const AudioLoopbackInputDevice&) = delete;
  AudioLoopbackInputDevice& operator=(const AudioLoopbackInputDevice&) = delete;
  ~AudioLoopbackInputDevice() override;

  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;
  uint16_t GetId() override;
  DeviceName GetDeviceName() override;
  // The capture's rate and channels once known, 48000 Hz stereo before.
  AudioFormat GetFormat() override;
  void SetVolume(double volume) override;
  double GetVolume() override;

  ChromiumAudioLoopbackInputDevice* capture() const { return capture_; }

 private:
  ChromiumAudioLoopbackInputDevice* const capture_;
  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
};

// A new device over the process's loopback capture, made on first use with
// "loopbackWithMute" when |mute_while_capturing| (the first user's choice
// holds) else "loopback". Null when the process has no audio manager (or
// every device id is taken).
std::unique_ptr<AudioLoopbackInputDeviceInterface> AcquireLoopbackCapture(
    bool mute_while_capturing,
    bool plain_name);

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_LOOPBACK_INPUT_DEVICE_H_
