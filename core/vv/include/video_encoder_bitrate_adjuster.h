// vv::VideoEncoderBitrateAdjuster<T>: the queue between one encoder and the
// network. Encoded frames are added as they leave the encoder and consumed as
// the network takes them; how long frames wait and how many bytes flow decide
// the encoder's rate: a key frame that finds the oldest frame waiting more
// than a second flushes the queue and cuts the rate to 90 % of what was
// measured since the last change; a short queue raises it in growing steps
// (20 %, 40 %, 60 % ... of the headroom) at shrinking intervals.
//
// T is the owned handle of one frame; the adjuster only moves it. Not
// thread-safe: one owner, one sequence. Every time comes from the clock
// given at construction.
#ifndef CORE_VV_INCLUDE_VIDEO_ENCODER_BITRATE_ADJUSTER_H_
#define CORE_VV_INCLUDE_VIDEO_ENCODER_BITRATE_ADJUSTER_H_

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "base/callback.h"
#include "base/default_tick_clock.h"
#include "base/logging.h"
#include "base/tick_clock.h"
#include "base/time.h"

namespace vv {

template <typename T>
class VideoEncoderBitrateAdjuster {
 public:
  using BitrateCallback = base::RepeatingCallback<void(int32_t)>;

  // The stored minimum is half of `min_kbps`; the rate starts at the maximum.
  VideoEncoderBitrateAdjuster(
      int32_t min_kbps,
      int32_t max_kbps,
      BitrateCallback on_bitrate_changed,
      const base::TickClock* clock = base::DefaultTickClock::GetInstance())
      : minimum_(min_kbps / 2),
        maximum_(max_kbps),
        current_(max_kbps),
        on_bitrate_changed_(std::move(on_bitrate_changed)),
        clock_(clock) {}
  VideoEncoderBitrateAdjuster(const VideoEncoderBitrateAdjuster&) = delete;
  VideoEncoderBitrateAdjuster& operator=(const VideoEncoderBitrateAdjuster&) =
      delete;

  void AddPacket(T frame, bool key_frame, int32_t size) {
    const base::TimeTicks now = clock_->NowTicks();
    if (key_frame && !queue_.empty() &&
        now - queue_.front().enqueued > base::TimeDelta::FromSeconds(1)) {
      queue_.clear();
      queue_.push_back(Entry{std::move(frame), key_frame, size, now});
      next_raise_ = now + (raise_step_ > 0 ? base::TimeDelta::FromSeconds(60)
                                           : base::TimeDelta::FromSeconds(30));
      raise_step_ = 0;
      const double elapsed_ms =
          window_start_ ? (now - *window_start_).InMillisecondsF() : 0.0;
      // Nothing consumed, or no time measured: the rate measured is 0.
      const double rate =
          elapsed_ms > 0.0 ? consumed_bytes_ * 1000.0 / elapsed_ms : 0.0;
      const int32_t candidate = std::max(
          minimum_, static_cast<int32_t>((rate - rate * 0.1) * 8.0 / 1000.0));
      if (candidate < current_) {
        current_ = candidate;
        Changed();
        LOG(INFO) << "AddPacket onBitrateChanged Down =" << current_;
      }
      return;
    }
    queue_.push_back(Entry{std::move(frame), key_frame, size, now});
  }

  // Only while HasPacket().
  T ConsumePacket() {
    const base::TimeTicks now = clock_->NowTicks();
    if (!window_start_)
      window_start_ = now;
    consumed_bytes_ += queue_.front().size;
    T frame = std::move(queue_.front().frame);
    queue_.pop_front();
    if (RaiseDue(now)) {
      ++raise_step_;
      next_raise_ = now + base::TimeDelta::FromSeconds(30) / (raise_step_ + 1);
      const int32_t raised = std::min(
          maximum_, current_ + (maximum_ - current_) * raise_step_ * 20 / 100);
      if (raised != current_) {
        current_ = raised;
        Changed();
        LOG(INFO) << "ConsumePacket onBitrateChanged Up =" << current_;
      }
    }
    return frame;
  }

  bool HasPacket() const { return !queue_.empty(); }
  size_t queued() const { return queue_.size(); }
  int32_t current() const { return current_; }
  int32_t minimum() const { return minimum_; }
  int32_t maximum() const { return maximum_; }
  int32_t raise_step() const { return raise_step_; }

 private:
  struct Entry {
    T frame;
    bool key_frame;
    int32_t size;
    base::TimeTicks enqueued;
  };

  bool RaiseDue(base::TimeTicks now) const {
    if (current_ >= maximum_)
      return false;
    if (!queue_.empty() && queue_.back().enqueued - queue_.front().enqueued >
                               base::TimeDelta::FromSeconds(1) / 20) {
      return false;
    }
    return now >= next_raise_;
  }

  void Changed() {
    window_start_.reset();
    consumed_bytes_ = 0;
    if (on_bitrate_changed_)
      on_bitrate_changed_.Run(current_);
  }

  const int32_t minimum_;
  const int32_t maximum_;
  int32_t current_;
  BitrateCallback on_bitrate_changed_;
  const base::TickClock* const clock_;
  int64_t consumed_bytes_ = 0;
  int32_t raise_step_ = 0;
  std::optional<base::TimeTicks> window_start_;
  base::TimeTicks next_raise_;
  std::deque<Entry> queue_;
};

}  // namespace vv

#endif  // CORE_VV_INCLUDE_VIDEO_ENCODER_BITRATE_ADJUSTER_H_
