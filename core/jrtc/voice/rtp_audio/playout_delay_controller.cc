#include "core/jrtc/voice/rtp_audio/playout_delay_controller.h"

#include <algorithm>
#include <vector>

namespace jrtc {

PlayoutDelayController::PlayoutDelayController(const base::TickClock* clock)
    : clock_(clock) {}

void PlayoutDelayController::Reset() {
  arrivals_.clear();
  spurt_first_ms_.reset();
  shift_ms_ = 0;
  watched_since_.reset();
  frames_since_shrink_ = 0;
  stretching_ = false;
}

void PlayoutDelayController::Expire(base::TimeTicks now) {
  while (!arrivals_.empty() && now - arrivals_.front().at > kWindow)
    arrivals_.pop_front();
  // A silence longer than the window starts the watch over: what comes
  // after it is judged on its own arrivals.
  if (arrivals_.empty())
    watched_since_.reset();
}

void PlayoutDelayController::OnArrival(int headroom_ms) {
  const base::TimeTicks now = clock_->NowTicks();
  Expire(now);
  if (arrivals_.size() >= kMaxArrivals)
    arrivals_.pop_front();
  arrivals_.push_back({now, headroom_ms - shift_ms_});
  if (!watched_since_)
    watched_since_ = now;
}

std::optional<int> PlayoutDelayController::LowHeadroomMs() {
  Expire(clock_->NowTicks());
  if (arrivals_.empty())
    return std::nullopt;
  std::vector<int> headrooms;
  headrooms.reserve(arrivals_.size());
  for (const Arrival& arrival : arrivals_)
    headrooms.push_back(arrival.headroom_ms);
  const auto rank =
      headrooms.begin() + static_cast<std::ptrdiff_t>(headrooms.size() / 50);
  std::nth_element(headrooms.begin(), rank, headrooms.end());
  return *rank + shift_ms_;
}

PlayoutDelayController::Step PlayoutDelayController::NextStep() {
  ++frames_since_shrink_;
  const std::optional<int> low = LowHeadroomMs();
  if (!low) {
    stretching_ = false;
    return Step::kNone;
  }
  if (stretching_ && *low < kTargetMs)
    return Step::kStretch;
  stretching_ = false;
  if (*low < kFloorMs) {
    stretching_ = true;
    return Step::kStretch;
  }
  if (*low >= kCeilingMs && frames_since_shrink_ >= kShrinkSpacingFrames &&
      MayShrink()) {
    return Step::kShrink;
  }
  return Step::kNone;
}

bool PlayoutDelayController::MayShrink() {
  if (!watched_since_)
    return false;
  const base::TimeDelta watched = clock_->NowTicks() - *watched_since_;
  if (watched >= kWindow)
    return true;
  if (watched < kSteadyWindow || arrivals_.size() < kSteadyArrivals)
    return false;
  // Every arrival since the watch began is still in the window: one that
  // came close or late, even a single one, shows as a spread.
  const auto [lowest, highest] =
      std::minmax_element(arrivals_.begin(), arrivals_.end(),
                          [](const Arrival& a, const Arrival& b) {
                            return a.headroom_ms < b.headroom_ms;
                          });
  return highest->headroom_ms - lowest->headroom_ms <= kSteadySpreadMs;
}

int PlayoutDelayController::TalkSpurtMoveMs() {
  Expire(clock_->NowTicks());
  if (arrivals_.empty())
    return 0;
  const int first = arrivals_.back().headroom_ms;
  if (spurt_first_ms_) {
    // Each earlier arrival as far from this packet as it was from its own
    // spurt's first one.
    const int change = first - *spurt_first_ms_;
    for (size_t i = 0; i + 1 < arrivals_.size(); ++i)
      arrivals_[i].headroom_ms += change;
  }
  spurt_first_ms_ = first;
  const std::optional<int> low = LowHeadroomMs();
  return low ? kTargetMs - *low : 0;
}

void PlayoutDelayController::Moved(int ms) {
  shift_ms_ += ms;
  stretching_ = false;
}

void PlayoutDelayController::Applied(Step step) {
  switch (step) {
    case Step::kStretch:
      shift_ms_ += kStepMs;
      break;
    case Step::kShrink:
      shift_ms_ -= kStepMs;
      frames_since_shrink_ = 0;
      break;
    case Step::kNone:
      break;
  }
}

}  // namespace jrtc
