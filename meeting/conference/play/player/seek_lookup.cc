#include "meeting/conference/play/player/seek_lookup.h"

#include <limits>

#include "meeting/conference/play/player/record_times.h"

namespace play {

SeekEntry SeekLookup(const rec::RecordIndexObj* index,
                     size_t count,
                     int64_t start_time,
                     int64_t* target) {
  SeekEntry result;
  if (count == 0)
    return result;
  const int64_t n = static_cast<int64_t>(count);
  int64_t i = *target / 1000000;
  if (i >= n || i < 0)
    i = i < 0 ? 0 : n - 1;
  int64_t above = 0;
  int64_t below = std::numeric_limits<int64_t>::max();
  int64_t above_index = -1;
  int64_t below_index = -1;
  int64_t remembered = i;
  int64_t found = -1;
  // Each step moves one way until the walk turns, so it ends within n + 1.
  for (;;) {
    const int64_t t = TimeBetween(index[i].time, start_time);
    if (t == *target) {
      found = i;
      break;
    }
    if (t > *target) {
      if (below_index >= 0 && *target > below) {
        *target = below;
        found = below_index;
        break;
      }
      above = t;
      above_index = i;
      remembered = i;
      --i;
    } else {
      if (above_index >= 0 && *target < above) {
        *target = above;
        found = above_index;
        break;
      }
      below = t;
      below_index = i;
      remembered = i;
      ++i;
    }
    if (i < 0 || i >= n) {
      found = remembered;
      break;
    }
  }
  const rec::RecordIndexObj& entry = index[found];
  result.index = found;
  result.entry_offset = entry.offset;
  result.key_offset = entry.key_offset > 0 && entry.key_offset != entry.offset
                          ? entry.key_offset
                          : entry.offset;
  return result;
}

}  // namespace play
