#include "core/jbase/timer/hi_res_timer.h"

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/location.h"
#include "base/platform_thread.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/waitable_event.h"

namespace base {
namespace {

// Counts ticks and notes whether any arrived off the expected thread.
class CountingObserver : public HiResTimer::Observer {
 public:
  explicit CountingObserver(scoped_refptr<SingleThreadTaskRunner> home)
      : home_(std::move(home)) {}
  void OnHiResTimer() override {
    if (!home_->BelongsToCurrentThread())
      wrong_thread_ = true;
    ++ticks_;
  }
  int ticks() const { return ticks_; }
  bool wrong_thread() const { return wrong_thread_; }

 private:
  const scoped_refptr<SingleThreadTaskRunner> home_;
  std::atomic<int> ticks_{0};
  std::atomic<bool> wrong_thread_{false};
};

// Runs `task` on `thread` and waits for it.
void RunOn(Thread* thread, OnceClosure task) {
  WaitableEvent done;
  thread->task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](OnceClosure task, WaitableEvent* done) {
                       std::move(task).Run();
                       done->Signal();
                     },
                     std::move(task), Unretained(&done)));
  done.Wait();
}

void AddOn(Thread* thread, HiResTimer* timer, HiResTimer::Observer* observer) {
  RunOn(thread, BindOnce(&HiResTimer::AddObserver, Unretained(timer),
                         Unretained(observer)));
}

// Waits (generously) until `observer` has at least `ticks` ticks.
bool WaitForTicks(const CountingObserver& observer, int ticks) {
  const TimeTicks deadline = TimeTicks::Now() + TimeDelta::FromSeconds(30);
  while (observer.ticks() < ticks) {
    if (TimeTicks::Now() > deadline)
      return false;
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  }
  return true;
}

TEST(HiResTimerTest, InstanceIsPublishedWhileAlive) {
  EXPECT_EQ(nullptr, HiResTimer::GetInstance());
  {
    HiResTimer timer;
    EXPECT_EQ(&timer, HiResTimer::GetInstance());
  }
  EXPECT_EQ(nullptr, HiResTimer::GetInstance());
}

TEST(HiResTimerTest, ObserversTickOnTheirOwnThreads) {
  Thread first("HiResObserverA");
  Thread second("HiResObserverB");
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  CountingObserver a(first.task_runner());
  CountingObserver b(second.task_runner());
  HiResTimer timer;
  AddOn(&first, &timer, &a);
  AddOn(&second, &timer, &b);
  EXPECT_TRUE(WaitForTicks(a, 20));
  EXPECT_TRUE(WaitForTicks(b, 20));
  timer.RemoveObserver(&a);
  timer.RemoveObserver(&b);
  first.Stop();
  second.Stop();
  EXPECT_FALSE(a.wrong_thread());
  EXPECT_FALSE(b.wrong_thread());
}

TEST(HiResTimerTest, RemovedObserverGetsNoQueuedTicks) {
  Thread thread("HiResObserver");
  ASSERT_TRUE(thread.Start());
  CountingObserver observer(thread.task_runner());
  HiResTimer timer;
  AddOn(&thread, &timer, &observer);
  ASSERT_TRUE(WaitForTicks(observer, 3));

  // Hold the observer's thread while ticks queue up for it, remove the
  // observer, then let the queued ticks run: none reaches it.
  WaitableEvent release;
  WaitableEvent held;
  thread.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](WaitableEvent* held, WaitableEvent* release) {
                       held->Signal();
                       release->Wait();
                     },
                     Unretained(&held), Unretained(&release)));
  held.Wait();
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
  timer.RemoveObserver(&observer);
  const int ticks = observer.ticks();
  release.Signal();
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
  thread.Stop();
  EXPECT_EQ(ticks, observer.ticks());
}

TEST(HiResTimerTest, ObserverAddedTwiceTicksOncePerTick) {
  Thread thread("HiResObserver");
  ASSERT_TRUE(thread.Start());
  CountingObserver twice(thread.task_runner());
  CountingObserver once(thread.task_runner());
  auto timer = std::make_unique<HiResTimer>();
  // The ticks come from the timer's own thread, so one may fall between
  // the adds: `once` goes first and can only be ahead. Had the second add
  // of `twice` counted, `twice` would tick two times per tick and pass it.
  RunOn(&thread,
        BindOnce(
            [](HiResTimer* timer, HiResTimer::Observer* twice,
               HiResTimer::Observer* once) {
              timer->AddObserver(once);
              timer->AddObserver(twice);
              timer->AddObserver(twice);
            },
            Unretained(timer.get()), Unretained(&twice), Unretained(&once)));
  ASSERT_TRUE(WaitForTicks(twice, 10));
  // Destroying the timer stops new ticks; those already posted still run
  // (the thread's Stop runs them), for both observers alike.
  timer.reset();
  thread.Stop();
  EXPECT_LE(twice.ticks(), once.ticks());
  EXPECT_GE(twice.ticks(), 10);
  const int after_stop = once.ticks();
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
  EXPECT_EQ(after_stop, once.ticks());
}

TEST(HiResTimerTest, ThreadWithoutTaskLoopCannotObserve) {
  HiResTimer timer;
  Thread home("HiResObserver");
  ASSERT_TRUE(home.Start());
  CountingObserver observer(home.task_runner());
  std::thread plain([&timer, &observer] { timer.AddObserver(&observer); });
  plain.join();
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
  home.Stop();
  EXPECT_EQ(0, observer.ticks());
}

}  // namespace
}  // namespace base
