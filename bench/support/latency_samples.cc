/*
 * Collects latencies under a lock and turns them into counters, and reads processor time from the
 * kernel. Percentiles are computed from a copy of the samples when asked for. Thread times come
 * from the stat files under /proc/self/task, using ids such as those ProcessThreads() lists.
 */
#include "bench/support/latency_samples.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {

void LatencySamples::Add(base::TimeDelta latency) {
  base::AutoLock hold(lock_);
  samples_.push_back(latency);
}

void LatencySamples::Clear() {
  base::AutoLock hold(lock_);
  samples_.clear();
}

size_t LatencySamples::size() const {
  base::AutoLock hold(lock_);
  return samples_.size();
}

base::TimeDelta LatencySamples::Percentile(double share) const {
  std::vector<base::TimeDelta> sorted;
  {
    base::AutoLock hold(lock_);
    // Copied so that the sort runs without the lock and does not hold up threads adding samples.
    sorted = samples_;
  }
  if (sorted.empty())
    return base::TimeDelta();
  std::sort(sorted.begin(), sorted.end());
  // With 10 samples, 0.5 gives rank 5 and index 4, and 0.95 gives 9.5, rounded up to rank 10 and
  // index 9. A share of 0 is raised to rank 1, the smallest sample.
  const double rank = std::ceil(share * static_cast<double>(sorted.size()));
  const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

void LatencySamples::Report(benchmark::State& state,
                            const std::string& prefix) const {
  // Each figure takes the lock on its own, so samples added meanwhile may count in one and not
  // another.
  state.counters[prefix + "median_ms"] = Percentile(0.5).InMillisecondsF();
  state.counters[prefix + "p95_ms"] = Percentile(0.95).InMillisecondsF();
  state.counters[prefix + "samples"] = static_cast<double>(size());
}

std::vector<pid_t> ProcessThreads() {
  std::vector<pid_t> tids;
  DIR* dir = opendir("/proc/self/task");
  if (!dir)
    return tids;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    const long tid = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are not numbers.
    if (end != entry->d_name && *end == '\0')
      tids.push_back(static_cast<pid_t>(tid));
  }
  closedir(dir);
  std::sort(tids.begin(), tids.end());
  return tids;
}

base::TimeDelta ProcessCpuTime() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_usec;
  };
  return base::TimeDelta::FromMicroseconds(micros(usage.ru_utime) +
                                           micros(usage.ru_stime));
}

base::TimeDelta ThreadsCpuTime(const std::vector<pid_t>& tids) {
  static const long ticks_per_second = sysconf(_SC_CLK_TCK);
  int64_t ticks = 0;
  for (pid_t tid : tids) {
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
      continue;
    // The name in parentheses may hold spaces; the fields after it do not.
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos)
      continue;
    // Starts behind the last parenthesis, at the third field; the loop drops 11 fields, 3 to 13.
    std::istringstream fields(line.substr(name_end + 1));
    std::string field;
    // State is the third field of the line, utime the 14th, stime the 15th.
    for (int i = 3; i < 14 && fields >> field; ++i) {
    }
    int64_t user = 0, system = 0;
    if (fields >> user >> system)
      ticks += user + system;
  }
  // At 100 ticks a second, 250 ticks are 2500000 microseconds. The lower bound of 1 prevents a
  // division by zero or a negative rate.
  return base::TimeDelta::FromMicroseconds(ticks * 1000000 /
                                           std::max(ticks_per_second, 1L));
}

}  // namespace bench
