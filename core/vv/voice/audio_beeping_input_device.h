// A microphone that beeps: an external audio device ("Beeping" with its
// id, kind 9) that hands 10 ms blocks of 48000 Hz stereo to its sinks in
// real time, the kit's beeping source (a short tone every half second)
// scaled by the device's volume. It is never a recording device.
//
// Like the wave-file microphone it runs only while it has sinks: the first
// sink starts a virtual input stream on the media engine's audio pool
// thread that holds the device, the last one leaving stops it; the beeps
// go on where they stopped.
//
// Threads: construction, destruction, AddAudioSink, RemoveAudioSink and
// SetVolume on one thread at a time; the sinks are called on the pool
// thread with the sink lock held, so a sink must not add or remove sinks
// of the same device from inside OnData.
#ifndef CORE_VV_VOICE_AUDIO_BEEPING_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_BEEPING_INPUT_DEVICE_H_

#include <atomic>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/beeping_source.h"

namespace media {
class AudioBus;
class VirtualAudioInputStream;
class VirtualAudioSink;
}  // namespace media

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

class AudioBeepingInputDevice
    : public AudioBeepingInputDeviceInterface,
      public media::AudioInputStream::AudioInputCallback {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioBeepingInputDevice();
  AudioBeepingInputDevice(const AudioBeepingInputDevice&) = delete;
  AudioBeepingInputDevice& operator=(const AudioBeepingInputDevice&) = delete;
  // Stops a running device first.
  ~AudioBeepingInputDevice() override;

  // AudioSourceInterface: a sink already added is not added twice.
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

  // ExternalAudioDeviceInterface:
  uint16_t GetId() override;
  DeviceName GetDeviceName() override;
  // {48000, 2}, running or not.
  AudioFormat GetFormat() override;
  // 1.0 at first; a change reaches a running device with its next block.
  void SetVolume(double volume) override;
  double GetVolume() override;

  bool running() const { return input_ != nullptr; }

  // media::AudioInputStream::AudioInputCallback, on the pool thread.
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double volume) override;
  void OnError() override {}

 private:
  void StartStreams();
  void StopStreams();

  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  std::atomic<double> volume_{1.0};
  // Used by the pool thread while the streams run.
  media::BeepingSource source_;
  std::unique_ptr<media::VirtualAudioInputStream> input_;
  std::unique_ptr<media::VirtualAudioSink> feed_;
  std::vector<int16_t> block_;  // pool thread
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;  // lock_
};

std::unique_ptr<AudioBeepingInputDeviceInterface>
CreateAudioBeepingInputDevice();

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_BEEPING_INPUT_DEVICE_H_
