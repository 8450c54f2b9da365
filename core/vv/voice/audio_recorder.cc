#include "core/vv/voice/audio_recorder.h"

#include <algorithm>
#include <cstring>

#include "core/vv/voice/wave_file.h"

namespace vv {

AudioRecorder::AudioRecorder() = default;

AudioRecorder::~AudioRecorder() {
  for (AudioSourceInterface* source : sources_)
    source->RemoveAudioSink(this);
  Stop();
}

void AudioRecorder::AddSource(AudioSourceInterface* source) {
  if (!source ||
      std::find(sources_.begin(), sources_.end(), source) != sources_.end()) {
    return;
  }
  sources_.push_back(source);
  source->AddAudioSink(this);
}

void AudioRecorder::RemoveSource(AudioSourceInterface* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end())
    return;
  sources_.erase(it);
  source->RemoveAudioSink(this);
}

bool AudioRecorder::Start(const std::string& path,
                          int sample_rate,
                          int channels) {
  base::AutoLock lock(lock_);
  if (file_ || sample_rate < kWaveMinSampleRate ||
      sample_rate > kWaveMaxSampleRate || channels < 1 ||
      channels > kWaveMaxChannels) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  uint8_t header[kWaveHeaderSize];
  WriteWaveHeader(header, sample_rate, channels, 0);
  if (std::fwrite(header, 1, sizeof(header), file) != sizeof(header)) {
    std::fclose(file);
    return false;
  }
  file_ = file;
  sample_rate_ = sample_rate;
  channels_ = channels;
  frames_ = 0;
  dropped_ = 0;
  return true;
}

void AudioRecorder::Stop() {
  base::AutoLock lock(lock_);
  FinishLocked();
}

void AudioRecorder::FinishLocked() {
  if (!file_)
    return;
  const auto bytes = static_cast<uint32_t>(
      std::min<int64_t>(frames_ * channels_ * 2, 0xFFFFFFFFll - 36));
  uint8_t header[kWaveHeaderSize];
  WriteWaveHeader(header, sample_rate_, channels_, bytes);
  if (std::fseek(file_, 0, SEEK_SET) == 0)
    std::fwrite(header, 1, sizeof(header), file_);
  std::fclose(file_);
  file_ = nullptr;
}

bool AudioRecorder::running() {
  base::AutoLock lock(lock_);
  return file_ != nullptr;
}

int64_t AudioRecorder::frames_written() {
  base::AutoLock lock(lock_);
  return frames_;
}

int64_t AudioRecorder::blocks_dropped() {
  base::AutoLock lock(lock_);
  return dropped_;
}

void AudioRecorder::OnData(const int16_t* samples,
                           int frames,
                           int sample_rate,
                           int channels,
                           int /*timestamp_ms*/) {
  base::AutoLock lock(lock_);
  if (!file_ || !samples || frames <= 0)
    return;
  if (sample_rate != sample_rate_ || channels != channels_) {
    ++dropped_;
    return;
  }
  const auto count =
      static_cast<size_t>(frames) * static_cast<size_t>(channels);
  if (std::fwrite(samples, sizeof(int16_t), count, file_) == count)
    frames_ += frames;
}

std::unique_ptr<AudioRecorder> CreateAudioRecorder() {
  return std::make_unique<AudioRecorder>();
}

}  // namespace vv
