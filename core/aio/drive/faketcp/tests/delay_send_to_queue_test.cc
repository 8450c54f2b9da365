#include "core/aio/drive/faketcp/delay_send_to_queue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/lock.h"

#include "base/platform_thread.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "core/jbase/timer/hi_res_timer.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

// Waits until the queue has seen more than `ticks` timer ticks.
bool TicksPassed(DelaySendToQueue* queue, int ticks) {
  const base::TimeTicks end =
      base::TimeTicks::Now() + base::TimeDelta::FromSeconds(10);
  while (base::TimeTicks::Now() < end) {
    if (queue->TickCountForTesting() > ticks)
      return true;
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(5));
  }
  return false;
}

TEST(DelaySendToQueueTest, EnablingTwiceRegistersOnceAndOneDisableRemoves) {
  base::HiResTimer timer;
  DelaySendToQueue queue;
  EXPECT_FALSE(queue.IsEnabledForTesting());
  queue.EnableHiResTimer(true);
  queue.EnableHiResTimer(true);
  EXPECT_TRUE(queue.IsEnabledForTesting());
  ASSERT_TRUE(TicksPassed(&queue, 3));
  queue.EnableHiResTimer(false);
  EXPECT_FALSE(queue.IsEnabledForTesting());
  // Ticks posted before the removal may still land; after that none.
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(20));
  const int settled = queue.TickCountForTesting();
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
  EXPECT_EQ(settled, queue.TickCountForTesting());
}

TEST(DelaySendToQueueTest, WithoutTimerTheFlagChangesAndNothingTicks) {
  ASSERT_EQ(nullptr, base::HiResTimer::GetInstance());
  DelaySendToQueue queue;
  queue.EnableHiResTimer(true);
  EXPECT_TRUE(queue.IsEnabledForTesting());
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(20));
  EXPECT_EQ(0, queue.TickCountForTesting());
  queue.EnableHiResTimer(false);
  EXPECT_FALSE(queue.IsEnabledForTesting());
}

TEST(DelaySendToQueueTest, StoppingWhileEnabledRemovesTheObserver) {
  base::HiResTimer timer;
  auto queue = std::make_unique<DelaySendToQueue>();
  queue->EnableHiResTimer(true);
  ASSERT_TRUE(TicksPassed(queue.get(), 1));
  queue->Stop();
  EXPECT_EQ(nullptr, queue->task_runner());
  // The timer keeps ticking; a still-registered observer of a destroyed
  // queue would be called here (and fail under the sanitizers).
  queue.reset();
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(30));
}

TEST(DelaySendToQueueTest, DelayedTasksRunInOrderAfterTheirDelay) {
  base::HiResTimer timer;
  DelaySendToQueue queue;
  queue.EnableHiResTimer(true);
  std::vector<int> order;
  base::Lock lock;
  auto record = [](std::vector<int>* out, base::Lock* lock, int value) {
    base::AutoLock hold(*lock);
    out->push_back(value);
  };
  const base::TimeTicks start = base::TimeTicks::Now();
  base::TimeTicks delayed_ran;
  base::WaitableEvent delayed_done(
      base::WaitableEvent::ResetPolicy::MANUAL,
      base::WaitableEvent::InitialState::NOT_SIGNALED);
  queue.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](base::TimeTicks* when, std::vector<int>* out, base::Lock* lock,
             base::WaitableEvent* done) {
            *when = base::TimeTicks::Now();
            {
              base::AutoLock hold(*lock);
              out->push_back(3);
            }
            done->Signal();
          },
          &delayed_ran, &order, &lock, &delayed_done),
      base::TimeDelta::FromMilliseconds(5));
  queue.task_runner()->PostTask(FROM_HERE,
                                base::BindOnce(record, &order, &lock, 1));
  queue.task_runner()->PostTask(FROM_HERE,
                                base::BindOnce(record, &order, &lock, 2));
  const base::TimeDelta posting = base::TimeTicks::Now() - start;
  // The delayed task is the last to run; wait for it, not for a guess.
  ASSERT_TRUE(delayed_done.TimedWait(base::TimeDelta::FromSeconds(10)));
  queue.Stop();
  EXPECT_GE(delayed_ran - start, base::TimeDelta::FromMilliseconds(5));
  // On a loaded machine the delay can be over before the two plain posts
  // are made; then the delayed task may rightly run first, and only the
  // plain tasks' own order is certain.
  if (posting < base::TimeDelta::FromMilliseconds(5)) {
    ASSERT_EQ((std::vector<int>{1, 2, 3}), order);
  } else {
    ASSERT_EQ(3u, order.size());
    order.erase(std::find(order.begin(), order.end(), 3));
    EXPECT_EQ((std::vector<int>{1, 2}), order);
  }
}

}  // namespace
}  // namespace aio
