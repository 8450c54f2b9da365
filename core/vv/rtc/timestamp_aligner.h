// vv::rtc::TimestampAligner: the media library's mapping of a source's
// capture times onto the system's monotonic clock, smoothed so that jitter
// in delivery does not reach the frames' timestamps. Results never go
// backwards. One thread at a time.
#ifndef CORE_VV_RTC_TIMESTAMP_ALIGNER_H_
#define CORE_VV_RTC_TIMESTAMP_ALIGNER_H_

#include <cstdint>

namespace vv::rtc {

class TimestampAligner {
 public:
  virtual ~TimestampAligner() = default;

  // `capture_time_us` on the source's clock, read at `system_time_us` on
  // the monotonic clock; the result is on the monotonic clock.
  virtual int64_t TranslateTimestamp(int64_t capture_time_us,
                                     int64_t system_time_us) = 0;
};

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_TIMESTAMP_ALIGNER_H_
