#include "core/jrtc/capture/timestamp_aligner.h"

#include <algorithm>
#include <cmath>

#include "base/time.h"

namespace jrtc {

namespace {
// A capture cannot be delivered before it happened, so the least offset
// seen is the truest: the estimate drops to a lower offset at once and
// creeps up only slowly (over about this many frames) when the source's
// clock runs slower than the system's.
constexpr int kFilterLength = 1000;
// A jump this large means the source clock was reset: start again.
constexpr double kResetThresholdUs = 300000.0;
}  // namespace

TimestampAligner::TimestampAligner() = default;
TimestampAligner::~TimestampAligner() = default;

TimestampAligner* TimestampAligner::Create() {
  return new TimestampAligner();
}

void TimestampAligner::Delete(TimestampAligner* aligner) {
  delete aligner;
}

int64_t TimestampAligner::TranslateTimestamp(int64_t capture_time_us,
                                             int64_t system_time_us) {
  const double offset = static_cast<double>(system_time_us - capture_time_us);
  if (!offset_us_ || std::abs(offset - *offset_us_) > kResetThresholdUs) {
    offset_us_ = offset;
  } else if (offset < *offset_us_) {
    offset_us_ = offset;
  } else {
    *offset_us_ += (offset - *offset_us_) / kFilterLength;
  }
  int64_t result = capture_time_us + static_cast<int64_t>(*offset_us_);
  // Never in the future, never backwards.
  result = std::min(result, system_time_us);
  if (previous_us_)
    result = std::max(result, *previous_us_ + 1);
  previous_us_ = result;
  return result;
}

int64_t TimestampAligner::TranslateTimestamp(int64_t capture_time_us) {
  const int64_t now_us =
      (base::TimeTicks::Now() - base::TimeTicks()).InMicroseconds();
  return TranslateTimestamp(capture_time_us, now_us);
}

}  // namespace jrtc
