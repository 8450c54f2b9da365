// Sound files for the voice engine's tests: a 16-bit PCM WAV file of a tone,
// and a PCM source that reads such a file and hands it to its sinks 10 ms at
// a time, on the thread that pumps it, from the start again at its end.
#ifndef CORE_VV_VOICE_TESTS_SUPPORT_WAVE_FILE_SOURCE_H_
#define CORE_VV_VOICE_TESTS_SUPPORT_WAVE_FILE_SOURCE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/lock.h"
#include "core/vv/voice/audio_source_interface.h"

namespace vv::test {

// False when the file cannot be written.
bool WriteToneWave(const std::string& path,
                   double hz,
                   double dbfs,
                   int sample_rate,
                   int channels,
                   double seconds);

class WaveFileSource : public AudioSourceInterface {
 public:
  // ok() is false for a file that is not 16-bit PCM WAV.
  explicit WaveFileSource(const std::string& path);
  ~WaveFileSource() override;

  bool ok() const { return !samples_.empty(); }
  int sample_rate() const { return sample_rate_; }

  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;
  // The next 10 ms to every sink.
  void Pump();

 private:
  int sample_rate_ = 0;
  int channels_ = 0;
  std::vector<int16_t> samples_;
  size_t position_ = 0;  // in frames
  uint32_t timestamp_ms_ = 0;
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;
};

// The power of `hz` in `mono` (Goertzel), in dB relative to full scale.
double TonePowerDb(const std::vector<int16_t>& mono,
                   int sample_rate,
                   double hz);

}  // namespace vv::test

#endif  // CORE_VV_VOICE_TESTS_SUPPORT_WAVE_FILE_SOURCE_H_
