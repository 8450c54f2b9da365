// vv::AudioFrameInputDevice: an external audio device fed with raw 16-bit
// PCM by its owner (a net-render box's microphone, a local source the
// engine client feeds). Whatever amounts come in, the sinks get whole
// ten-millisecond blocks; less than a block waits for the next input, and
// a change of format drops what waited.
//
// A format outside 100 to 384000 samples per second or 1 to 8 channels
// delivers nothing and keeps nothing, so a peer's description cannot make
// the device stage without bound or loop on empty blocks.
//
// Threads: InputAudioData and the sinks from any thread; sinks are called
// under the device's lock on the feeding thread, so a sink must not add or
// remove sinks of the same device from inside its delivery.
#ifndef CORE_VV_VOICE_AUDIO_FRAME_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_FRAME_INPUT_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"

namespace vv {

class AudioFrameInputDevice : public AudioSourceInterface,
                              public ExternalAudioDeviceInterface {
 public:
  // Takes a process-unique id, given back when the device goes.
  // `recording` marks a device for the recording input; `usage` (may be
  // null) hears when a sender starts and stops using it.
  AudioFrameInputDevice(bool recording, DeviceUsageObserver* usage);
  AudioFrameInputDevice(const AudioFrameInputDevice&) = delete;
  AudioFrameInputDevice& operator=(const AudioFrameInputDevice&) = delete;
  ~AudioFrameInputDevice() override;

  // `size` bytes of interleaved samples in `format`. Always 0.
  int InputAudioData(const uint8_t* data, size_t size, AudioFormat format);

  // ExternalAudioDeviceInterface: kind 5, "RawData" and the id.
  uint16_t GetId() override;
  int GetKind() override { return 5; }
  DeviceName GetDeviceName() override;
  AudioFormat GetFormat() override;
  AudioSourceInterface* GetAudioSource() override { return this; }
  void SetVolume(double volume) override;
  double GetVolume() override { return 1.0; }

  // AudioSourceInterface: a sink added twice is called once.
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

 private:
  const std::unique_ptr<DeviceIdAllocator::Handle> id_;
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;  // lock_
  AudioFormat format_;                      // lock_
  // One second of samples of the format; `filled_` bytes wait in it.
  std::vector<uint8_t> staging_;  // lock_
  size_t filled_ = 0;             // lock_
};

std::unique_ptr<AudioFrameInputDevice> CreateAudioFrameInputDevice(
    bool recording,
    DeviceUsageObserver* usage);

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_FRAME_INPUT_DEVICE_H_
