/*
 * Reduces samples of different kinds to a single int and hands it to HistogramRegistry::Record.
 * Counts, times and memory sizes pass through the CustomCounts or CustomTimes function, which
 * differ in their limits and both end in Clamp. Enumerations and percentages take the exact linear
 * route, while booleans and sparse samples go to the registry directly. Nothing is kept here.
 */
#include "base/histogram_functions.h"

#include <limits>

namespace base {

namespace {

// Values under min become 0, not min: with limits 10 and 100, 9 gives 0, 10 stays 10, and both 100
// and 500 give 100. The casts rely on max fitting in an int.
int Clamp(int64_t sample, int64_t min, int64_t max) {
  if (sample < min)
    return 0;
  if (sample >= max)
    return static_cast<int>(max);
  return static_cast<int>(sample);
}

int64_t Milliseconds(TimeDelta delta) {
  return delta.InMilliseconds();
}

}  // namespace

// The lower limit is 0, so negative samples are counted as 0.
void UmaHistogramExactLinear(StringPiece name, int sample, int value_max) {
  HistogramRegistry::Record(name, Clamp(sample, 0, value_max));
}

void UmaHistogramEnumeration(StringPiece name, int sample, int boundary) {
  UmaHistogramExactLinear(name, sample, boundary);
}

void UmaHistogramBoolean(StringPiece name, bool sample) {
  HistogramRegistry::Record(name, sample ? 1 : 0);
}

// The boundary is 101 so that 100 still counts as itself; 250 is recorded as 101.
void UmaHistogramPercentage(StringPiece name, int percent) {
  UmaHistogramExactLinear(name, percent, 101);
}

void UmaHistogramCustomCounts(StringPiece name,
                              int sample,
                              int min,
                              int max,
                              int /*buckets*/) {
  // A minimum below 1 is raised to 1, which leaves 0 to the underflow value.
  HistogramRegistry::Record(name, Clamp(sample, min < 1 ? 1 : min, max));
}

void UmaHistogramCounts100(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 100, 50);
}

void UmaHistogramCounts1000(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000, 50);
}

void UmaHistogramCounts10000(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 10000, 50);
}

void UmaHistogramCounts100000(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 100000, 50);
}

void UmaHistogramCounts1M(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000000, 50);
}

void UmaHistogramCounts10M(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 10000000, 50);
}

void UmaHistogramCustomTimes(StringPiece name,
                             TimeDelta sample,
                             TimeDelta min,
                             TimeDelta max,
                             int /*buckets*/) {
  int64_t min_ms = Milliseconds(min) < 1 ? 1 : Milliseconds(min);
  int64_t max_ms = Milliseconds(max);
  // Keeps the cast in Clamp in range: 30 days is 2,592,000,000 ms, more than an int holds.
  if (max_ms > std::numeric_limits<int>::max())
    max_ms = std::numeric_limits<int>::max();
  HistogramRegistry::Record(name, Clamp(Milliseconds(sample), min_ms, max_ms));
}

void UmaHistogramTimes(StringPiece name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, TimeDelta::FromMilliseconds(1),
                          TimeDelta::FromSeconds(10), 50);
}

// A 7 ms sample is recorded as 0 here, but as 7 by UmaHistogramTimes.
void UmaHistogramMediumTimes(StringPiece name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, TimeDelta::FromMilliseconds(10),
                          TimeDelta::FromMinutes(3), 50);
}

void UmaHistogramLongTimes(StringPiece name, TimeDelta sample) {
  UmaHistogramCustomTimes(name, sample, TimeDelta::FromMilliseconds(1),
                          TimeDelta::FromHours(1), 50);
}

// The minimum is 1000, so a sample of 999 is recorded as 0.
void UmaHistogramMemoryKB(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1000, 500000, 50);
}

void UmaHistogramMemoryMB(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 1000, 50);
}

void UmaHistogramMemoryLargeMB(StringPiece name, int sample) {
  UmaHistogramCustomCounts(name, sample, 1, 64000, 100);
}

void UmaHistogramSparse(StringPiece name, int sample) {
  HistogramRegistry::Record(name, sample);
}

}  // namespace base
