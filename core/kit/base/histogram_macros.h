// The UMA_HISTOGRAM_* macros, recording into the in-memory histograms that
// tests read through base::HistogramRegistry / base::HistogramTester.
#ifndef BASE_HISTOGRAM_MACROS_H_
#define BASE_HISTOGRAM_MACROS_H_

#include "base/histogram_functions.h"
#include "base/time.h"

// UMA_HISTOGRAM_ENUMERATION(name, sample, boundary), or (name, sample) for
// an enum with a kMaxValue member.
#define BRV_HISTOGRAM_PICK(_1, _2, _3, NAME, ...) NAME
// The casts let scoped enum values be passed for both sample and boundary.
#define BRV_UMA_ENUMERATION_3(name, sample, boundary)             \
  ::base::UmaHistogramEnumeration(name, static_cast<int>(sample), \
                                  static_cast<int>(boundary))
// The sample is left uncast because the two-argument template needs its enum type to work out the
// boundary: a kMaxValue of 4 gives 5.
#define BRV_UMA_ENUMERATION_2(name, sample) \
  ::base::UmaHistogramEnumeration(name, sample)
// The arguments push the candidate names to the right, and the fourth position wins. With three
// arguments that is BRV_UMA_ENUMERATION_3; with two, everything moves one place left and
// BRV_UMA_ENUMERATION_2 lands there. The last name keeps the variadic part of the picker non-empty
// in the two-argument form. The arguments are written twice, but the picker discards its copy, so
// a sample expression is evaluated once.
#define UMA_HISTOGRAM_ENUMERATION(...)                             \
  BRV_HISTOGRAM_PICK(__VA_ARGS__, BRV_UMA_ENUMERATION_3,           \
                     BRV_UMA_ENUMERATION_2, BRV_UMA_ENUMERATION_1) \
  (__VA_ARGS__)

// The leading :: makes the name resolve from the global namespace, even where the caller has a
// nested namespace called base.
#define UMA_HISTOGRAM_EXACT_LINEAR(name, sample, value_max)       \
  ::base::UmaHistogramExactLinear(name, static_cast<int>(sample), \
                                  static_cast<int>(value_max))
#define UMA_HISTOGRAM_BOOLEAN(name, sample) \
  ::base::UmaHistogramBoolean(name, sample)
#define UMA_HISTOGRAM_PERCENTAGE(name, percent_as_int) \
  ::base::UmaHistogramPercentage(name, percent_as_int)

// bucket_count is passed on but does not change what is recorded; min and max decide that.
#define UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, min, max, bucket_count)    \
  ::base::UmaHistogramCustomCounts(name, static_cast<int>(sample), min, max, \
                                   bucket_count)
#define UMA_HISTOGRAM_COUNTS_100(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100, 50)
#define UMA_HISTOGRAM_COUNTS_1000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000, 50)
#define UMA_HISTOGRAM_COUNTS_10000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000, 50)
#define UMA_HISTOGRAM_COUNTS_100000(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 100000, 50)
#define UMA_HISTOGRAM_COUNTS_1M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 1000000, 50)
#define UMA_HISTOGRAM_COUNTS_10M(name, sample) \
  UMA_HISTOGRAM_CUSTOM_COUNTS(name, sample, 1, 10000000, 50)
// The form without a suffix has the 1 to 1,000,000 limits.
#define UMA_HISTOGRAM_COUNTS(name, sample) UMA_HISTOGRAM_COUNTS_1M(name, sample)

// sample, min and max are TimeDelta values; the function turns them into milliseconds.
#define UMA_HISTOGRAM_CUSTOM_TIMES(name, sample, min, max, bucket_count) \
  ::base::UmaHistogramCustomTimes(name, sample, min, max, bucket_count)
#define UMA_HISTOGRAM_TIMES(name, sample) \
  ::base::UmaHistogramTimes(name, sample)
#define UMA_HISTOGRAM_MEDIUM_TIMES(name, sample) \
  ::base::UmaHistogramMediumTimes(name, sample)
#define UMA_HISTOGRAM_LONG_TIMES(name, sample) \
  ::base::UmaHistogramLongTimes(name, sample)
// Forwards to the same function as UMA_HISTOGRAM_LONG_TIMES, so both record identical values, with
// limits of 1 ms and 1 h.
#define UMA_HISTOGRAM_LONG_TIMES_100(name, sample) \
  ::base::UmaHistogramLongTimes(name, sample)

#define UMA_HISTOGRAM_MEMORY_KB(name, sample) \
  ::base::UmaHistogramMemoryKB(name, sample)
#define UMA_HISTOGRAM_MEMORY_MB(name, sample) \
  ::base::UmaHistogramMemoryMB(name, sample)
#define UMA_HISTOGRAM_MEMORY_LARGE_MB(name, sample) \
  ::base::UmaHistogramMemoryLargeMB(name, sample)

// Skips clamping, so negative and very large ints keep their own entries.
#define UMA_HISTOGRAM_SPARSE_SLOWLY(name, sample) \
  ::base::UmaHistogramSparse(name, sample)

// Local histograms are kept the same way.
#define LOCAL_HISTOGRAM_ENUMERATION(name, sample, boundary) \
  BRV_UMA_ENUMERATION_3(name, sample, boundary)
#define LOCAL_HISTOGRAM_BOOLEAN(name, sample) \
  UMA_HISTOGRAM_BOOLEAN(name, sample)
#define LOCAL_HISTOGRAM_COUNTS_100(name, sample) \
  UMA_HISTOGRAM_COUNTS_100(name, sample)
#define LOCAL_HISTOGRAM_COUNTS_10000(name, sample) \
  UMA_HISTOGRAM_COUNTS_10000(name, sample)
// Spelled with the full number, yet it shares the limits of the 1M macro.
#define LOCAL_HISTOGRAM_COUNTS_1000000(name, sample) \
  UMA_HISTOGRAM_COUNTS_1M(name, sample)
#define LOCAL_HISTOGRAM_TIMES(name, sample) UMA_HISTOGRAM_TIMES(name, sample)

#endif  // BASE_HISTOGRAM_MACROS_H_
