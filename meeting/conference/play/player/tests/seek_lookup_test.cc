#include "meeting/conference/play/player/seek_lookup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "gtest/gtest.h"

namespace play {
namespace {

constexpr int64_t kIndexStart = 7000000;
constexpr int64_t kSecondUs = 1000000;

std::vector<rec::RecordIndexObj> Index(const std::vector<int64_t>& seconds) {
  std::vector<rec::RecordIndexObj> index;
  for (size_t i = 0; i < seconds.size(); ++i) {
    rec::RecordIndexObj entry;
    entry.time = kIndexStart + seconds[i] * kSecondUs;
    entry.offset = 84 + static_cast<int64_t>(i) * 100;
    entry.key_offset = i % 2 ? entry.offset - 50 : 0;
    index.push_back(entry);
  }
  return index;
}

TEST(SeekLookupTest, Examples) {
  struct Case {
    std::vector<int64_t> seconds;
    int64_t target;
    int64_t index;
    int64_t landed;
  } const kCases[] = {
      // Guesses entry 4 (6 s), walks down past 5 s to 2 s, snaps up to 5 s.
      {{0, 1, 2, 5, 6}, 4 * kSecondUs, 3, 5 * kSecondUs},
      {{0, 1, 2, 5, 6}, 5 * kSecondUs, 3, 5 * kSecondUs},
      {{0, 1, 2, 5, 6}, 0, 0, 0},
      // Past the last entry: the last one, the target unchanged.
      {{0, 1, 2}, 7 * kSecondUs, 2, 7 * kSecondUs},
      {{0, 1, 2}, 2 * kSecondUs + 500000, 2, 2 * kSecondUs + 500000},
      // Before the first entry: the first one, the target unchanged.
      {{3, 4, 5}, 1 * kSecondUs, 0, 1 * kSecondUs},
      {{5}, 2 * kSecondUs, 0, 2 * kSecondUs},
  };
  for (const Case& c : kCases) {
    const std::vector<rec::RecordIndexObj> index = Index(c.seconds);
    int64_t target = c.target;
    const SeekEntry entry =
        SeekLookup(index.data(), index.size(), kIndexStart, &target);
    EXPECT_EQ(entry.index, c.index) << c.target;
    EXPECT_EQ(target, c.landed) << c.target;
    const rec::RecordIndexObj& found = index[entry.index];
    EXPECT_EQ(entry.entry_offset, found.offset);
    EXPECT_EQ(entry.key_offset,
              found.key_offset > 0 ? found.key_offset : found.offset);
  }
}

TEST(SeekLookupTest, AnEmptyIndexHasNoEntry) {
  int64_t target = 3 * kSecondUs;
  EXPECT_EQ(SeekLookup(nullptr, 0, kIndexStart, &target).index, -1);
  EXPECT_EQ(target, 3 * kSecondUs);
}

// Over sorted indexes the walk lands on the last entry at or before the
// target when its guess lay at or before it, else on the first entry at or
// after it; beyond an end, on that end with the target unchanged.
TEST(SeekLookupTest, MatchesABruteForceSearchOverRandomIndexes) {
  std::mt19937_64 random(20261219);
  for (int round = 0; round < 2000; ++round) {
    const size_t count = 1 + random() % 40;
    std::vector<int64_t> times;
    int64_t t = static_cast<int64_t>(random() % 3) * kSecondUs;
    for (size_t i = 0; i < count; ++i) {
      times.push_back(t);
      t += static_cast<int64_t>(random() % (3 * kSecondUs));
    }
    std::vector<rec::RecordIndexObj> index;
    for (size_t i = 0; i < count; ++i) {
      rec::RecordIndexObj entry;
      entry.time = kIndexStart + times[i];
      entry.offset = 84 + static_cast<int64_t>(i) * 64;
      index.push_back(entry);
    }
    const int64_t wanted = static_cast<int64_t>(
        random() % static_cast<uint64_t>(t + 2 * kSecondUs));
    int64_t target = wanted;
    const SeekEntry entry =
        SeekLookup(index.data(), index.size(), kIndexStart, &target);
    ASSERT_GE(entry.index, 0);
    ASSERT_LT(entry.index, static_cast<int64_t>(count));

    // The brute force.
    const int64_t guess = std::min<int64_t>(wanted / kSecondUs, count - 1);
    int64_t expected = -1;
    int64_t landed = wanted;
    auto at_or_after = std::lower_bound(times.begin(), times.end(), wanted);
    if (wanted > times.back()) {
      expected = count - 1;
    } else if (wanted < times.front()) {
      expected = 0;
    } else if (*at_or_after == wanted) {
      expected = at_or_after - times.begin();
    } else if (times[guess] > wanted) {
      expected = at_or_after - times.begin();
      landed = times[expected];
    } else {
      expected = (at_or_after - times.begin()) - 1;
      landed = times[expected];
    }
    // Equal times: any entry of that time is right.
    EXPECT_EQ(times[entry.index], times[expected])
        << "round " << round << " target " << wanted;
    EXPECT_EQ(target, landed) << "round " << round;
    EXPECT_EQ(entry.entry_offset, index[entry.index].offset);
  }
}

}  // namespace
}  // namespace play
