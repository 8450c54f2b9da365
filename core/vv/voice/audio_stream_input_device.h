// vv::AudioStreamInputDevice: an external audio device fed with encoded
// voice packets by its owner (a received remote voice, a played-back
// participant, a net-render host's microphone). Whoever subscribes to its
// stream (the audio receiver, which decodes and mixes it, or the sender)
// gets every pushed packet. A played-back device is kind 3 ("Playback" and
// its id), any other kind 4 ("External" and its id): the kind travels in
// the audio device module's packed device word and selects the voice
// module's switches for the device.
//
// Threads: Push from any thread; sinks are added and removed from any
// thread and called under the device's lock on the pushing thread.
#ifndef CORE_VV_VOICE_AUDIO_STREAM_INPUT_DEVICE_H_
#define CORE_VV_VOICE_AUDIO_STREAM_INPUT_DEVICE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/vv/video/media_packet.h"
#include "core/vv/video/media_stream_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"

namespace vv {

class AudioStreamInputDevice : public ExternalAudioDeviceInterface,
                               public MediaStreamInterface {
 public:
  // `usage` (may be null) hears when a sender starts and stops using the
  // device.
  AudioStreamInputDevice(uint16_t id,
                         bool playback,
                         bool recording,
                         DeviceUsageObserver* usage = nullptr);
  AudioStreamInputDevice(const AudioStreamInputDevice&) = delete;
  AudioStreamInputDevice& operator=(const AudioStreamInputDevice&) = delete;
  ~AudioStreamInputDevice() override;

  // Hands a copy of the packet (sharing its bytes) to every sink; -1 for a
  // sub-stream id outside 0 to 15, an empty packet or no sink, else 0.
  int Push(uint16_t sub_stream_id, const MediaPacket& packet);

  // ExternalAudioDeviceInterface:
  uint16_t GetId() override { return id_; }
  int GetKind() override { return playback_ ? 3 : 4; }
  DeviceName GetDeviceName() override;
  AudioFormat GetFormat() override { return {}; }
  AudioSourceInterface* GetAudioSource() override { return nullptr; }
  MediaStreamInterface* GetMediaStream() override { return this; }
  void SetVolume(double volume) override;
  double GetVolume() override;

  // MediaStreamInterface:
  void AddSink(Sink* sink) override;
  void RemoveSink(Sink* sink) override;

 private:
  const uint16_t id_;
  const bool playback_;
  base::Lock lock_;
  std::vector<Sink*> sinks_;  // lock_
  double volume_ = 1.0;       // lock_
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_STREAM_INPUT_DEVICE_H_
