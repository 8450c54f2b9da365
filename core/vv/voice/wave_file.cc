#include "core/vv/voice/wave_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vv {

namespace {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;
// A format chunk longer than this is not one we can read.
constexpr uint32_t kWaveMaxFormatChunk = 256;

void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLe(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | at[i];
  return value;
}

}  // namespace

void WriteWaveHeader(uint8_t* header,
                     int sample_rate,
                     int channels,
                     uint32_t data_bytes) {
  std::memcpy(header, "RIFF", 4);
  PutLe(header + 4, 36 + data_bytes, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutLe(header + 16, 16, 4);
  PutLe(header + 20, kWaveFormatPcm, 2);
  PutLe(header + 22, static_cast<uint32_t>(channels), 2);
  PutLe(header + 24, static_cast<uint32_t>(sample_rate), 4);
  PutLe(header + 28, static_cast<uint32_t>(sample_rate * channels * 2), 4);
  PutLe(header + 32, static_cast<uint32_t>(channels * 2), 2);
  PutLe(header + 34, 16, 2);
  std::memcpy(header + 36, "data", 4);
  PutLe(header + 40, data_bytes, 4);
}

WaveFileReader::WaveFileReader() = default;

WaveFileReader::~WaveFileReader() {
  Close();
}

void WaveFileReader::Close() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  sample_rate_ = 0;
  channels_ = 0;
  data_offset_ = 0;
  data_frames_ = 0;
  position_ = 0;
}

bool WaveFileReader::Open(const std::string& path) {
  Close();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return false;
  long file_size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0)
    file_size = std::ftell(file);
  uint8_t riff[12];
  if (file_size < 12 || std::fseek(file, 0, SEEK_SET) != 0 ||
      std::fread(riff, 1, sizeof(riff), file) != sizeof(riff) ||
      std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4)) {
    std::fclose(file);
    return false;
  }
  bool have_format = false;
  int rate = 0;
  int channels = 0;
  long data_offset = -1;
  int64_t data_bytes = 0;
  long at = 12;
  while (at <= file_size - 8 && (!have_format || data_offset < 0)) {
    uint8_t chunk[8];
    if (std::fseek(file, at, SEEK_SET) != 0 ||
        std::fread(chunk, 1, sizeof(chunk), file) != sizeof(chunk)) {
      break;
    }
    const uint32_t size = GetLe(chunk + 4, 4);
    const long body = at + 8;
    const int64_t left = file_size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t format[kWaveMaxFormatChunk];
      if (size < 16 || size > kWaveMaxFormatChunk || size > left ||
          std::fread(format, 1, size, file) != size) {
        break;
      }
      const uint32_t tag = GetLe(format, 2);
      const bool pcm = tag == kWaveFormatPcm ||
                       (tag == kWaveFormatExtensible && size >= 40 &&
                        GetLe(format + 24, 2) == kWaveFormatPcm);
      channels = static_cast<int>(GetLe(format + 2, 2));
      rate = static_cast<int>(GetLe(format + 4, 4));
      const uint32_t block_align = GetLe(format + 12, 2);
      const uint32_t bits = GetLe(format + 14, 2);
      if (!pcm || bits != 16 || channels < 1 || channels > kWaveMaxChannels ||
          block_align != static_cast<uint32_t>(channels * 2) ||
          rate < kWaveMinSampleRate || rate > kWaveMaxSampleRate) {
        break;
      }
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data_offset = body;
      data_bytes = std::min<int64_t>(size, left);
    }
    // Chunks are padded to even sizes; a size past the end ends the walk.
    const int64_t next = static_cast<int64_t>(body) + size + (size & 1);
    if (next > file_size)
      break;
    at = static_cast<long>(next);
  }
  if (!have_format || data_offset < 0 ||
      std::fseek(file, data_offset, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  file_ = file;
  sample_rate_ = rate;
  channels_ = channels;
  data_offset_ = data_offset;
  data_frames_ = data_bytes / (2 * channels);
  position_ = 0;
  return true;
}

size_t WaveFileReader::Read(int16_t* out, size_t frames) {
  if (!file_ || !out || position_ >= data_frames_)
    return 0;
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(
      static_cast<int64_t>(frames), data_frames_ - position_));
  const size_t samples_per_frame = static_cast<size_t>(channels_);
  const size_t read = std::fread(out, 2 * samples_per_frame, wanted, file_);
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < read * samples_per_frame; ++i) {
      const auto sample = static_cast<uint16_t>(out[i]);
      out[i] = static_cast<int16_t>((sample >> 8) | (sample << 8));
    }
  }
  position_ += static_cast<int64_t>(read);
  return read;
}

bool WaveFileReader::Rewind() {
  if (!file_ || std::fseek(file_, data_offset_, SEEK_SET) != 0)
    return false;
  position_ = 0;
  return true;
}

WaveFileWriter::~WaveFileWriter() {
  Close();
}

bool WaveFileWriter::Open(const std::string& path,
                          int sample_rate,
                          int channels) {
  Close();
  if (sample_rate < kWaveMinSampleRate || sample_rate > kWaveMaxSampleRate ||
      channels < 1 || channels > kWaveMaxChannels) {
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
  return true;
}

bool WaveFileWriter::Write(const int16_t* samples, size_t frames) {
  if (!file_ || !samples)
    return false;
  const size_t count = frames * static_cast<size_t>(channels_);
  if (std::fwrite(samples, sizeof(int16_t), count, file_) != count)
    return false;
  frames_ += static_cast<int64_t>(frames);
  return true;
}

void WaveFileWriter::Close() {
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

}  // namespace vv
