// vv::AudioRecorder: records the mix of the sources it is given into a
// 16-bit wave file. The sources go through an audio mixer of its own at the
// recording's sample rate and channel count (other formats are resampled
// and remixed by the mixer); the mixed 10 ms buffers are written as they
// come. The file lasts as long as the recording: where the mix fell behind
// (a stalled mixing thread skips the time it lost) and up to the stop,
// whole buffers of silence fill the time, so the track stays in step with
// the clock and with what was recorded beside it. The file's sizes are set
// when the recording stops (or the recorder goes). Several files may be
// recorded one after another.
//
// Threads: sources are added and removed, and the recording started and
// stopped, on one thread, which has a task runner (the mixer's notices);
// the mixed buffers arrive on the mixer's thread. One lock guards the file;
// once Stop returns nothing more reaches it.
#ifndef CORE_VV_VOICE_AUDIO_RECORDER_H_
#define CORE_VV_VOICE_AUDIO_RECORDER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/lock.h"
#include "base/time.h"
#include "core/vv/voice/audio_mixer.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/wave_file.h"

namespace vv {

class AudioRecorder : public AudioMixerInterface::MixedCallback {
 public:
  AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;
  // Stops and leaves every source.
  virtual ~AudioRecorder();

  // A source already added is not added twice; sources are not owned and
  // are removed before they die.
  void AddSource(AudioSourceInterface* source);
  void RemoveSource(AudioSourceInterface* source);
  // False when already running, for a rate or channel count out of range
  // (8000 to 192000 Hz, 1 or 2 channels), or when the file cannot be made.
  bool Start(const std::string& path, int sample_rate, int channels);
  void Stop();
  bool running();
  // Sample frames written to the current (or last) file.
  int64_t frames_written();

 private:
  // AudioMixerInterface::MixedCallback:
  void OnMixedAudio(const media::AudioBus* audio,
                    const base::TimeTicks& time) override;
  // Writes whole buffers of silence while they end by `until`, as long as
  // the mixer runs. lock_ held.
  void FillSilenceTo(base::TimeTicks until);

  std::unique_ptr<AudioMixerInterface> mixer_;
  base::Lock lock_;
  WaveFileWriter file_;         // lock_
  int64_t frames_ = 0;          // lock_
  int sample_rate_ = 0;         // lock_
  int channels_ = 0;            // lock_
  base::TimeTicks start_time_;  // lock_
  // The mixer runs: without it the file stays empty.
  bool mixing_ = false;  // lock_
};

std::unique_ptr<AudioRecorder> CreateAudioRecorder();

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_RECORDER_H_
