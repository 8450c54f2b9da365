// vv::AudioRecorder: writes the PCM of the sources it listens to into a
// 16-bit wave file. Blocks in the recording's sample rate and channel
// count are written as they come; blocks of another format are counted and
// left out. The file's sizes are set when the recording stops (or the
// recorder goes).
//
// Threads: sources are added and removed, and the recording started and
// stopped, on one thread; the sources call OnData on theirs. One lock
// guards the file; once Stop returns no block reaches it.
#ifndef CORE_VV_VOICE_AUDIO_RECORDER_H_
#define CORE_VV_VOICE_AUDIO_RECORDER_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "core/vv/voice/audio_sink_interface.h"
#include "core/vv/voice/audio_source_interface.h"

namespace vv {

class AudioRecorder : public AudioSinkInterface {
 public:
  AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;
  // Stops and leaves every source.
  ~AudioRecorder() override;

  // A source already added is not added twice.
  void AddSource(AudioSourceInterface* source);
  void RemoveSource(AudioSourceInterface* source);
  // False when already running, for a rate or channel count out of range
  // (8000 to 192000 Hz, 1 or 2 channels), or when the file cannot be made.
  bool Start(const std::string& path, int sample_rate, int channels);
  void Stop();
  bool running();
  // Sample frames written, blocks left out for their format.
  int64_t frames_written();
  int64_t blocks_dropped();

  // AudioSinkInterface:
  void OnData(const int16_t* samples,
              int frames,
              int sample_rate,
              int channels,
              int timestamp_ms) override;

 private:
  void FinishLocked();

  std::vector<AudioSourceInterface*> sources_;
  base::Lock lock_;
  std::FILE* file_ = nullptr;  // lock_
  int sample_rate_ = 0;        // lock_
  int channels_ = 0;           // lock_
  int64_t frames_ = 0;         // lock_
  int64_t dropped_ = 0;        // lock_
};

std::unique_ptr<AudioRecorder> CreateAudioRecorder();

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_RECORDER_H_
