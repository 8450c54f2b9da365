// Recording into the in-memory histograms (histogram_registry.h). Each kind
// clamps its samples the way its bucket layout would: below the minimum
// counts as 0 (the underflow bucket), at or above the maximum as the
// maximum (the overflow bucket).
#ifndef BASE_HISTOGRAM_FUNCTIONS_H_
#define BASE_HISTOGRAM_FUNCTIONS_H_

#include <type_traits>

#include "base/histogram_registry.h"
#include "base/string_piece.h"
#include "base/time.h"

namespace base {

// Samples 0 to boundary - 1 count as themselves; larger ones as boundary.
void UmaHistogramExactLinear(StringPiece name, int sample, int value_max);
void UmaHistogramEnumeration(StringPiece name, int sample, int boundary);
template <typename T, typename = std::enable_if_t<std::is_enum_v<T>>>
void UmaHistogramEnumeration(StringPiece name, T sample) {
  UmaHistogramExactLinear(name, static_cast<int>(sample),
                          static_cast<int>(T::kMaxValue) + 1);
}
void UmaHistogramBoolean(StringPiece name, bool sample);
void UmaHistogramPercentage(StringPiece name, int percent);

// Counts between `min` and `max`.
void UmaHistogramCustomCounts(StringPiece name,
                              int sample,
                              int min,
                              int max,
                              int buckets);
void UmaHistogramCounts100(StringPiece name, int sample);
void UmaHistogramCounts1000(StringPiece name, int sample);
void UmaHistogramCounts10000(StringPiece name, int sample);
void UmaHistogramCounts100000(StringPiece name, int sample);
void UmaHistogramCounts1M(StringPiece name, int sample);
void UmaHistogramCounts10M(StringPiece name, int sample);

// Times in whole milliseconds.
void UmaHistogramCustomTimes(StringPiece name,
                             TimeDelta sample,
                             TimeDelta min,
                             TimeDelta max,
                             int buckets);
// 1 ms to 10 s.
void UmaHistogramTimes(StringPiece name, TimeDelta sample);
// 10 ms to 3 min.
void UmaHistogramMediumTimes(StringPiece name, TimeDelta sample);
// 1 ms to 1 h.
void UmaHistogramLongTimes(StringPiece name, TimeDelta sample);

void UmaHistogramMemoryKB(StringPiece name, int sample);
void UmaHistogramMemoryMB(StringPiece name, int sample);
void UmaHistogramMemoryLargeMB(StringPiece name, int sample);

// Any int, unclamped.
void UmaHistogramSparse(StringPiece name, int sample);

}  // namespace base

#endif  // BASE_HISTOGRAM_FUNCTIONS_H_
