#include "core/jbase/rate_statistics.h"

#include <optional>

#include <gtest/gtest.h>

namespace base {
namespace {

constexpr float kBitsPerSecondScale = 8000.0f;

TEST(RateStatisticsTest, SlidingWindowDropsExpiredBucket) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  stats.Update(1000, 500);
  EXPECT_EQ(std::optional<uint32_t>(16000), stats.Rate(999));
  EXPECT_EQ(std::optional<uint32_t>(8000), stats.Rate(1000));
}

TEST(RateStatisticsTest, NoRateWithinFirstMillisecond) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  for (int i = 0; i < 10; ++i)
    stats.Update(100, 5);
  EXPECT_EQ(std::nullopt, stats.Rate(5));
  EXPECT_TRUE(stats.Rate(6).has_value());
}

TEST(RateStatisticsTest, OneMillisecondWindowNeverReports) {
  RateStatistics stats(1, kBitsPerSecondScale);
  for (int t = 0; t < 5; ++t) {
    stats.Update(100, t);
    stats.Update(100, t);
    EXPECT_EQ(std::nullopt, stats.Rate(t)) << t;
  }
}

TEST(RateStatisticsTest, SingleSampleWaitsForFullWindow) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  EXPECT_EQ(std::nullopt, stats.Rate(500));
  EXPECT_EQ(std::nullopt, stats.Rate(998));
  EXPECT_EQ(std::optional<uint32_t>(8000), stats.Rate(999));
}

TEST(RateStatisticsTest, ShortActiveSpanComesOutHigh) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  stats.Update(1000, 10);
  EXPECT_EQ(std::optional<uint32_t>(761905), stats.Rate(20));
}

TEST(RateStatisticsTest, UpdateBeforeOldestTimeIsIgnored) {
  RateStatistics stats(100, kBitsPerSecondScale);
  stats.Update(10, 1000);
  stats.Update(10, 1010);
  const std::optional<uint32_t> before = stats.Rate(1020);
  stats.Update(5000, 900);  // before the window: dropped
  EXPECT_EQ(before, stats.Rate(1020));
}

TEST(RateStatisticsTest, AllExpiredGivesNoRate) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  stats.Update(1000, 1);
  EXPECT_TRUE(stats.Rate(10).has_value());
  EXPECT_EQ(std::nullopt, stats.Rate(5000));
  // Still started: a count older than the last window start is ignored.
  stats.Update(1000, 3000);
  EXPECT_EQ(std::nullopt, stats.Rate(5001));
}

TEST(RateStatisticsTest, SetWindowSizeBounds) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  stats.Update(1000, 500);
  const std::optional<uint32_t> full = stats.Rate(999);
  EXPECT_FALSE(stats.SetWindowSize(0, 999));
  EXPECT_FALSE(stats.SetWindowSize(1001, 999));
  EXPECT_FALSE(stats.SetWindowSize(-5, 999));
  EXPECT_EQ(full, stats.Rate(999));

  // A 400 ms window at t=999 starts at t=600, after both counts.
  EXPECT_TRUE(stats.SetWindowSize(400, 999));
  EXPECT_EQ(std::nullopt, stats.Rate(999));
}

TEST(RateStatisticsTest, ShrunkWindowMeasuresOverNewSpan) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  stats.Update(400, 800);
  stats.Update(400, 900);
  EXPECT_TRUE(stats.SetWindowSize(200, 999));
  // Kept: t=800 and t=900, active span 200 ms: 800 * 8000 / 200 = 32000.
  EXPECT_EQ(std::optional<uint32_t>(32000), stats.Rate(999));
}

TEST(RateStatisticsTest, ResetForgetsEverything) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 10);
  stats.Update(1000, 20);
  EXPECT_TRUE(stats.SetWindowSize(500, 30));
  stats.Reset();
  EXPECT_EQ(std::nullopt, stats.Rate(40));
  // Not started again: a time earlier than before is accepted, and the
  // window is back at its full size.
  stats.Update(1000, 0);
  stats.Update(1000, 500);
  EXPECT_EQ(std::optional<uint32_t>(16000), stats.Rate(999));
}

TEST(RateStatisticsTest, CopiesAreIndependent) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(1000, 0);
  stats.Update(1000, 500);
  RateStatistics copy(stats);
  copy.Update(6000, 600);
  EXPECT_EQ(std::optional<uint32_t>(16000), stats.Rate(999));
  EXPECT_EQ(std::optional<uint32_t>(64000), copy.Rate(999));

  RateStatistics moved(std::move(copy));
  EXPECT_EQ(std::optional<uint32_t>(64000), moved.Rate(999));
  stats = moved;
  EXPECT_EQ(std::optional<uint32_t>(64000), stats.Rate(999));
}

TEST(RateStatisticsTest, WrapsAroundBucketRing) {
  RateStatistics stats(10, 1000.0f);
  for (int t = 0; t < 100; ++t)
    stats.Update(1, t);
  // The last 10 ms hold one count each: 10 counts over 10 ms = 1 per ms.
  EXPECT_EQ(std::optional<uint32_t>(1000), stats.Rate(99));
}

TEST(RateStatisticsTest, LargeCountsDoNotWrap) {
  RateStatistics stats(1000, kBitsPerSecondScale);
  stats.Update(4000000000u, 0);
  stats.Update(4000000000u, 0);
  // 8e9 bytes in 1 s is far above what 32 bits of bits per second hold.
  EXPECT_EQ(std::optional<uint32_t>(4294967295u), stats.Rate(999));
  RateStatistics small(1024, 1.0f);
  small.Update(4000000000u, 0);
  small.Update(4000000000u, 0);
  // 8e9 over 1024 ms with scale 1 (exact in single precision).
  EXPECT_EQ(std::optional<uint32_t>(7812500), small.Rate(1023));
}

}  // namespace
}  // namespace base
