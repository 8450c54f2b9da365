/*
 * Tests one-shot, repeating and retained timers in two settings. The fixture pairs a hand-driven
 * tick clock with a runner that holds posted tasks, so a test advances the clock, runs the queue
 * and sees exactly what the timer decided from the clock. The last two tests use a real message
 * loop and real time, and check bounds or counts instead. Throughout, a posted task may outlive
 * the schedule it was posted for, and many checks are about what such a task does when it finally
 * runs.
 */
#include "base/timer.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "base/thread_task_runner_handle.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// A runner whose tasks run only when the test says so, ignoring their real
// delay: the timer must then rely on its tick clock alone.
class ManualTaskRunner : public SequencedTaskRunner {
 public:
  bool PostDelayedTask(const Location&,
                       OnceClosure task,
                       TimeDelta delay) override {
    // The delay is recorded for the tests to inspect but has no effect on when the task runs.
    // Returning true reports the task as accepted.
    tasks_.push_back({std::move(task), delay});
    return true;
  }
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override {
    // Nothing here runs a nested loop on this runner, so the two kinds of post can be treated
    // alike.
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  bool RunsTasksInCurrentSequence() const override { return true; }

  // Runs what is queued now (not what those tasks post).
  void RunPending() {
    // The queue is moved out first because a timer task may post again while it runs. That push
    // goes to tasks_ and can't invalidate the deque being walked.
    std::deque<Task> tasks = std::move(tasks_);
    // A moved-from deque is valid but its content is unspecified, so it is emptied explicitly
    // before new tasks arrive.
    tasks_.clear();
    for (Task& task : tasks)
      std::move(task.closure).Run();
  }
  size_t pending() const { return tasks_.size(); }
  // Needs at least one queued task, as back() on an empty deque is undefined.
  TimeDelta last_delay() const { return tasks_.back().delay; }

 private:
  // Private because the runner is reference counted: the last scoped_refptr destroys it, and
  // nobody can delete it directly or put it on the stack.
  ~ManualTaskRunner() override = default;
  struct Task {
    OnceClosure closure;
    TimeDelta delay;
  };
  std::deque<Task> tasks_;
};

class TimerClockTest : public testing::Test {
 protected:
  TimerClockTest() : runner_(MakeRefCounted<ManualTaskRunner>()) {}

  SimpleTestTickClock clock_;
  scoped_refptr<ManualTaskRunner> runner_;
  int fired_ = 0;
  // Holds the address of fired_, which lives as long as the fixture. Being a repeating closure, it
  // can be handed to several timers or to several Start calls.
  RepeatingClosure count_ = BindRepeating([](int* n) { ++*n; }, &fired_);
};

TEST_F(TimerClockTest, OneShotNeverFiresEarly) {
  OneShotTimer timer(&clock_);
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(100), count_);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(TimeDelta::FromMilliseconds(100), runner_->last_delay());

  clock_.Advance(TimeDelta::FromMilliseconds(99));
  runner_->RunPending();  // Fired "too early" by the runner: waits again.
  EXPECT_EQ(0, fired_);
  ASSERT_EQ(1u, runner_->pending());
  // The repost covers just the time left: 100 - 99 = 1 ms.
  EXPECT_EQ(TimeDelta::FromMilliseconds(1), runner_->last_delay());

  clock_.Advance(TimeDelta::FromMilliseconds(1));
  runner_->RunPending();
  EXPECT_EQ(1, fired_);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(0u, runner_->pending());
}

// Reset moves the due time later but leaves the queued task in place. When that task runs at 100
// ms the timer finds 60 ms still to go and posts for the rest, so frequent resets don't fill the
// runner's queue.
TEST_F(TimerClockTest, ResetPostponesWithoutAnotherTask) {
  OneShotTimer timer(&clock_);
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(100), count_);
  clock_.Advance(TimeDelta::FromMilliseconds(60));
  timer.Reset();  // Now due at 160.
  EXPECT_EQ(1u, runner_->pending());
  clock_.Advance(TimeDelta::FromMilliseconds(40));
  runner_->RunPending();
  EXPECT_EQ(0, fired_);
  EXPECT_EQ(TimeDelta::FromMilliseconds(60), runner_->last_delay());
  clock_.Advance(TimeDelta::FromMilliseconds(60));
  runner_->RunPending();
  EXPECT_EQ(1, fired_);
}

TEST_F(TimerClockTest, RepeatingFiresEveryDelayUntilStopped) {
  RepeatingTimer timer(&clock_);
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(10), count_);
  for (int i = 1; i <= 3; ++i) {
    clock_.Advance(TimeDelta::FromMilliseconds(10));
    // The timer posts its next task while this one runs. RunPending leaves that for the next
    // round, so each pass fires once.
    runner_->RunPending();
    EXPECT_EQ(i, fired_);
    EXPECT_TRUE(timer.IsRunning());
  }
  // Stopping doesn't take the posted task out of the runner, which has no way to cancel; the timer
  // has to disown it.
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  clock_.Advance(TimeDelta::FromMilliseconds(10));
  runner_->RunPending();  // The abandoned task does nothing.
  EXPECT_EQ(3, fired_);
  // A repeating timer keeps its task: Reset starts it again.
  timer.Reset();
  clock_.Advance(TimeDelta::FromMilliseconds(10));
  runner_->RunPending();
  EXPECT_EQ(4, fired_);
}

