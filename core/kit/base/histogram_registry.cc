/*
 * Holds the process-wide table of histogram names and sample counts behind one mutex, and measures
 * changes against an earlier copy of it. The static registry methods each work under the lock and
 * hand back values or copies, never references into the table. HistogramTester copies the whole
 * table when constructed, then subtracts that copy from what the registry reports later. The mutex
 * is not recursive, so code holding it must not call another registry method.
 */
#include "base/histogram_registry.h"

#include <mutex>

namespace base {

namespace {

using HistogramMap =
    std::map<std::string, HistogramRegistry::Samples, std::less<>>;

// lock guards histograms; hold it for reads as well as writes.
struct Registry {
  std::mutex lock;
  HistogramMap histograms;
};

Registry& GetRegistry() {
  // Never destroyed: histograms may be recorded during process exit.
  static Registry* registry = new Registry;
  return *registry;
}

HistogramMap Snapshot() {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // The copy is made before guard is destroyed, so it is a consistent picture of the table.
  return registry.histograms;
}

}  // namespace

// static
void HistogramRegistry::Record(StringPiece name, HistogramBase_Sample sample) {
  RecordCount(name, sample, 1);
}

// static
void HistogramRegistry::RecordCount(StringPiece name,
                                    HistogramBase_Sample sample,
                                    int64_t count) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // The map's std::less<> allows a lookup by StringPiece, so a std::string is built only when the
  // name is new.
  auto it = registry.histograms.find(name);
  if (it == registry.histograms.end())
    it = registry.histograms.emplace(std::string(name), Samples()).first;
  // A sample not seen before starts at zero through operator[].
  it->second[sample] += count;
}

// static
int64_t HistogramRegistry::GetBucketCount(StringPiece name,
                                          HistogramBase_Sample sample) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.histograms.find(name);
  if (it == registry.histograms.end())
    return 0;
  // find rather than operator[], so that asking about a sample does not add it.
  auto bucket = it->second.find(sample);
  return bucket == it->second.end() ? 0 : bucket->second;
}

// static
int64_t HistogramRegistry::GetTotalCount(StringPiece name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.histograms.find(name);
  if (it == registry.histograms.end())
    return 0;
  int64_t total = 0;
  for (const auto& bucket : it->second)
    total += bucket.second;
  return total;
}

// static
HistogramRegistry::Samples HistogramRegistry::GetSamples(StringPiece name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.histograms.find(name);
  return it == registry.histograms.end() ? Samples() : it->second;
}

// static
std::vector<std::string> HistogramRegistry::GetHistogramNames() {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  std::vector<std::string> names;
  // Map order is what makes the returned names sorted.
  for (const auto& entry : registry.histograms)
    names.push_back(entry.first);
  return names;
}

// static
void HistogramRegistry::ResetForTesting() {
  // A HistogramTester made earlier keeps its snapshot across a reset, so make testers after it: 3
  // samples before and 1 after would read as -2.
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.histograms.clear();
}

HistogramTester::HistogramTester() : snapshot_(Snapshot()) {}

HistogramTester::~HistogramTester() = default;

int64_t HistogramTester::GetBucketCount(StringPiece name,
                                        HistogramBase_Sample sample) const {
  // Stays 0 when the name or the sample was unknown at construction, so the whole present count is
  // then new.
  int64_t before = 0;
  auto it = snapshot_.find(name);
  if (it != snapshot_.end()) {
    auto bucket = it->second.find(sample);
    if (bucket != it->second.end())
      before = bucket->second;
  }
  return HistogramRegistry::GetBucketCount(name, sample) - before;
}

int64_t HistogramTester::GetTotalCount(StringPiece name) const {
  int64_t before = 0;
  auto it = snapshot_.find(name);
  if (it != snapshot_.end()) {
    for (const auto& bucket : it->second)
      before += bucket.second;
  }
  return HistogramRegistry::GetTotalCount(name) - before;
}

HistogramRegistry::Samples HistogramTester::GetSamplesSinceCreation(
    StringPiece name) const {
  HistogramRegistry::Samples now = HistogramRegistry::GetSamples(name);
  auto it = snapshot_.find(name);
  if (it != snapshot_.end()) {
    // With {1: 2, 5: 1} in the snapshot and {1: 2, 5: 4} now, this leaves {1: 0, 5: 3}, and the
    // loop below trims it to {5: 3}.
    for (const auto& bucket : it->second)
      now[bucket.first] -= bucket.second;
  }
  // Erasing invalidates the current iterator, so the loop goes on from the one erase returns.
  for (auto i = now.begin(); i != now.end();) {
    if (i->second == 0)
      i = now.erase(i);
    else
      ++i;
  }
  return now;
}

}  // namespace base
