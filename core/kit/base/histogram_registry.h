// base::HistogramRegistry: the process-wide, in-memory store behind the
// histogram macros and functions. Each histogram is a map from sample to
// count; samples are kept exactly (after the clamping each kind of
// histogram applies), so tests can ask for the count of any value.
// Thread-safe.
#ifndef BASE_HISTOGRAM_REGISTRY_H_
#define BASE_HISTOGRAM_REGISTRY_H_

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "base/string_piece.h"

namespace base {

using HistogramBase_Sample = int;

class HistogramRegistry {
 public:
  using Samples = std::map<HistogramBase_Sample, int64_t>;

  // Counts one `sample` into the histogram `name`.
  static void Record(StringPiece name, HistogramBase_Sample sample);
  // Counts `count` samples at once.
  static void RecordCount(StringPiece name,
                          HistogramBase_Sample sample,
                          int64_t count);

  // How often `sample` was recorded under `name`.
  static int64_t GetBucketCount(StringPiece name, HistogramBase_Sample sample);
  // How many samples `name` holds in all.
  static int64_t GetTotalCount(StringPiece name);
  // All samples of `name` (empty when it was never recorded).
  static Samples GetSamples(StringPiece name);
  // The names of every histogram recorded so far, sorted.
  static std::vector<std::string> GetHistogramNames();

  // Forgets everything (tests).
  static void ResetForTesting();

  HistogramRegistry() = delete;
};

// Remembers the counts when it is made, so a test can ask what was
// recorded since, whatever ran before it.
class HistogramTester {
 public:
  HistogramTester();
  HistogramTester(const HistogramTester&) = delete;
  HistogramTester& operator=(const HistogramTester&) = delete;
  ~HistogramTester();

  int64_t GetBucketCount(StringPiece name, HistogramBase_Sample sample) const;
  int64_t GetTotalCount(StringPiece name) const;
  // The samples recorded since construction (non-zero counts only).
  HistogramRegistry::Samples GetSamplesSinceCreation(StringPiece name) const;

 private:
  std::map<std::string, HistogramRegistry::Samples, std::less<>> snapshot_;
};

}  // namespace base

#endif  // BASE_HISTOGRAM_REGISTRY_H_