TEST_F(TimerClockTest, StartReplacesAndDestructionStops) {
  int other = 0;
  {
    OneShotTimer timer(&clock_);
    timer.SetTaskRunner(runner_);
    timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(10), count_);
    // The second Start replaces both the callback and the due time. At 20 ms the first callback
    // has been due for 10 ms, yet fired_ stays 0.
    timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(20),
                BindRepeating([](int* n) { ++*n; }, &other));
    clock_.Advance(TimeDelta::FromMilliseconds(20));
    runner_->RunPending();
    EXPECT_EQ(0, fired_);
    EXPECT_EQ(1, other);
    // Leaves the timer running as the scope ends. Its task stays in the runner's queue and must
    // not touch the destroyed timer when it runs below.
    timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(10), count_);
  }
  clock_.Advance(TimeDelta::FromMilliseconds(10));
  runner_->RunPending();
  EXPECT_EQ(0, fired_);
}

TEST_F(TimerClockTest, FireNowAndTaskThatDeletesItsTimer) {
  OneShotTimer timer(&clock_);
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta::FromSeconds(10), count_);
  // Runs the callback at once, although the clock hasn't moved and 10 seconds remain, and ends the
  // one-shot.
  timer.FireNow();
  EXPECT_EQ(1, fired_);
  EXPECT_FALSE(timer.IsRunning());

  auto owned = std::make_unique<RepeatingTimer>(&clock_);
  owned->SetTaskRunner(runner_);
  // Points at the owning pointer, not at the timer, so the callback can destroy the timer that is
  // running it.
  std::unique_ptr<RepeatingTimer>* slot = &owned;
  owned->Start(FROM_HERE, TimeDelta::FromMilliseconds(5),
               BindRepeating(
                   [](std::unique_ptr<RepeatingTimer>* slot, int* n) {
                     ++*n;
                     // From here on the timer is gone, so neither the callback nor the timer code
                     // that called it may use its members.
                     slot->reset();
                   },
                   slot, &fired_));
  clock_.Advance(TimeDelta::FromMilliseconds(5));
  runner_->RunPending();
  EXPECT_EQ(2, fired_);
  EXPECT_EQ(nullptr, owned);
  runner_->RunPending();  // The next repeat was posted, then abandoned.
  EXPECT_EQ(2, fired_);
}

// Receiver for a bound member function. The timer gets a raw pointer, so the object has to outlive
// the timer; the test below declares it first, which makes it the later one to be destroyed.
class Ticker {
 public:
  void Tick() { ++ticks; }
  int ticks = 0;
};

// On a real loop and the real clock: generous bounds only.
TEST(TimerLoopTest, FiresOnTheStartingThreadAfterTheDelay) {
  // Declared before the timers so that it is destroyed after them.
  MessageLoop loop;
  Ticker ticker;
  RepeatingTimer repeating;
  repeating.Start(FROM_HERE, TimeDelta::FromMilliseconds(5), &ticker,
                  &Ticker::Tick);
  OneShotTimer one_shot;
  RunLoop run_loop;
  // Read before the timer starts, so the measured span contains the whole delay and can't come out
  // short.
  const TimeTicks start = TimeTicks::Now();
  TimeTicks fired_at;
  one_shot.Start(FROM_HERE, TimeDelta::FromMilliseconds(60),
                 BindRepeating(
                     [](TimeTicks* at, RepeatingClosure quit) {
                       *at = TimeTicks::Now();
                       // Quits after storing the time, because the checks read it as soon as Run()
                       // returns.
                       quit.Run();
                     },
                     &fired_at, run_loop.QuitClosure()));
  run_loop.Run();
  EXPECT_GE(fired_at - start, TimeDelta::FromMilliseconds(60));
  EXPECT_GE(ticker.ticks, 1);
  EXPECT_LE(ticker.ticks, 12);  // Never faster than every 5 ms.
  EXPECT_FALSE(one_shot.IsRunning());
  EXPECT_TRUE(repeating.IsRunning());
}

TEST(TimerLoopTest, RetainedTimerRestartsWithReset) {
  MessageLoop loop;
  int fired = 0;
  // The constructor stores location, delay and callback without starting anything; the first
  // Reset() does that.
  Timer timer(FROM_HERE, TimeDelta::FromMilliseconds(1),
              BindRepeating(
                  [](int* n) {
                    ++*n;
                    // Quits whichever loop is current on the thread, so one stored callback serves
                    // both RunLoop objects below.
                    RunLoop::QuitCurrentWhenIdleDeprecated();
                  },
                  &fired),
              false);
  EXPECT_FALSE(timer.IsRunning());
  timer.Reset();
  RunLoop().Run();
  EXPECT_EQ(1, fired);
  EXPECT_FALSE(timer.IsRunning());
  // The callback is kept after firing, which is what lets the second Reset() run it again.
  EXPECT_FALSE(timer.user_task().is_null());
  timer.Reset();
  RunLoop().Run();
  EXPECT_EQ(2, fired);
}

}  // namespace
}  // namespace base
