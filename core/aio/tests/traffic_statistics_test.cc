#include "core/aio/traffic_statistics.h"

#include "base/simple_test_tick_clock.h"
#include "gtest/gtest.h"

namespace {

class TrafficStatisticsTest : public testing::Test {
 protected:
  base::SimpleTestTickClock clock_;
  IoETrafficStatistics stats_{&clock_};
};

TEST_F(TrafficStatisticsTest, TotalsWithoutKeysAreZeroEvenAfterCounting) {
  ASSERT_TRUE(stats_.Register(7));
  stats_.AddSent(7, 1000);
  stats_.AddReceived(7, 500);
  stats_.Unregister(7);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  const aio::TrafficRates rates = stats_.GetTotalRates();
  EXPECT_EQ(0, rates.total_bytes_sent);
  EXPECT_EQ(0, rates.total_bytes_received);
  EXPECT_EQ(0, rates.average_send_rate);
}

TEST_F(TrafficStatisticsTest, UnknownKeyCountsNowhere) {
  ASSERT_TRUE(stats_.Register(1));
  stats_.AddSent(2, 4096);
  stats_.AddReceived(2, 4096);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  const aio::TrafficRates rates = stats_.GetTotalRates();
  EXPECT_EQ(0, rates.total_bytes_sent);
  EXPECT_EQ(0, rates.total_bytes_received);
  EXPECT_EQ(0, stats_.GetRatesFor(2).total_bytes_sent);
}

TEST_F(TrafficStatisticsTest, OneMegabitPerSecond) {
  ASSERT_TRUE(stats_.Register(1));
  stats_.AddSent(1, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  const aio::TrafficRates rates = stats_.GetTotalRates();
  EXPECT_DOUBLE_EQ(1.0, rates.average_send_rate);
  // The first query's current rates are the averages.
  EXPECT_DOUBLE_EQ(1.0, rates.current_send_rate);
  EXPECT_EQ(131072, rates.total_bytes_sent);
}

TEST_F(TrafficStatisticsTest, SecondQueryReportsRatesSinceTheFirst) {
  ASSERT_TRUE(stats_.Register(1));
  stats_.AddSent(1, 131072);
  stats_.AddReceived(1, 262144);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  stats_.GetTotalRates();
  stats_.AddSent(1, 131072 * 4);
  clock_.Advance(base::TimeDelta::FromSeconds(2));
  const aio::TrafficRates rates = stats_.GetTotalRates();
  EXPECT_DOUBLE_EQ(2.0, rates.current_send_rate);
  EXPECT_DOUBLE_EQ(0.0, rates.current_recv_rate);
  EXPECT_DOUBLE_EQ(5.0 / 3.0, rates.average_send_rate);
  EXPECT_DOUBLE_EQ(2.0 / 3.0, rates.average_recv_rate);
}

TEST_F(TrafficStatisticsTest, QueryWithinOneTickReportsZeroCurrentRates) {
  ASSERT_TRUE(stats_.Register(1));
  stats_.AddSent(1, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  stats_.GetTotalRates();
  stats_.AddSent(1, 131072);
  const aio::TrafficRates rates = stats_.GetTotalRates();
  EXPECT_EQ(0, rates.current_send_rate);
  EXPECT_EQ(262144, rates.total_bytes_sent);
}

TEST_F(TrafficStatisticsTest, UnregisterKeepsBytesInTotals) {
  ASSERT_TRUE(stats_.Register(1));
  ASSERT_TRUE(stats_.Register(2));
  stats_.AddSent(1, 100);
  stats_.AddSent(2, 50);
  stats_.Unregister(1);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  EXPECT_EQ(150, stats_.GetTotalRates().total_bytes_sent);
}

TEST_F(TrafficStatisticsTest, SecondRegisterKeepsCounters) {
  ASSERT_TRUE(stats_.Register(9));
  stats_.AddSent(9, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  EXPECT_FALSE(stats_.Register(9));
  EXPECT_DOUBLE_EQ(1.0, stats_.GetRatesFor(9).key_average_send_rate);
}

TEST_F(TrafficStatisticsTest, FirstReceivedByteMovesTheKeysReceiveStart) {
  ASSERT_TRUE(stats_.Register(3));
  clock_.Advance(base::TimeDelta::FromSeconds(10));
  stats_.AddReceived(3, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  // Later bytes do not move it again.
  stats_.AddReceived(3, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  const aio::TrafficRates rates = stats_.GetRatesFor(3);
  EXPECT_DOUBLE_EQ(1.0, rates.key_average_recv_rate);
  EXPECT_DOUBLE_EQ(1.0, rates.key_current_recv_rate);
  EXPECT_EQ(0, rates.key_average_send_rate);
}

TEST_F(TrafficStatisticsTest, KeyQueryReportsEngineTotalsAndRegistration) {
  const base::TimeTicks registered = clock_.NowTicks();
  ASSERT_TRUE(stats_.Register(1));
  ASSERT_TRUE(stats_.Register(2));
  stats_.AddSent(1, 10);
  stats_.AddSent(2, 20);
  stats_.AddReceived(2, 5);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  const aio::TrafficRates rates = stats_.GetRatesFor(1);
  EXPECT_EQ(30, rates.total_bytes_sent);
  EXPECT_EQ(5, rates.total_bytes_received);
  EXPECT_EQ((registered - base::TimeTicks()).InMilliseconds(),
            rates.registration_time_ms);
  // The total fields stay zero in a key query.
  EXPECT_EQ(0, rates.average_send_rate);
  EXPECT_EQ(0, rates.current_send_rate);
}

TEST_F(TrafficStatisticsTest, KeysSampleIndependently) {
  ASSERT_TRUE(stats_.Register(1));
  ASSERT_TRUE(stats_.Register(2));
  stats_.AddSent(1, 131072);
  stats_.AddSent(2, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  stats_.GetRatesFor(1);
  stats_.AddSent(1, 131072);
  stats_.AddSent(2, 131072);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  EXPECT_DOUBLE_EQ(1.0, stats_.GetRatesFor(1).key_current_send_rate);
  // Key 2 was never sampled: its current rate is its average.
  EXPECT_DOUBLE_EQ(1.0, stats_.GetRatesFor(2).key_current_send_rate);
}

TEST(TrafficRateTest, Table) {
  struct Case {
    int64_t bytes;
    int64_t interval_us;
    double expected;
  } cases[] = {
      {131072, 1000000, 1.0}, {262144, 500000, 4.0}, {0, 1000000, 0.0},
      {-5, 1000000, 0.0},     {131072, 0, 0.0},      {131072, -1, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(
        c.expected,
        IoETrafficStatistics::Rate(
            c.bytes, base::TimeDelta::FromMicroseconds(c.interval_us)))
        << c.bytes << " bytes over " << c.interval_us;
  }
}

}  // namespace
