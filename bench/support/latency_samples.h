// What the conference benchmarks measure, reported as benchmark counters:
// latency samples with their median and 95th percentile, and the processor
// time of this process and of a set of its threads.
#ifndef BENCH_SUPPORT_LATENCY_SAMPLES_H_
#define BENCH_SUPPORT_LATENCY_SAMPLES_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/lock.h"
#include "base/time.h"
#include "benchmark/benchmark.h"

namespace bench {

// Latencies from any thread.
class LatencySamples {
 public:
  void Add(base::TimeDelta latency);
  void Clear();
  size_t size() const;
  // The value below which `share` (0 to 1) of the samples lie, nearest
  // rank; zero without samples.
  base::TimeDelta Percentile(double share) const;
  // "<prefix>median_ms", "<prefix>p95_ms" and "<prefix>samples".
  void Report(benchmark::State& state, const std::string& prefix = "") const;

 private:
  mutable base::Lock lock_;
  std::vector<base::TimeDelta> samples_;
};

// The ids of this process's threads now.
std::vector<pid_t> ProcessThreads();
// Processor time (user and system) of the whole process so far.
base::TimeDelta ProcessCpuTime();
// Processor time of the threads `tids` so far; a thread that has ended
// counts no more.
base::TimeDelta ThreadsCpuTime(const std::vector<pid_t>& tids);

}  // namespace bench

#endif  // BENCH_SUPPORT_LATENCY_SAMPLES_H_
