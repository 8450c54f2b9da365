// 16-bit PCM wave files: the 44-byte header the recorders write, and a
// reader that streams the samples of such a file a block at a time, so a
// long file costs no more memory than a short one.
//
// A reader belongs to one thread at a time; it holds the file open.
#ifndef CORE_VV_VOICE_WAVE_FILE_H_
#define CORE_VV_VOICE_WAVE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vv {

inline constexpr size_t kWaveHeaderSize = 44;
// The formats the readers and writers accept.
inline constexpr int kWaveMinSampleRate = 8000;
inline constexpr int kWaveMaxSampleRate = 192000;
inline constexpr int kWaveMaxChannels = 2;

// The header of a 16-bit PCM wave file whose sample data has `data_bytes`.
void WriteWaveHeader(uint8_t* header,
                     int sample_rate,
                     int channels,
                     uint32_t data_bytes);

// Writes one 16-bit PCM wave file; the header's sizes are set at Close
// (or destruction).
class WaveFileWriter {
 public:
  WaveFileWriter() = default;
  WaveFileWriter(const WaveFileWriter&) = delete;
  WaveFileWriter& operator=(const WaveFileWriter&) = delete;
  ~WaveFileWriter();

  // False, leaving nothing open, for a format out of range or a file that
  // cannot be made.
  bool Open(const std::string& path, int sample_rate, int channels);
  bool is_open() const { return file_ != nullptr; }
  // `frames` frames of interleaved samples; false when they could not all
  // be written.
  bool Write(const int16_t* samples, size_t frames);
  void Close();
  int64_t frames() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int sample_rate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
};

class WaveFileReader {
 public:
  WaveFileReader();
  WaveFileReader(const WaveFileReader&) = delete;
  WaveFileReader& operator=(const WaveFileReader&) = delete;
  ~WaveFileReader();

  // False, leaving nothing open, for a file that cannot be read or is not
  // 16-bit PCM with 1 or 2 channels at 8000 to 192000 Hz. A data chunk
  // whose size runs past the end of the file (a recording that never
  // wrote its sizes) is read to the end of the file.
  bool Open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  int sample_rate() const { return sample_rate_; }
  int channels() const { return channels_; }
  // Frames in the data chunk.
  int64_t frames() const { return data_frames_; }

  // Up to `frames` frames of interleaved samples into `out`; the number
  // read, 0 at the end of the data (or on a read error).
  size_t Read(int16_t* out, size_t frames);
  // Back to the first frame; false when the file cannot seek.
  bool Rewind();

 private:
  void Close();

  std::FILE* file_ = nullptr;
  int sample_rate_ = 0;
  int channels_ = 0;
  long data_offset_ = 0;
  int64_t data_frames_ = 0;
  int64_t position_ = 0;  // in frames
};

}  // namespace vv

#endif  // CORE_VV_VOICE_WAVE_FILE_H_
