#include "bench/support/burst_onsets.h"

#include <algorithm>
#include <cmath>

namespace bench {

OnsetDetector::OnsetDetector(float threshold, base::TimeDelta quiet)
    : threshold_(threshold), quiet_(quiet) {}

void OnsetDetector::Add(const float* samples,
                        int frames,
                        int rate,
                        base::TimeTicks first,
                        std::vector<base::TimeTicks>* onsets) {
  for (int i = 0; i < frames; ++i) {
    if (std::fabs(samples[i]) <= threshold_)
      continue;
    const base::TimeTicks at =
        first + base::TimeDelta::FromMicroseconds(int64_t{i} * 1000000 / rate);
    if (!last_loud_ || at - *last_loud_ >= quiet_)
      onsets->push_back(at);
    last_loud_ = at;
  }
}

BurstMatcher::BurstMatcher(base::TimeDelta give_up) : give_up_(give_up) {}

void BurstMatcher::AddSpoken(base::TimeTicks at) {
  base::AutoLock lock(lock_);
  spoken_.push_back(at);
}

void BurstMatcher::AddHeard(base::TimeTicks at) {
  base::AutoLock lock(lock_);
  heard_.push_back(at);
}

std::vector<BurstMatcher::Burst> BurstMatcher::Match() const {
  std::vector<base::TimeTicks> spoken, heard;
  {
    base::AutoLock lock(lock_);
    spoken = spoken_;
    heard = heard_;
  }
  std::sort(spoken.begin(), spoken.end());
  std::sort(heard.begin(), heard.end());
  std::optional<base::TimeTicks> latest;
  if (!spoken.empty())
    latest = spoken.back();
  if (!heard.empty() && (!latest || heard.back() > *latest))
    latest = heard.back();
  std::vector<Burst> bursts;
  for (size_t i = 0; i < spoken.size(); ++i) {
    if (*latest - spoken[i] < give_up_)
      break;
    Burst burst{spoken[i], std::nullopt};
    const auto answer = std::lower_bound(heard.begin(), heard.end(), spoken[i]);
    if (answer != heard.end() && *answer - spoken[i] < give_up_ &&
        (i + 1 == spoken.size() || *answer < spoken[i + 1])) {
      burst.latency = *answer - spoken[i];
    }
    bursts.push_back(burst);
  }
  return bursts;
}

}  // namespace bench
