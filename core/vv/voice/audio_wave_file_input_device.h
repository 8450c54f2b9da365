// A wave file played as microphone sound: an external audio device ("File"
// with its id) over the fake-microphone engine, which hands 10 ms blocks of
// 48000 Hz stereo to its sinks in real time, the file's sound converted to
// that format and scaled by the device's volume. At the end of the file it
// starts again when made to loop, and otherwise goes on with silence. A
// file that cannot be read gives silence; the device still runs.
//
// It runs only while it has sinks and keeps the file's position meanwhile,
// so a restarted device goes on where it stopped.
//
// Threads: construction, destruction, AddAudioSink, RemoveAudioSink and
// SetVolume on one thread at a time (the voice module's); the sinks are
// called on the pool thread with the sink lock held, so a sink must not
// add or remove sinks of the same device from inside OnData.
#ifndef CORE_VV_VOICE_AUDIO_WAVE_FILE_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_WAVE_FILE_INPUT_DEVICE_H_

#include <memory>
#include <string>

#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "core/vv/voice/fake_audio_input_device.h"

namespace vv {

class AudioWaveFileInputDeviceInterface : public AudioSourceInterface,
                                          public ExternalAudioDeviceInterface {
 public:
  static constexpr int kWaveFileKind = 8;

  // `recording` marks a device the voice engine may list as a recording
  // device.
  explicit AudioWaveFileInputDeviceInterface(bool recording)
      : ExternalAudioDeviceInterface(0, false, recording) {}
  ~AudioWaveFileInputDeviceInterface() override = default;

  int GetKind() override { return kWaveFileKind; }
  AudioSourceInterface* GetAudioSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
};

class AudioWaveFileInputDevice : public AudioWaveFileInputDeviceInterface,
                                 public FakeAudioInputDevice {
 public:
  AudioWaveFileInputDevice(const std::string& path, bool loop, bool recording);
  ~AudioWaveFileInputDevice() override = default;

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

  // Whether the file could be read as a 16-bit PCM wave file.
  bool file_readable() const { return has_sound(); }
};

// A new device over the wave file at `path` (8-bit text); `loop` starts it
// again at its end, `recording` is kept for the voice engine.
std::unique_ptr<AudioWaveFileInputDeviceInterface>
CreateAudioWaveFileInputDevice(const std::string& path,
                               bool loop,
                               bool recording);

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_WAVE_FILE_INPUT_DEVICE_H_
