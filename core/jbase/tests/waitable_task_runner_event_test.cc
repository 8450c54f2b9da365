/*
 * Checks waiting for a task runner to reach a given point in its queue, from outside and from the
 * runner's own thread. Tasks here get raw pointers to locals, so each test stops its thread before
 * those locals go away.
 */
#include "core/jbase/waitable_task_runner_event.h"

#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/waitable_event.h"

namespace base {
namespace {

void Append(std::vector<int>* order, int value) {
  order->push_back(value);
}

// Occupies the runner's thread until the test signals, so that later tasks stay queued.
void Block(WaitableEvent* release) {
  release->Wait();
}

TEST(WaitableTaskRunnerEventTest, WaitMeansEarlierTasksHaveRun) {
  Thread thread("WaitTest");
  ASSERT_TRUE(thread.Start());
  std::vector<int> order;
  for (int i = 0; i < 100; ++i) {
    thread.task_runner()->PostTask(FROM_HERE,
                                   BindOnce(&Append, Unretained(&order), i));
  }
  // Its signal is queued behind the hundred appends, so a finished wait implies that they have run
  // in order.
  WaitableTaskRunnerEvent waiter(thread.task_runner().get());
  EXPECT_TRUE(waiter.Wait());
  // Read on this thread only after the wait: every append has happened.
  ASSERT_EQ(100u, order.size());
  EXPECT_EQ(99, order.back());
  // The same object can wait again after a completed wait.
  EXPECT_TRUE(waiter.TimedWait(TimeDelta::FromSeconds(30)));
  thread.Stop();
}

TEST(WaitableTaskRunnerEventTest, EndedThreadGivesFalseAtOnce) {
  Thread thread("WaitTestEnded");
  ASSERT_TRUE(thread.Start());
  // Holding a reference keeps the runner valid after its thread has ended.
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  thread.Stop();
  WaitableTaskRunnerEvent waiter(runner.get());
  EXPECT_FALSE(waiter.Wait());
  EXPECT_FALSE(waiter.TimedWait(TimeDelta::FromSeconds(30)));
}

TEST(WaitableTaskRunnerEventTest, TimedWaitGivesUpOnBusyRunner) {
  Thread thread("WaitTestBusy");
  ASSERT_TRUE(thread.Start());
  WaitableEvent release;
  thread.task_runner()->PostTask(FROM_HERE,
                                 BindOnce(&Block, Unretained(&release)));
  WaitableTaskRunnerEvent waiter(thread.task_runner().get());
  // Block still occupies the thread, so the signal cannot run within the 20 ms.
  EXPECT_FALSE(waiter.TimedWait(TimeDelta::FromMilliseconds(20)));
  // The abandoned signal task runs after the wait is over; it must only
  // touch its own event (ASan/TSan would see anything else).
  release.Signal();
  EXPECT_TRUE(waiter.Wait());
  thread.Stop();
}

// Packs both answers into one number: 1 for Wait, 2 for TimedWait, 3 for both and 0 when both
// refuse.
void WaitOnOwnThread(TaskRunner* runner, std::atomic<int>* result) {
  WaitableTaskRunnerEvent waiter(runner);
  *result = (waiter.Wait() ? 1 : 0) +
            (waiter.TimedWait(TimeDelta::FromSeconds(30)) ? 2 : 0);
}

TEST(WaitableTaskRunnerEventTest, WaitOnOwnThreadRefusesInsteadOfHanging) {
  Thread thread("WaitTestOwn");
  ASSERT_TRUE(thread.Start());
  // Starts at -1 so that a task that never ran is not mistaken for two refusals.
  std::atomic<int> result{-1};
  thread.task_runner()->PostTask(
      FROM_HERE,
      BindOnce(&WaitOnOwnThread, Unretained(thread.task_runner().get()),
               Unretained(&result)));
  // Stop lets the queued task finish first, so the result is final when it is read.
  thread.Stop();
  EXPECT_EQ(0, result.load());
}

}  // namespace
}  // namespace base
