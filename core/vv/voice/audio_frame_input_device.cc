#include "core/vv/voice/audio_frame_input_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/time.h"

namespace vv {

namespace {

constexpr char kFrameDeviceIdSuffix[] =
    "-AudioInput-4378ADFD-AB36-46C7-8D50-AA3E41D94B9D";
constexpr int32_t kLowestSampleRate = 100;
constexpr int32_t kHighestSampleRate = 384000;
constexpr int32_t kMostChannels = 8;

bool Usable(AudioFormat format) {
  return format.sample_rate >= kLowestSampleRate &&
         format.sample_rate <= kHighestSampleRate && format.channels >= 1 &&
         format.channels <= kMostChannels;
}

}  // namespace

AudioFrameInputDevice::AudioFrameInputDevice(bool recording,
                                             DeviceUsageObserver* usage)
    : ExternalAudioDeviceInterface(0, false, recording, usage),
      id_(GetDeviceIdAllocator()->Allocate()) {}

AudioFrameInputDevice::~AudioFrameInputDevice() = default;

uint16_t AudioFrameInputDevice::GetId() {
  // Only when all 65535 ids are held is there none.
  return id_ ? id_->id() : 0xFFFF;
}

DeviceName AudioFrameInputDevice::GetDeviceName() {
  const std::string name = "RawData" + std::to_string(GetId());
  return DeviceName{name, name + kFrameDeviceIdSuffix};
}

AudioFormat AudioFrameInputDevice::GetFormat() {
  base::AutoLock lock(lock_);
  return format_;
}

void AudioFrameInputDevice::SetVolume(double /*volume*/) {
  // Raw samples are passed on as they come.
}

void AudioFrameInputDevice::AddAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void AudioFrameInputDevice::RemoveAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  std::erase(sinks_, sink);
}

int AudioFrameInputDevice::InputAudioData(const uint8_t* data,
                                          size_t size,
                                          AudioFormat format) {
  base::AutoLock lock(lock_);
  if (format.sample_rate != format_.sample_rate ||
      format.channels != format_.channels) {
    // What waited belongs to the old format.
    format_ = format;
    filled_ = 0;
    staging_.assign(Usable(format) ? static_cast<size_t>(format.sample_rate) *
                                         format.channels * 2
                                   : 0,
                    0);
  }
  if (staging_.empty() || !data)
    return 0;
  // Ten milliseconds of whole samples: a rate that is no multiple of 100
  // announces and delivers the same number of frames.
  const int frames = format_.sample_rate / 100;
  const size_t block = static_cast<size_t>(frames) * format_.channels * 2;
  while (size > 0) {
    const size_t n = std::min(size, staging_.size() - filled_);
    memcpy(staging_.data() + filled_, data, n);
    filled_ += n;
    size -= n;
    data += n;
    // Every block of one input carries the same time.
    const int now = static_cast<int>(static_cast<uint32_t>(
        (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds()));
    size_t offset = 0;
    for (; filled_ - offset >= block; offset += block) {
      // The staging buffer starts aligned for 16-bit samples and a block
      // holds whole samples.
      const auto* samples =
          reinterpret_cast<const int16_t*>(staging_.data() + offset);
      for (AudioSinkInterface* sink : sinks_)
        sink->OnData(samples, frames, format_.sample_rate, format_.channels,
                     now);
    }
    if (offset > 0) {
      memmove(staging_.data(), staging_.data() + offset, filled_ - offset);
      filled_ -= offset;
    }
  }
  return 0;
}

std::unique_ptr<AudioFrameInputDevice> CreateAudioFrameInputDevice(
    bool recording,
    DeviceUsageObserver* usage) {
  return std::make_unique<AudioFrameInputDevice>(recording, usage);
}

}  // namespace vv
