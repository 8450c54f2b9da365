// Amounts added in one bucket per millisecond over a sliding window, and the
// rate over the part of the window that holds data.
#ifndef CORE_JBASE_RATE_STATISTICS_H_
#define CORE_JBASE_RATE_STATISTICS_H_

#include <cstdint>
#include <memory>
#include <optional>

namespace base {

// Not locked: belongs to one thread or to its owner's lock.
class RateStatistics {
 public:
  // `window_ms` (at least 1) is the largest window and the number of buckets;
  // `scale` turns a count per millisecond into the reported unit (8000 turns
  // bytes per millisecond into bits per second).
  RateStatistics(int64_t window_ms, float scale);
  RateStatistics(const RateStatistics& other);
  RateStatistics& operator=(const RateStatistics& other);
  RateStatistics(RateStatistics&& other) noexcept;
  RateStatistics& operator=(RateStatistics&& other) noexcept;
  ~RateStatistics();

  // Adds `count` at millisecond `now_ms`; a time before the window is ignored.
  void Update(uint32_t count, int64_t now_ms);

  // The rate at `now_ms` over the active part of the window, or nothing when
  // there is too little data (no sample, the first millisecond, or a single
  // sample in a window that has not filled). Saturates at 4294967295.
  std::optional<uint32_t> Rate(int64_t now_ms);

  // Shrinks or restores the window; false (nothing changed) unless
  // 0 < window_ms <= the window given at construction.
  bool SetWindowSize(int64_t window_ms, int64_t now_ms);

  // Back to the state right after construction.
  void Reset();

 private:
  struct Bucket {
    // 64 bits so that a few very large counts within one window add up
    // without wrapping.
    uint64_t sum = 0;
    uint32_t samples = 0;
  };

  bool IsInitialized() const { return oldest_time_ms_ != -max_window_ms_; }
  void EraseOld(int64_t now_ms);

  std::unique_ptr<Bucket[]> buckets_;
  uint64_t total_count_ = 0;
  uint32_t sample_count_ = 0;
  int64_t oldest_time_ms_;
  uint32_t oldest_index_ = 0;
  float scale_;
  int64_t max_window_ms_;
  int64_t window_ms_;
};

}  // namespace base

#endif  // CORE_JBASE_RATE_STATISTICS_H_
