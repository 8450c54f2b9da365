#include "core/jbase/rate_limiter.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/platform_thread.h"
#include "base/simple_test_tick_clock.h"
#include "base/time.h"

namespace base {
namespace {

class RateLimiterTest : public testing::Test {
 protected:
  RateLimiterTest() {
    // Away from the clock's origin, like a real monotonic clock.
    clock_.Advance(TimeDelta::FromSeconds(1000));
  }
  void AdvanceMs(int64_t ms) {
    clock_.Advance(TimeDelta::FromMilliseconds(ms));
  }

  SimpleTestTickClock clock_;
};

TEST_F(RateLimiterTest, FreshLimiterAllowsEverything) {
  RateLimiter limiter(&clock_, 1000);
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(limiter.TryUseRate(4000000000u));
    AdvanceMs(1);
  }
}

TEST_F(RateLimiterTest, RefusesAboveMaximum) {
  RateLimiter limiter(&clock_, 1000);
  limiter.SetMaxRate(8000);
  // No rate yet: allowed and counted.
  EXPECT_TRUE(limiter.TryUseRate(100));
  AdvanceMs(1);
  // Still no rate (one sample, window not filled): allowed.
  EXPECT_TRUE(limiter.TryUseRate(100));
  AdvanceMs(9);
  // 200 bytes over 11 ms is 145455 bps, far above 8000: refused, not counted.
  EXPECT_FALSE(limiter.TryUseRate(1));
  EXPECT_FALSE(limiter.TryUseRate(1));
}

TEST_F(RateLimiterTest, ExactBoundary) {
  RateLimiter limiter(&clock_, 1000);
  // Two sends of 500 bytes at t=0 and t=999 make 8000 bps over the full
  // window; a further n bytes add n * 8 bps.
  EXPECT_TRUE(limiter.TryUseRate(500));
  AdvanceMs(999);
  EXPECT_TRUE(limiter.TryUseRate(500));
  limiter.SetMaxRate(8000 + 80);
  EXPECT_FALSE(limiter.TryUseRate(11));  // 8000 + 88 > 8080
  EXPECT_TRUE(limiter.TryUseRate(10));   // 8000 + 80 is not above 8080
}

TEST_F(RateLimiterTest, LargeSendDoesNotWrapProduct) {
  RateLimiter limiter(&clock_, 1000);
  limiter.SetMaxRate(4000000000u);
  EXPECT_TRUE(limiter.TryUseRate(1000));
  AdvanceMs(1);
  EXPECT_TRUE(limiter.TryUseRate(1000));
  AdvanceMs(998);
  // 536871 bytes * 8000 = 4294968000 wraps 32 bits to 704, which would
  // have let this through; it is 4294968 bps, within the maximum.
  EXPECT_TRUE(limiter.TryUseRate(536871));
  // 600000000 bytes are 4.8e9 bps on their own: refused. A 32-bit product
  // would have wrapped to about 505 million and allowed it.
  EXPECT_FALSE(limiter.TryUseRate(600000000u));
}

TEST_F(RateLimiterTest, SumWithCurrentRateDoesNotWrap) {
  RateLimiter limiter(&clock_, 1000);
  limiter.SetMaxRate(4000000000u);
  EXPECT_TRUE(limiter.TryUseRate(300000000u));
  AdvanceMs(1);
  EXPECT_TRUE(limiter.TryUseRate(1));
  AdvanceMs(998);
  // The measured rate is about 2.4e9 bps; adding 2.4e9 more passes 2^32,
  // which a 32-bit sum would have wrapped to about 5e8.
  EXPECT_FALSE(limiter.TryUseRate(300000000u));
}

TEST_F(RateLimiterTest, LargestMaximumNeverRefuses) {
  RateLimiter limiter(&clock_, 1000);
  limiter.SetMaxRate(1000);
  EXPECT_TRUE(limiter.TryUseRate(1000));
  AdvanceMs(1);
  EXPECT_TRUE(limiter.TryUseRate(1000));
  AdvanceMs(1);
  EXPECT_FALSE(limiter.TryUseRate(1000));
  limiter.SetMaxRate(4294967295u);
  EXPECT_TRUE(limiter.TryUseRate(4000000000u));
}

TEST_F(RateLimiterTest, ExpiredDataAllowsAnySize) {
  RateLimiter limiter(&clock_, 1000);
  limiter.SetMaxRate(8000);
  EXPECT_TRUE(limiter.TryUseRate(100));
  AdvanceMs(5);
  EXPECT_TRUE(limiter.TryUseRate(100));
  AdvanceMs(5);
  EXPECT_FALSE(limiter.TryUseRate(100));
  AdvanceMs(5000);
  EXPECT_TRUE(limiter.TryUseRate(1000000));
}

TEST_F(RateLimiterTest, WindowSizeChanges) {
  RateLimiter limiter(&clock_, 1000);
  EXPECT_FALSE(limiter.SetWindowSize(0));
  EXPECT_FALSE(limiter.SetWindowSize(1001));
  EXPECT_TRUE(limiter.SetWindowSize(500));

  // A refused window still drives the arithmetic; 0 must not divide by
  // zero.
  limiter.SetMaxRate(1000000);
  EXPECT_TRUE(limiter.TryUseRate(10));
  AdvanceMs(1);
  EXPECT_TRUE(limiter.TryUseRate(10));
  AdvanceMs(1);
  EXPECT_FALSE(limiter.SetWindowSize(0));
  // 20 bytes over 3 ms is 53333 bps; 200 bytes with a 1-ms window add
  // 1600000 bps.
  EXPECT_FALSE(limiter.TryUseRate(200));
  EXPECT_TRUE(limiter.TryUseRate(100));
}

// Without a clock of its own the limiter reads the monotonic clock: time
// passing there is time it measures.
TEST_F(RateLimiterTest, DefaultClockIsMonotonic) {
  // A window of a minute keeps both samples even when a loaded machine
  // holds this thread back for seconds between the calls.
  RateLimiter limiter(nullptr, 60000);
  limiter.SetMaxRate(1);
  // Each wait starts after the call before it has returned, so the
  // limiter's next reading is at least that much later than its last one,
  // however late the call itself ran.
  const auto let_pass = [](TimeDelta span) {
    const TimeTicks until = TimeTicks::Now() + span;
    while (TimeTicks::Now() < until)
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  };
  EXPECT_TRUE(limiter.TryUseRate(100));
  let_pass(TimeDelta::FromMilliseconds(2));
  // One sample is no rate yet.
  EXPECT_TRUE(limiter.TryUseRate(100));
  let_pass(TimeDelta::FromMilliseconds(2));
  // 200 bytes over a few milliseconds (or even the whole window) are far
  // above one bit a second. A limiter whose clock stood still would have no
  // span to measure a rate over and would let this through.
  EXPECT_FALSE(limiter.TryUseRate(1));
}

TEST_F(RateLimiterTest, ConcurrentCallers) {
  // Senders on several threads while another changes the maximum; with the
  // largest maximum nothing is refused, so every call must come back true.
  RateLimiter limiter(nullptr, 1000);
  std::atomic<int> allowed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&limiter, &allowed] {
      for (int i = 0; i < 2000; ++i) {
        if (limiter.TryUseRate(100))
          ++allowed;
      }
    });
  }
  threads.emplace_back([&limiter] {
    for (int i = 0; i < 200; ++i) {
      limiter.SetMaxRate(4294967295u);
      limiter.SetWindowSize(1000);
    }
  });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(8000, allowed.load());
}

}  // namespace
}  // namespace base
