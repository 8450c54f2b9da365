// Shifts the pitch of a voice by whole semitones (-12 to 12) without
// changing its speed, as an audio filter of the voice engine's audio path.
//
// The caller's thread (a real-time audio thread) only copies each block,
// posts it to the worker "AudioSoundTouch" and takes back processed audio
// that the worker finished earlier; the two halves meet in a time-aligned
// shifter guarded by one lock. SetPitchSemiTones and the destructor may be
// called from any one owner thread; both act through the worker.
#ifndef CORE_VV_VOICE_AUDIO_SOUND_TOUCH_H_
#define CORE_VV_VOICE_AUDIO_SOUND_TOUCH_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/thread.h"
#include "base/tick_clock.h"
#include "core/vv/voice/audio_filter_interface.h"

namespace media {
class AudioShifter;
}  // namespace media

namespace soundtouch {
class SoundTouch;
}  // namespace soundtouch

namespace vv {

class AudioSoundTouchInterface : public AudioFilterInterface {
 public:
  ~AudioSoundTouchInterface() override = default;
  // Clamped to -12 ... 12; the processing restarts on a change.
  virtual void SetPitchSemiTones(int semitones) = 0;
};

std::unique_ptr<AudioSoundTouchInterface> CreateAudioSoundTouch();

class AudioSoundTouch : public AudioSoundTouchInterface {
 public:
  static constexpr int kReceiveBufferSamples = 6720;
  static constexpr int kMaxSemiTones = 12;
  // Blocks of more channels or of a rate outside the kit's range pass
  // unchanged and are not processed.
  static constexpr int kMaxChannels = 8;

  // |clock| stamps the pushes and pulls of the shifter (the monotonic clock
  // when null); it must outlive the object.
  explicit AudioSoundTouch(const base::TickClock* clock = nullptr);
  AudioSoundTouch(const AudioSoundTouch&) = delete;
  AudioSoundTouch& operator=(const AudioSoundTouch&) = delete;
  ~AudioSoundTouch() override;

  int OnData(int16_t* samples,
             int frames,
             int sample_rate,
             int channels) override;
  void SetPitchSemiTones(int semitones) override;

  // Returns once the worker has run every task posted before the call.
  void WaitForWorkerForTesting();
  scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner_for_testing() {
    return worker_.task_runner();
  }

 private:
  void ProcessBlock(std::vector<int16_t> block,
                    int frames,
                    int sample_rate,
                    int channels);
  void DoSetPitchSemiTones(int semitones);
  void Configure();
  void PushPending(int frames);
  void ReleaseProcessor();

  const base::TickClock* const clock_;
  // Worker only.
  int semitones_ = 0;
  base::Thread worker_;
  // Written on the worker, read by OnData on the caller's thread.
  std::atomic<int> sample_rate_{0};
  int channels_ = 0;  // worker only
  std::unique_ptr<soundtouch::SoundTouch> processor_;
  int16_t receive_buffer_[kReceiveBufferSamples] = {};
  std::vector<float> receive_floats_;
  std::vector<float> put_floats_;
  std::unique_ptr<int16_t[]> pending_;
  size_t pending_count_ = 0;
  size_t pending_capacity_ = 0;
  base::Lock lock_;
  std::unique_ptr<media::AudioShifter> shifter_;  // guarded by lock_
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_SOUND_TOUCH_H_
