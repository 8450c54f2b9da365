#include "core/jbase/rate_statistics.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/logging.h"

namespace base {

namespace {

// The bucket count must be positive and small enough that the array's byte
// size cannot overflow.
int64_t CheckedWindow(int64_t window_ms) {
  CHECK(window_ms >= 1 && window_ms < (int64_t{1} << 29));
  return window_ms;
}

}  // namespace

RateStatistics::RateStatistics(int64_t window_ms, float scale)
    : buckets_(new Bucket[CheckedWindow(window_ms)]()),
      oldest_time_ms_(-window_ms),
      scale_(scale),
      max_window_ms_(window_ms),
      window_ms_(window_ms) {}

RateStatistics::RateStatistics(const RateStatistics& other)
    : buckets_(new Bucket[other.max_window_ms_]),
      total_count_(other.total_count_),
      sample_count_(other.sample_count_),
      oldest_time_ms_(other.oldest_time_ms_),
      oldest_index_(other.oldest_index_),
      scale_(other.scale_),
      max_window_ms_(other.max_window_ms_),
      window_ms_(other.window_ms_) {
  std::copy(other.buckets_.get(), other.buckets_.get() + max_window_ms_,
            buckets_.get());
}

RateStatistics& RateStatistics::operator=(const RateStatistics& other) {
  if (this != &other)
    *this = RateStatistics(other);
  return *this;
}

RateStatistics::RateStatistics(RateStatistics&& other) noexcept = default;
RateStatistics& RateStatistics::operator=(RateStatistics&& other) noexcept =
    default;
RateStatistics::~RateStatistics() = default;

void RateStatistics::Reset() {
  total_count_ = 0;
  sample_count_ = 0;
  oldest_time_ms_ = -max_window_ms_;
  oldest_index_ = 0;
  window_ms_ = max_window_ms_;
  std::fill(buckets_.get(), buckets_.get() + max_window_ms_, Bucket());
}

void RateStatistics::EraseOld(int64_t now_ms) {
  if (!IsInitialized())
    return;
  const int64_t new_oldest_time = now_ms - window_ms_ + 1;
  if (new_oldest_time <= oldest_time_ms_)
    return;
  while (sample_count_ > 0 && oldest_time_ms_ < new_oldest_time) {
    Bucket& oldest = buckets_[oldest_index_];
    total_count_ -= oldest.sum;
    sample_count_ -= oldest.samples;
    oldest = Bucket();
    if (++oldest_index_ >= static_cast<uint64_t>(max_window_ms_))
      oldest_index_ = 0;
    ++oldest_time_ms_;
  }
  oldest_time_ms_ = new_oldest_time;
}

void RateStatistics::Update(uint32_t count, int64_t now_ms) {
  if (now_ms < oldest_time_ms_)
    return;
  EraseOld(now_ms);
  if (!IsInitialized())
    oldest_time_ms_ = now_ms;
  // After EraseOld, now_ms lies within [oldest, oldest + window), so the
  // offset is below max_window_ms and one wrap suffices.
  uint64_t index =
      oldest_index_ + static_cast<uint64_t>(now_ms - oldest_time_ms_);
  if (index >= static_cast<uint64_t>(max_window_ms_))
    index -= max_window_ms_;
  buckets_[index].sum += count;
  ++buckets_[index].samples;
  total_count_ += count;
  ++sample_count_;
}

std::optional<uint32_t> RateStatistics::Rate(int64_t now_ms) {
  EraseOld(now_ms);
  const int64_t active_window = now_ms - oldest_time_ms_ + 1;
  if (sample_count_ == 0 || active_window <= 1 ||
      (sample_count_ <= 1 && active_window < window_ms_)) {
    return std::nullopt;
  }
  // Single precision, in this order, so that results match the engine's
  // bandwidth figures exactly.
  const float per_ms = scale_ / static_cast<float>(active_window);
  const float rate = static_cast<float>(total_count_) * per_ms + 0.5f;
  // Converting a float beyond the range of uint32_t is undefined; saturate.
  if (!(rate < 4294967296.0f))
    return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(rate);
}

bool RateStatistics::SetWindowSize(int64_t window_ms, int64_t now_ms) {
  if (window_ms <= 0 || window_ms > max_window_ms_)
    return false;
  window_ms_ = window_ms;
  EraseOld(now_ms);
  return true;
}

}  // namespace base
