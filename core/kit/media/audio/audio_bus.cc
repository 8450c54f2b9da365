#include "media/audio/audio_bus.h"

#include <algorithm>
#include <cstring>

#include "base/logging.h"

namespace media {

std::unique_ptr<AudioBus> AudioBus::Create(int channels, int frames) {
  CHECK_GT(channels, 0);
  CHECK_GT(frames, 0);
  return std::unique_ptr<AudioBus>(new AudioBus(channels, frames));
}

std::unique_ptr<AudioBus> AudioBus::Create(const AudioParameters& params) {
  return Create(params.channels(), params.frames_per_buffer());
}

AudioBus::AudioBus(int channels, int frames)
    : data_(static_cast<size_t>(channels) * static_cast<size_t>(frames)),
      channels_(static_cast<size_t>(channels)),
      frames_(frames) {
  for (int c = 0; c < channels; ++c)
    channels_[c] = data_.data() + static_cast<size_t>(c) * frames;
}

AudioBus::~AudioBus() = default;

void AudioBus::FromInterleaved(const int16_t* source, int frames) {
  frames = std::clamp(frames, 0, frames_);
  const int count = channels();
  for (int c = 0; c < count; ++c) {
    float* out = channels_[c];
    for (int f = 0; f < frames; ++f) {
      const int16_t v = source[f * count + c];
      out[f] = v < 0 ? v / 32768.0f : v / 32767.0f;
    }
  }
  ZeroFramesPartial(frames, frames_ - frames);
}

void AudioBus::ToInterleaved(int frames, int16_t* dest) const {
  frames = std::clamp(frames, 0, frames_);
  const int count = channels();
  for (int c = 0; c < count; ++c) {
    const float* in = channels_[c];
    for (int f = 0; f < frames; ++f) {
      const float v = in[f];
      int16_t out;
      if (v <= -1.0f)
        out = -32768;
      else if (v >= 1.0f)
        out = 32767;
      else if (v < 0)
        out = static_cast<int16_t>(v * 32768.0f);
      else
        out = static_cast<int16_t>(v * 32767.0f);
      dest[f * count + c] = out;
    }
  }
}

void AudioBus::CopyTo(AudioBus* dest) const {
  CHECK_EQ(channels(), dest->channels());
  CHECK_EQ(frames(), dest->frames());
  dest->data_ = data_;
}

void AudioBus::CopyPartialFramesTo(int source_start,
                                   int frames,
                                   int dest_start,
                                   AudioBus* dest) const {
  CHECK_EQ(channels(), dest->channels());
  CHECK(source_start >= 0 && frames >= 0 && source_start + frames <= frames_);
  CHECK(dest_start >= 0 && dest_start + frames <= dest->frames());
  for (int c = 0; c < channels(); ++c) {
    std::memcpy(dest->channel(c) + dest_start, channel(c) + source_start,
                sizeof(float) * static_cast<size_t>(frames));
  }
}

void AudioBus::Zero() {
  std::fill(data_.begin(), data_.end(), 0.0f);
}

void AudioBus::ZeroFrames(int frames) {
  ZeroFramesPartial(0, frames);
}

void AudioBus::ZeroFramesPartial(int start_frame, int frames) {
  start_frame = std::clamp(start_frame, 0, frames_);
  frames = std::clamp(frames, 0, frames_ - start_frame);
  for (float* c : channels_)
    std::fill(c + start_frame, c + start_frame + frames, 0.0f);
}

bool AudioBus::AreFramesZero() const {
  return std::all_of(data_.begin(), data_.end(),
                     [](float v) { return v == 0.0f; });
}

void AudioBus::Scale(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == 1.0f)
    return;
  for (float& v : data_)
    v *= volume;
}

}  // namespace media
