// A microphone that beeps: an external audio device ("Beeping" with its
// id, kind 9) over the fake-microphone engine, which hands 10 ms blocks of
// 48000 Hz stereo to its sinks in real time, the kit's beeping source (a
// short tone every half second) scaled by the device's volume. It is never
// a recording device.
//
// It runs only while it has sinks; the beeps go on where they stopped.
//
// Threads: construction, destruction, AddAudioSink, RemoveAudioSink and
// SetVolume on one thread at a time; the sinks are called on the pool
// thread with the sink lock held, so a sink must not add or remove sinks
// of the same device from inside OnData.
#ifndef CORE_VV_VOICE_AUDIO_BEEPING_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_BEEPING_INPUT_DEVICE_H_

#include <memory>

#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "core/vv/voice/fake_audio_input_device.h"

namespace vv {

class AudioBeepingInputDeviceInterface : public AudioSourceInterface,
                                         public ExternalAudioDeviceInterface {
 public:
  static constexpr int kBeepingKind = 9;

  AudioBeepingInputDeviceInterface()
      : ExternalAudioDeviceInterface(0, false, false) {}
  ~AudioBeepingInputDeviceInterface() override = default;

  int GetKind() override { return kBeepingKind; }
  AudioSourceInterface* GetAudioSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
};

class AudioBeepingInputDevice : public AudioBeepingInputDeviceInterface,
                                public FakeAudioInputDevice {
 public:
  AudioBeepingInputDevice();
  ~AudioBeepingInputDevice() override = default;

  // AudioSourceInterface: a sink already added is not added twice.
  void AddAudioSink(AudioSinkInterface* sink) override { AddSink(sink); }
  void RemoveAudioSink(AudioSinkInterface* sink) override { RemoveSink(sink); }

  // ExternalAudioDeviceInterface:
  uint16_t GetId() override { return device_id(); }
  DeviceName GetDeviceName() override;
  // {48000, 2}, running or not.
  AudioFormat GetFormat() override {
    return AudioFormat{kSampleRate, kChannels};
  }
  // 1.0 at first; a change reaches a running device with its next block.
  void SetVolume(double volume) override { set_volume(volume); }
  double GetVolume() override { return volume(); }
};

std::unique_ptr<AudioBeepingInputDeviceInterface>
CreateAudioBeepingInputDevice();

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_BEEPING_INPUT_DEVICE_H_
