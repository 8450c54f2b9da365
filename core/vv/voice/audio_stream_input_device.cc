#include "core/vv/voice/audio_stream_input_device.h"

#include <algorithm>
#include <string>

namespace vv {

namespace {

// Played-back and other streams share the suffix; the name word tells them
// apart.
constexpr char kStreamDeviceIdSuffix[] =
    "-AudioInput-4278ADFD-AB36-46C7-8D50-AA3E41D94B9D";

}  // namespace

AudioStreamInputDevice::AudioStreamInputDevice(uint16_t id,
                                               bool playback,
                                               bool recording,
                                               DeviceUsageObserver* usage)
    : ExternalAudioDeviceInterface(0, false, recording, usage),
      id_(id),
      playback_(playback) {}

AudioStreamInputDevice::~AudioStreamInputDevice() = default;

int AudioStreamInputDevice::Push(uint16_t sub_stream_id,
                                 const MediaPacket& packet) {
  if (sub_stream_id > 15 || !packet.buffer)
    return -1;
  base::AutoLock lock(lock_);
  if (sinks_.empty())
    return -1;
  for (Sink* sink : sinks_) {
    sink->OnStreamPacket(
        sub_stream_id,
        MediaPacket(std::make_unique<MediaBuffer>(*packet.buffer),
                    packet.options));
  }
  return 0;
}

DeviceName AudioStreamInputDevice::GetDeviceName() {
  const std::string name =
      (playback_ ? "Playback" : "External") + std::to_string(id_);
  return {name, name + kStreamDeviceIdSuffix};
}

void AudioStreamInputDevice::SetVolume(double volume) {
  base::AutoLock lock(lock_);
  volume_ = volume;
}

double AudioStreamInputDevice::GetVolume() {
  base::AutoLock lock(lock_);
  return volume_;
}

void AudioStreamInputDevice::AddSink(Sink* sink) {
  base::AutoLock lock(lock_);
  sinks_.push_back(sink);
}

void AudioStreamInputDevice::RemoveSink(Sink* sink) {
  base::AutoLock lock(lock_);
  auto it = std::find(sinks_.begin(), sinks_.end(), sink);
  if (it != sinks_.end())
    sinks_.erase(it);
}

}  // namespace vv
