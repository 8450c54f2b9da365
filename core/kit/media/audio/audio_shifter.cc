/*
 * Matches queued buffers to the reader's clock by comparing two times: when the front buffer's
 * next unplayed frame is due, and when the next output frame will be heard. Each round of Pull()
 * writes silence, skips queued frames or copies, then compares again. DropFrames() does all
 * partial consumption, for Push() and Pull() alike, and so keeps position_ and queued_frames_ in
 * step.
 */
#include "media/audio/audio_shifter.h"

#include <algorithm>

#include "base/logging.h"

namespace media {

AudioShifter::AudioShifter(base::TimeDelta max_buffer_size,
                           base::TimeDelta clock_accuracy,
                           base::TimeDelta /*adjustment_time*/,
                           int rate,
                           int channels)
    : max_buffer_size_(max_buffer_size),
      clock_accuracy_(clock_accuracy),
      rate_(rate),
      channels_(channels) {
  CHECK_GT(rate, 0);
  CHECK_GT(channels, 0);
}

AudioShifter::~AudioShifter() = default;

// Rounds toward zero: 10 ms at 48000 Hz is 480 frames, but 20 microseconds is 0.
int64_t AudioShifter::FramesIn(base::TimeDelta delta) const {
  return delta.InMicroseconds() * rate_ / 1000000;
}

void AudioShifter::Push(std::unique_ptr<AudioBus> input,
                        base::TimeTicks playout_time) {
  CHECK_EQ(channels_, input->channels());
  queued_frames_ += input->frames();
  queue_.push_back(Queued{std::move(input), playout_time});
  const int64_t max_frames = FramesIn(max_buffer_size_);
  // Whole buffers leave from the front, and only while the rest still holds max_frames. With a
  // limit of 1000, three buffers of 480 all stay, since dropping one would leave 960. The newest
  // buffer is kept whatever its size.
  while (queue_.size() > 1 &&
         queued_frames_ - (queue_.front().audio->frames() - position_) >=
             max_frames) {
    DropFrames(queue_.front().audio->frames() - position_);
  }
}

// May cross several buffers, and stops early when the queue runs out. position_ returns to 0 with
// each pop because it counts within the front buffer only.
void AudioShifter::DropFrames(int64_t frames) {
  while (frames > 0 && !queue_.empty()) {
    const int left = queue_.front().audio->frames() - position_;
    const int n = static_cast<int>(std::min<int64_t>(left, frames));
    position_ += n;
    queued_frames_ -= n;
    frames -= n;
    if (position_ == queue_.front().audio->frames()) {
      queue_.pop_front();
      position_ = 0;
    }
  }
}

void AudioShifter::Pull(AudioBus* output, base::TimeTicks playout_time) {
  CHECK_EQ(channels_, output->channels());
  const int frames = output->frames();
  int written = 0;
  while (written < frames) {
    if (queue_.empty()) {
      output->ZeroFramesPartial(written, frames - written);
      return;
    }
    // This reference is dead once DropFrames() has popped the buffer, so each round takes it
    // afresh.
    const Queued& front = queue_.front();
    // With position_ at 240 and 48000 Hz, the next frame is due 5 ms after the buffer's own stamp.
    const base::TimeTicks next_audio =
        front.playout_time +
        base::TimeDelta::FromMicroseconds(int64_t{position_} * 1000000 / rate_);
    const base::TimeTicks wanted =
        playout_time +
        base::TimeDelta::FromMicroseconds(int64_t{written} * 1000000 / rate_);
    const base::TimeDelta offset = next_audio - wanted;
    if (offset > clock_accuracy_) {
      // Not due yet: silence until it is.
      const int n = static_cast<int>(
          std::clamp<int64_t>(FramesIn(offset), 1, frames - written));
      // The count is at least 1 even when the offset rounds to no frames, so the loop moves on.
      output->ZeroFramesPartial(written, n);
      written += n;
      continue;
    }
    if (-offset > clock_accuracy_) {
      // Late: what should have been heard already is skipped.
      DropFrames(std::max<int64_t>(FramesIn(-offset), 1));
      continue;
    }
    // Stops at the end of the buffer or of the output, whichever comes first; the next buffer's
    // stamp is then checked on its own.
    const int n = std::min(front.audio->frames() - position_, frames - written);
    front.audio->CopyPartialFramesTo(position_, n, written, output);
    written += n;
    DropFrames(n);
  }
}

void AudioShifter::Flush() {
  queue_.clear();
  position_ = 0;
  queued_frames_ = 0;
}

}  // namespace media
