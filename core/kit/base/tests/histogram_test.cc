/*
 * Records samples through the histogram macros and checks which buckets they land in. Histograms
 * are shared by the whole process, so each test makes a HistogramTester first or midway and reads
 * only what was added since then.
 */
#include <thread>
#include <vector>

#include "base/histogram_macros.h"
#include "base/histogram_registry.h"
#include "gtest/gtest.h"

namespace base {
namespace {

enum class Color { kRed, kGreen, kBlue, kMaxValue = kBlue };

TEST(HistogramTest, EnumerationsAndClamping) {
  HistogramTester tester;
  UMA_HISTOGRAM_ENUMERATION("Test.Enum", 3, 10);
  UMA_HISTOGRAM_ENUMERATION("Test.Enum", 3, 10);
  // With a boundary of 10, the value 25 is counted in bucket 10, and -4 in bucket 0.
  UMA_HISTOGRAM_ENUMERATION("Test.Enum", 25, 10);  // Overflow bucket.
  UMA_HISTOGRAM_ENUMERATION("Test.Enum", -4, 10);  // Underflow bucket.
  EXPECT_EQ(2, tester.GetBucketCount("Test.Enum", 3));
  EXPECT_EQ(1, tester.GetBucketCount("Test.Enum", 10));
  EXPECT_EQ(1, tester.GetBucketCount("Test.Enum", 0));
  EXPECT_EQ(4, tester.GetTotalCount("Test.Enum"));

  UMA_HISTOGRAM_ENUMERATION("Test.Color", Color::kGreen);
  EXPECT_EQ(1, tester.GetBucketCount("Test.Color", 1));
  UMA_HISTOGRAM_EXACT_LINEAR("Test.Linear", 4, 5);
  UMA_HISTOGRAM_BOOLEAN("Test.Bool", true);
  EXPECT_EQ(1, tester.GetBucketCount("Test.Bool", 1));
  // Asking for a histogram that was never recorded gives 0.
  EXPECT_EQ(0, tester.GetTotalCount("Test.Never"));
}

TEST(HistogramTest, CountsTimesAndSparse) {
  HistogramTester tester;
  UMA_HISTOGRAM_COUNTS_100("Test.Counts", 50);
  // Values over the range are kept in the top bucket: 500 counts under 100.
  UMA_HISTOGRAM_COUNTS_100("Test.Counts", 500);
  UMA_HISTOGRAM_COUNTS_100("Test.Counts", 0);
  EXPECT_EQ(1, tester.GetBucketCount("Test.Counts", 50));
  EXPECT_EQ(1, tester.GetBucketCount("Test.Counts", 100));
  EXPECT_EQ(1, tester.GetBucketCount("Test.Counts", 0));
  UMA_HISTOGRAM_TIMES("Test.Times", TimeDelta::FromMilliseconds(250));
  // Five minutes are 300000 ms, beyond the range, and count in the last bucket, which starts at
  // 10000 ms.
  UMA_HISTOGRAM_TIMES("Test.Times", TimeDelta::FromMinutes(5));
  EXPECT_EQ(1, tester.GetBucketCount("Test.Times", 250));
  EXPECT_EQ(1, tester.GetBucketCount("Test.Times", 10000));
  // Sparse histograms keep the exact value, negative ones included.
  UMA_HISTOGRAM_SPARSE_SLOWLY("Test.Sparse", -123456);
  EXPECT_EQ(1, tester.GetBucketCount("Test.Sparse", -123456));
  HistogramRegistry::Samples samples =
      tester.GetSamplesSinceCreation("Test.Counts");
  // Three samples in three different buckets, hence three entries.
  EXPECT_EQ(3u, samples.size());
}

TEST(HistogramTest, TesterOnlySeesNewSamples) {
  UMA_HISTOGRAM_ENUMERATION("Test.Delta", 1, 4);
  HistogramTester tester;
  EXPECT_EQ(0, tester.GetBucketCount("Test.Delta", 1));
  UMA_HISTOGRAM_ENUMERATION("Test.Delta", 1, 4);
  EXPECT_EQ(1, tester.GetBucketCount("Test.Delta", 1));
  // The registry also holds the sample from before the tester, and more if the test is repeated in
  // one process, so only a lower bound is certain.
  EXPECT_GE(HistogramRegistry::GetBucketCount("Test.Delta", 1), 2);
  bool found = false;
  for (const auto& name : HistogramRegistry::GetHistogramNames())
    found |= name == "Test.Delta";
  EXPECT_TRUE(found);
}

TEST(HistogramTest, RecordingFromManyThreads) {
  HistogramTester tester;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // `t` is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 1000; ++i)
        UMA_HISTOGRAM_ENUMERATION("Test.Threads", t, 8);
    });
  }
  for (auto& thread : threads)
    thread.join();
  // 8 threads times 1000 samples; an increment lost between threads would make the total smaller.
  EXPECT_EQ(8000, tester.GetTotalCount("Test.Threads"));
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(1000, tester.GetBucketCount("Test.Threads", t));
}

}  // namespace
}  // namespace base
