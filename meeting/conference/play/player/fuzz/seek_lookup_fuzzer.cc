// Arbitrary time indexes and targets: the first eight bytes are the
// target, each next eight a relative entry time (any order, any sign). The
// seek's lookup ends, lands on an entry of the index, and agrees with a
// plain walk of the same rules written out without shortcuts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "meeting/conference/play/player/seek_lookup.h"

namespace {

constexpr int64_t kStart = 1000000;

int64_t Read(const uint8_t* data) {
  int64_t value = 0;
  std::memcpy(&value, data, sizeof(value));
  return value;
}

// The walk as its rules read: guess the entry of the target's second,
// remember the nearest entries passed above and below, stop on an equal
// time or when the walk turns, or at an end.
int64_t ReferenceWalk(const std::vector<int64_t>& times, int64_t* target) {
  const int64_t n = static_cast<int64_t>(times.size());
  int64_t i = *target / 1000000;
  if (i >= n)
    i = n - 1;
  if (i < 0)
    i = 0;
  bool passed_above = false;
  bool passed_below = false;
  int64_t above = 0;
  int64_t below = 0;
  int64_t above_index = 0;
  int64_t below_index = 0;
  int64_t last = i;
  for (int64_t steps = 0; steps <= n + 1; ++steps) {
    const int64_t t = times[i];
    if (t == *target)
      return i;
    if (t > *target) {
      if (passed_below) {
        *target = below;
        return below_index;
      }
      passed_above = true;
      above = t;
      above_index = i;
      last = i--;
    } else {
      if (passed_above) {
        *target = above;
        return above_index;
      }
      passed_below = true;
      below = t;
      below_index = i;
      last = i++;
    }
    if (i < 0 || i >= n)
      return last;
  }
  std::abort();  // The walk never turns back, so it ends within n + 1.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8)
    return 0;
  int64_t target = Read(data);
  // The lookup takes targets of a record: from 0 up.
  if (target < 0)
    target = target == std::numeric_limits<int64_t>::min() ? 0 : -target;
  std::vector<rec::RecordIndexObj> index;
  std::vector<int64_t> times;
  for (size_t at = 8; at + 8 <= size && index.size() < 4096; at += 8) {
    // Relative times within the range a record's clock gives.
    const int64_t time = Read(data + at) >> 8;
    rec::RecordIndexObj entry;
    entry.time = kStart + time;
    entry.offset = 84 + static_cast<int64_t>(index.size()) * 36;
    entry.key_offset = (time & 1) ? entry.offset - 36 : 0;
    index.push_back(entry);
    times.push_back(time);
  }
  int64_t looked_up = target;
  const play::SeekEntry entry =
      play::SeekLookup(index.data(), index.size(), kStart, &looked_up);
  if (index.empty()) {
    if (entry.index != -1 || looked_up != target)
      std::abort();
    return 0;
  }
  if (entry.index < 0 || entry.index >= static_cast<int64_t>(index.size()))
    std::abort();
  int64_t walked = target;
  const int64_t reference = ReferenceWalk(times, &walked);
  if (entry.index != reference || looked_up != walked)
    std::abort();
  const rec::RecordIndexObj& found = index[entry.index];
  if (entry.entry_offset != found.offset)
    std::abort();
  if (entry.key_offset !=
      (found.key_offset > 0 && found.key_offset != found.offset
           ? found.key_offset
           : found.offset)) {
    std::abort();
  }
  return 0;
}
