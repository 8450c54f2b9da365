// The remote-input budget on a test clock: a flood plays a burst and then
// the rate, a pause refills no more than the burst, and what is refused is
// counted.
#include "meeting/screenshare/core/remote_input_budget.h"

#include <gtest/gtest.h>

#include "meeting/screenshare/core/remote_input.h"
#include "meeting/screenshare/core/tests/support/remote_input_records.h"

namespace ss {
namespace {

constexpr int kBurst = RemoteInputBudget::kBurst;
constexpr int kPerSecond = RemoteInputBudget::kPerSecond;

// Of `count` records of `events` each at `now`, how many may play.
int Taken(RemoteInputBudget& budget,
          int count,
          int events,
          base::TimeTicks now) {
  int taken = 0;
  for (int i = 0; i < count; ++i)
    taken += budget.TryTake(events, now);
  return taken;
}

TEST(RemoteInputBudgetTest, AFloodPlaysTheBurstThenTheRate) {
  RemoteInputBudget budget;
  base::TimeTicks now = base::TimeTicks() + base::TimeDelta::FromSeconds(7);
  EXPECT_EQ(Taken(budget, 50000, 1, now), kBurst);
  EXPECT_EQ(budget.dropped(), 50000u - kBurst);
  // A tenth of a second refills a tenth of the rate.
  now += base::TimeDelta::FromMilliseconds(100);
  EXPECT_EQ(Taken(budget, 1000, 1, now), kPerSecond / 10);
  // However long the pause, no more than the burst.
  now += base::TimeDelta::FromDays(400);
  EXPECT_EQ(Taken(budget, 1000, 1, now), kBurst);
  // Records that play nothing cost nothing.
  EXPECT_EQ(Taken(budget, 10, 0, now), 10);
  // A record is refused whole: ten events do not fit in five.
  now += base::TimeDelta::FromMilliseconds(20);
  EXPECT_FALSE(budget.TryTake(10, now));
  EXPECT_TRUE(budget.TryTake(5, now));
}

TEST(RemoteInputBudgetTest, AClockThatStandsStillRefillsNothing) {
  RemoteInputBudget budget;
  const base::TimeTicks now;
  EXPECT_EQ(Taken(budget, kBurst + 1, 1, now), kBurst);
  EXPECT_EQ(Taken(budget, 10, 1, now), 0);
  EXPECT_EQ(budget.dropped(), 11u);
}

TEST(RemoteInputBudgetTest, RecordsCountTheEventsTheyPlay) {
  struct Case {
    std::vector<uint8_t> record;
    int events;
  } const kCases[] = {
      {test::MouseRecord(101, 1, 1), 1},
      {test::MouseRecord(102, 1, 1), 1},
      {test::MouseRecord(109, 1, 1), 1},
      {test::MouseRecord(104, 1, 1), 4},
      {test::MouseRecord(110, 1, 1), 4},
      {test::MouseRecord(100, 1, 1, 240), 4},
      {test::MouseRecord(100, 1, 1, 32767), 2 * kMaxWheelNotches},
      {test::MouseRecord(100, 1, 1, -32768), 2 * kMaxWheelNotches},
      {test::MouseRecord(100, 1, 1, 60), 0},
      {test::MouseRecord(99, 1, 1), 0},
      {test::MouseRecord(111, 1, 1), 0},
      {test::KeyRecord(130, 0x41), 1},
      {test::KeyRecord(131, 0x41), 1},
      {test::InputRecord(3, 101, 1, 1, 0), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.record));
    EXPECT_EQ(RemoteInputEventCount(c.record.data(), c.record.size()),
              c.events);
    EXPECT_EQ(RemoteInputEventCount(c.record.data(), c.record.size() - 1), 0);
  }
  EXPECT_EQ(RemoteInputEventCount(nullptr, 30), 0);
}

}  // namespace
}  // namespace ss
