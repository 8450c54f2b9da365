#include "core/vv/voice/tests/support/wave_file_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/jrtc/voice/codecs/tests/support/tone.h"

namespace vv::test {

namespace {

void PutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLe(const std::string& in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value =
        (value << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  return value;
}

}  // namespace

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
  std::string out = "RIFF";
  PutLe(&out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  PutLe(&out, 16, 4);
  PutLe(&out, 1, 2);  // PCM
  PutLe(&out, static_cast<uint32_t>(channels), 2);
  PutLe(&out, static_cast<uint32_t>(sample_rate), 4);
  PutLe(&out, static_cast<uint32_t>(sample_rate * channels * 2), 4);
  PutLe(&out, static_cast<uint32_t>(channels * 2), 2);
  PutLe(&out, 16, 2);
  out += "data";
  PutLe(&out, data_bytes, 4);
  for (int16_t sample : tone)
    PutLe(&out, static_cast<uint16_t>(sample), 2);
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

WaveFileSource::WaveFileSource(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string in((std::istreambuf_iterator<char>(file)),
                       std::istreambuf_iterator<char>());
  if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 ||
      in.compare(8, 4, "WAVE") != 0) {
    return;
  }
  size_t at = 12;
  int bits = 0;
  while (at + 8 <= in.size()) {
    const std::string id = in.substr(at, 4);
    const uint32_t size = GetLe(in, at + 4, 4);
    const size_t body = at + 8;
    if (size > in.size() - body)
      return;
    if (id == "fmt " && size >= 16) {
      if (GetLe(in, body, 2) != 1)
        return;
      channels_ = static_cast<int>(GetLe(in, body + 2, 2));
      sample_rate_ = static_cast<int>(GetLe(in, body + 4, 4));
      bits = static_cast<int>(GetLe(in, body + 14, 2));
    } else if (id == "data" && bits == 16 && channels_ > 0) {
      samples_.resize(size / 2);
      for (size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = static_cast<int16_t>(GetLe(in, body + 2 * i, 2));
    }
    at = body + size + (size & 1);
  }
  if (sample_rate_ < 100 || channels_ <= 0)
    samples_.clear();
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
