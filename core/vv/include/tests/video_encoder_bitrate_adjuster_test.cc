// The encoder bit-rate adjuster on a test clock: when the queue flushes and
// cuts the rate, how the raises climb, and what blocks them.
#include "core/vv/include/video_encoder_bitrate_adjuster.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/simple_test_tick_clock.h"

namespace vv {
namespace {

using Adjuster = VideoEncoderBitrateAdjuster<std::unique_ptr<int>>;

class BitrateAdjusterTest : public ::testing::Test {
 protected:
  std::unique_ptr<Adjuster> Make(int32_t min_kbps, int32_t max_kbps) {
    return std::make_unique<Adjuster>(
        min_kbps, max_kbps,
        base::BindRepeating([](std::vector<int32_t>* out,
                               int32_t kbps) { out->push_back(kbps); },
                            &rates_),
        &clock_);
  }
  void Add(Adjuster* adjuster, int value, bool key, int32_t size) {
    adjuster->AddPacket(std::make_unique<int>(value), key, size);
  }
  // Brings the rate down to the minimum: one consumed byte, a second's wait.
  void CutToMinimum(Adjuster* adjuster) {
    Add(adjuster, 0, false, 1);
    adjuster->ConsumePacket();
    Add(adjuster, 1, false, 1);
    clock_.Advance(base::TimeDelta::FromMilliseconds(1001));
    Add(adjuster, 2, true, 1);
    adjuster->ConsumePacket();
  }

  base::SimpleTestTickClock clock_;
  std::vector<int32_t> rates_;
};

TEST_F(BitrateAdjusterTest, OnlyAKeyFrameAfterMoreThanASecondFlushes) {
  struct Case {
    base::TimeDelta wait;
    bool key;
    bool flushed;
  } kCases[] = {
      {base::TimeDelta::FromSeconds(1), true, false},
      {base::TimeDelta::FromMicroseconds(1000001), true, true},
      {base::TimeDelta::FromSeconds(30), false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wait.InMicroseconds());
    rates_.clear();
    std::unique_ptr<Adjuster> adjuster = Make(200, 1000);
    Add(adjuster.get(), 1, false, 100);
    Add(adjuster.get(), 2, false, 100);
    clock_.Advance(c.wait);
    Add(adjuster.get(), 3, c.key, 100);
    EXPECT_EQ(adjuster->queued(), c.flushed ? 1u : 3u);
    // The stored minimum is half the given one; nothing was consumed, so a
    // flush measures nothing and cuts to it.
    EXPECT_EQ(rates_,
              c.flushed ? std::vector<int32_t>{100} : std::vector<int32_t>{});
    EXPECT_EQ(*adjuster->ConsumePacket(), c.flushed ? 3 : 1);
  }
}

TEST_F(BitrateAdjusterTest, ACutFollowsTheMeasuredRate) {
  std::unique_ptr<Adjuster> adjuster = Make(100, 2000);
  // 50000 bytes in one second: 400 kbit/s measured, 360 after the 10 % cut.
  Add(adjuster.get(), 1, false, 50000);
  adjuster->ConsumePacket();
  Add(adjuster.get(), 2, false, 1000);
  clock_.Advance(base::TimeDelta::FromMilliseconds(1001));
  Add(adjuster.get(), 3, true, 1000);
  ASSERT_EQ(rates_.size(), 1u);
  EXPECT_NEAR(rates_[0], 360, 1);
  EXPECT_EQ(adjuster->current(), rates_[0]);
}

TEST_F(BitrateAdjusterTest, RaisesClimbInGrowingStepsAtShrinkingIntervals) {
  std::unique_ptr<Adjuster> adjuster = Make(1000, 1000);
  CutToMinimum(adjuster.get());
  ASSERT_EQ(adjuster->current(), 500);
  rates_.clear();
  // 30 s after a cut without raises; then 15 s, 10 s.
  const struct {
    int64_t wait_ms;
    int32_t expected;
  } kSteps[] = {{29999, 500}, {1, 600}, {14999, 600}, {1, 760}, {10000, 904}};
  for (const auto& step : kSteps) {
    clock_.Advance(base::TimeDelta::FromMilliseconds(step.wait_ms));
    Add(adjuster.get(), 0, false, 10);
    adjuster->ConsumePacket();
    EXPECT_EQ(adjuster->current(), step.expected);
  }
  EXPECT_EQ(rates_, (std::vector<int32_t>{600, 760, 904}));
  EXPECT_EQ(adjuster->raise_step(), 3);
}

TEST_F(BitrateAdjusterTest, AtTheMaximumNothingRises) {
  std::unique_ptr<Adjuster> adjuster = Make(400, 800);
  clock_.Advance(base::TimeDelta::FromSeconds(100));
  Add(adjuster.get(), 0, false, 10);
  adjuster->ConsumePacket();
  EXPECT_TRUE(rates_.empty());
  EXPECT_EQ(adjuster->raise_step(), 0);
  EXPECT_EQ(adjuster->current(), 800);
}

TEST_F(BitrateAdjusterTest, ALongQueueBlocksRaises) {
  std::unique_ptr<Adjuster> adjuster = Make(1000, 1000);
  CutToMinimum(adjuster.get());
  rates_.clear();
  clock_.Advance(base::TimeDelta::FromSeconds(40));
  Add(adjuster.get(), 0, false, 10);
  Add(adjuster.get(), 1, false, 10);
  clock_.Advance(base::TimeDelta::FromMilliseconds(51));
  Add(adjuster.get(), 2, false, 10);
  adjuster->ConsumePacket();  // left: 1 and 2, 51 ms apart
  EXPECT_TRUE(rates_.empty());
  EXPECT_EQ(adjuster->raise_step(), 0);
  adjuster->ConsumePacket();  // left: 2 alone, the raise comes
  EXPECT_EQ(rates_, std::vector<int32_t>{600});
}

TEST_F(BitrateAdjusterTest, ACutThatIsNoLowerStillRestartsTheLadder) {
  std::unique_ptr<Adjuster> adjuster = Make(1000, 1000);
  CutToMinimum(adjuster.get());
  clock_.Advance(base::TimeDelta::FromSeconds(30));
  Add(adjuster.get(), 0, false, 10);
  adjuster->ConsumePacket();
  ASSERT_EQ(adjuster->current(), 600);
  ASSERT_EQ(adjuster->raise_step(), 1);
  rates_.clear();
  // A flush after raises: the candidate (minimum) is lower; then one that
  // measures a high rate is not lower, yet the step resets and raises wait
  // 60 s.
  Add(adjuster.get(), 1, false, 1000000);
  adjuster->ConsumePacket();
  Add(adjuster.get(), 2, false, 10);
  clock_.Advance(base::TimeDelta::FromMilliseconds(1001));
  Add(adjuster.get(), 3, true, 10);
  EXPECT_TRUE(rates_.empty());
  EXPECT_EQ(adjuster->current(), 600);
  EXPECT_EQ(adjuster->raise_step(), 0);
  adjuster->ConsumePacket();
  clock_.Advance(base::TimeDelta::FromSeconds(59));
  Add(adjuster.get(), 4, false, 10);
  adjuster->ConsumePacket();
  EXPECT_TRUE(rates_.empty());
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  Add(adjuster.get(), 5, false, 10);
  adjuster->ConsumePacket();
  EXPECT_EQ(rates_, std::vector<int32_t>{680});
}

}  // namespace
}  // namespace vv
