#include "core/vv/voice/audio_recorder.h"

#include <algorithm>
#include <cstring>

namespace vv {

namespace {

constexpr long kWaveHeaderSize = 44;

void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 44-byte header of a 16-bit PCM wave file of `data_bytes`.
void WaveHeader(uint8_t* header, int rate, int channels, uint32_t data_bytes) {
  std::memcpy(header, "RIFF", 4);
  PutLe(header + 4, 36 + data_bytes, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutLe(header + 16, 16, 4);
  PutLe(header + 20, 1, 2);
  PutLe(header + 22, static_cast<uint32_t>(channels), 2);
  PutLe(header + 24, static_cast<uint32_t>(rate), 4);
  PutLe(header + 28, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLe(header + 32, static_cast<uint32_t>(channels * 2), 2);
  PutLe(header + 34, 16, 2);
  std::memcpy(header + 36, "data", 4);
  PutLe(header + 40, data_bytes, 4);
}

}  // namespace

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
  if (file_ || sample_rate < 8000 || sample_rate > 192000 || channels < 1 ||
      channels > 2) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  uint8_t header[kWaveHeaderSize];
  WaveHeader(header, sample_rate, channels, 0);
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
  WaveHeader(header, sample_rate_, channels_, bytes);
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
