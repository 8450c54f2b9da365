// Maps capture timestamps onto the system's monotonic clock: the offset
// between the two clocks is learned as the least delay seen (drifting up
// slowly), so that jitter in delivery does not reach the timestamps, and
// results never go backwards nor beyond the system time of the call. One
// thread at a time.
#ifndef CORE_JRTC_CAPTURE_TIMESTAMP_ALIGNER_H_
#define CORE_JRTC_CAPTURE_TIMESTAMP_ALIGNER_H_

#include <cstdint>
#include <optional>

namespace jrtc {

class TimestampAligner {
 public:
  TimestampAligner();
  ~TimestampAligner();

  static TimestampAligner* Create();
  static void Delete(TimestampAligner* aligner);

  // `capture_time_us` on the source's clock, read at `system_time_us` on
  // the monotonic clock.
  int64_t TranslateTimestamp(int64_t capture_time_us, int64_t system_time_us);
  // A source on the monotonic clock itself: the reading is the capture time.
  int64_t TranslateTimestamp(int64_t capture_time_us);

 private:
  std::optional<double> offset_us_;
  std::optional<int64_t> previous_us_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_TIMESTAMP_ALIGNER_H_
