// Plays audio that arrives stamped with one clock out at the times another
// reader asks for: Push() queues buffers with the time they should be heard,
// Pull() fills a buffer with the audio due at the given time. Audio that is
// missing at that time is silence; when the reader's time and the queue's
// part by more than the clock accuracy (a reader that fell behind or ran
// ahead), the shifter skips queued audio or waits with silence so that it
// lines up again; within that accuracy it plays straight on without
// clicking. At most |max_buffer_size| of audio is held: pushing more drops
// the oldest. Not thread-safe: callers serialise Push and Pull with a lock.

#ifndef MEDIA_AUDIO_AUDIO_SHIFTER_H_
#define MEDIA_AUDIO_AUDIO_SHIFTER_H_

#include <deque>
#include <memory>

#include "base/time.h"
#include "media/audio/audio_bus.h"

namespace media {

class AudioShifter {
 public:
  // Re-alignment is done at once (a skip or a wait), not by resampling over
  // |adjustment_time|; the argument is taken for callers that state it.
  AudioShifter(base::TimeDelta max_buffer_size,
               base::TimeDelta clock_accuracy,
               base::TimeDelta adjustment_time,
               int rate,
               int channels);
  ~AudioShifter();

  // |input| must have the shifter's channel count (CHECKed).
  void Push(std::unique_ptr<AudioBus> input, base::TimeTicks playout_time);

  // Fills |output| (the shifter's channel count) with the audio due at
  // |playout_time| and after.
  void Pull(AudioBus* output, base::TimeTicks playout_time);

  void Flush();

  int sample_rate() const { return rate_; }
  int channels() const { return channels_; }
  // Frames queued.
  int64_t queued_frames() const { return queued_frames_; }

 private:
  struct Queued {
    std::unique_ptr<AudioBus> audio;
    base::TimeTicks playout_time;
  };

  int64_t FramesIn(base::TimeDelta delta) const;
  void DropFrames(int64_t frames);

  const base::TimeDelta max_buffer_size_;
  const base::TimeDelta clock_accuracy_;
  const int rate_;
  const int channels_;
  std::deque<Queued> queue_;
  int position_ = 0;  // frames of queue_.front() already played
  int64_t queued_frames_ = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_SHIFTER_H_
