#include "core/vv/voice/tests/support/wave_file_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/vv/voice/wave_file.h"

namespace vv::test {

bool WriteToneWave(const std::string& path,
                   double hz,
                   double dbfs,
                   int sample_rate,
                   int channels,
                   double seconds) {
  const auto frames = static_cast<size_t>(sample_rate * seconds);
  const std::vector<int16_t> tone = jrtc::test::MakeTone(
      hz, dbfs, sample_rate, static_cast<size_t>(channels), frames);
  const auto data_bytes = static_cast<uint32_t>(tone.size() * 2);
  std::string out(kWaveHeaderSize, '\0');
  WriteWaveHeader(reinterpret_cast<uint8_t*>(out.data()), sample_rate, channels,
                  data_bytes);
  for (int16_t sample : tone) {
    const auto bits = static_cast<uint16_t>(sample);
    out.push_back(static_cast<char>(bits & 0xFF));
    out.push_back(static_cast<char>(bits >> 8));
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

WaveFileSource::WaveFileSource(const std::string& path) {
  WaveFileReader reader;
  if (!reader.Open(path) || reader.frames() == 0)
    return;
  sample_rate_ = reader.sample_rate();
  channels_ = reader.channels();
  samples_.resize(static_cast<size_t>(reader.frames()) *
                  static_cast<size_t>(channels_));
  const size_t read =
      reader.Read(samples_.data(), static_cast<size_t>(reader.frames()));
  samples_.resize(read * static_cast<size_t>(channels_));
}

WaveFileSource::~WaveFileSource() = default;

void WaveFileSource::AddAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void WaveFileSource::RemoveAudioSink(AudioSinkInterface* sink) {
  base::AutoLock lock(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void WaveFileSource::Pump() {
  if (!ok())
    return;
  const auto frames = static_cast<size_t>(sample_rate_ / 100);
  const auto channels = static_cast<size_t>(channels_);
  const size_t total = samples_.size() / channels;
  std::vector<int16_t> buffer(frames * channels);
  for (size_t f = 0; f < frames; ++f) {
    const size_t from = (position_ + f) % total;
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(from * channels),
                channels,
                buffer.begin() + static_cast<std::ptrdiff_t>(f * channels));
  }
  position_ = (position_ + frames) % total;
  timestamp_ms_ += 10;
  base::AutoLock lock(lock_);
  for (AudioSinkInterface* sink : sinks_)
    sink->OnData(buffer.data(), frames, sample_rate_, channels, timestamp_ms_);
}

double TonePowerDb(const std::vector<int16_t>& mono,
                   int sample_rate,
                   double hz) {
  if (mono.empty())
    return -200.0;
  const double w = 2.0 * M_PI * hz / sample_rate;
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (int16_t sample : mono) {
    const double s = sample / 32768.0 + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  const double n = static_cast<double>(mono.size());
  // A full-scale sine gives about 0 dB.
  const double normalised = 4.0 * power / (n * n);
  return normalised > 0 ? 10.0 * std::log10(normalised) : -200.0;
}

}  // namespace vv::test
