#include "core/vv/voice/audio_sink_source.h"

#include <algorithm>

namespace vv {

AudioSinkSource::AudioSinkSource() = default;

AudioSinkSource::~AudioSinkSource() = default;

void AudioSinkSource::AddAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void AudioSinkSource::RemoveAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void AudioSinkSource::OnData(const int16_t* data,
                             int frames,
                             int sample_rate,
                             int channels,
                             int timestamp_ms) {
  base::AutoLock lock(lock_);
  for (AudioSinkInterface* sink : sinks_)
    sink->OnData(data, frames, sample_rate, channels, timestamp_ms);
}

}  // namespace vv
