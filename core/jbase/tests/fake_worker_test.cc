#include "core/jbase/fake_worker.h"

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/platform_thread.h"
#include "base/simple_test_tick_clock.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "core/jbase/waitable_task_runner_event.h"

namespace base {
namespace {

// Runs posted tasks one at a time on the test's thread, in order of due time
// (then posting order), moving a test clock forward to each task's due time.
class ManualTaskRunner : public SingleThreadTaskRunner {
 public:
  struct Posted {
    std::string function;
    TimeDelta delay;
  };

  explicit ManualTaskRunner(SimpleTestTickClock* clock) : clock_(clock) {}

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override {
    posted_.push_back({from_here.function_name(), delay});
    queue_.push_back(
        {clock_->NowTicks() + delay, next_sequence_++, std::move(task)});
    return true;
  }
  bool PostNonNestableDelayedTask(const Location& from_here,
                                  OnceClosure task,
                                  TimeDelta delay) override {
    return PostDelayedTask(from_here, std::move(task), delay);
  }
  bool RunsTasksInCurrentSequence() const override { return true; }

  // Runs the next task; false when none is queued.
  bool RunNext() {
    if (queue_.empty())
      return false;
    size_t next = 0;
    for (size_t i = 1; i < queue_.size(); ++i) {
      if (queue_[i].due < queue_[next].due ||
          (queue_[i].due == queue_[next].due &&
           queue_[i].sequence < queue_[next].sequence)) {
        next = i;
      }
    }
    Queued task = std::move(queue_[next]);
    queue_.erase(queue_.begin() + next);
    if (task.due > clock_->NowTicks())
      clock_->SetNowTicks(task.due);
    std::move(task.task).Run();
    return true;
  }

  // Runs tasks until none is left or `limit` have run; returns the count.
  int RunAll(int limit = 1000) {
    int ran = 0;
    while (ran < limit && RunNext())
      ++ran;
    return ran;
  }

  size_t queued() const { return queue_.size(); }
  // Drops what is queued, as a loop that ends does.
  void Clear() { queue_.clear(); }
  const std::vector<Posted>& posted() const { return posted_; }

 private:
  struct Queued {
    TimeTicks due;
    int sequence;
    OnceClosure task;
  };

  ~ManualTaskRunner() override = default;

  SimpleTestTickClock* const clock_;
  std::vector<Queued> queue_;
  std::vector<Posted> posted_;
  int next_sequence_ = 0;
};

class FakeWorkerTest : public testing::Test {
 protected:
  FakeWorkerTest() : runner_(MakeRefCounted<ManualTaskRunner>(&clock_)) {}
  // Queued tasks hold the worker's core, which holds the runner.
  ~FakeWorkerTest() override { runner_->Clear(); }

  // Milliseconds since the test's start.
  int64_t NowMs() const {
    return (clock_.NowTicks() - start_).InMilliseconds();
  }

  // A callback that notes the time of each call and, on the call given,
  // takes `busy_ms` of (test clock) time.
  RepeatingClosure Recorder(int busy_call = -1, int64_t busy_ms = 0) {
    return BindRepeating(
        [](FakeWorkerTest* test, int busy_call, int64_t busy_ms) {
          if (static_cast<int>(test->calls_.size()) == busy_call)
            test->clock_.Advance(TimeDelta::FromMilliseconds(busy_ms));
          test->calls_.push_back(test->NowMs());
        },
        Unretained(this), busy_call, busy_ms);
  }

  SimpleTestTickClock clock_;
  const TimeTicks start_ = clock_.NowTicks();
  scoped_refptr<ManualTaskRunner> runner_;
  std::vector<int64_t> calls_;
};

TEST_F(FakeWorkerTest, ReadsOnPeriodGrid) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
  worker.Start(Recorder());
  for (int i = 0; i < 4; ++i)
    runner_->RunNext();
  EXPECT_EQ((std::vector<int64_t>{0, 40, 80, 120}), calls_);
  ASSERT_GE(runner_->posted().size(), 2u);
  EXPECT_EQ("Start", runner_->posted()[0].function);
  EXPECT_EQ("DoRead", runner_->posted()[1].function);
}

TEST_F(FakeWorkerTest, LateReadSkipsMissedGridPoints) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
  // The first callback starts at 0 and takes 130 ms.
  worker.Start(Recorder(/*busy_call=*/0, /*busy_ms=*/130));
  runner_->RunNext();  // the start task runs the first read
  ASSERT_EQ(1u, calls_.size());
  EXPECT_EQ(TimeDelta::FromMilliseconds(30), runner_->posted().back().delay);
  runner_->RunNext();
  runner_->RunNext();
  // 40, 80 and 120 are skipped; the grid continues at 160, 200.
  EXPECT_EQ((std::vector<int64_t>{130, 160, 200}), calls_);
}

TEST_F(FakeWorkerTest, SlowCallbacksKeepTheGrid) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
  worker.Start(Recorder(/*busy_call=*/1, /*busy_ms=*/35));
  for (int i = 0; i < 4; ++i)
    runner_->RunNext();
  // The second read ends at 75; the third still comes at 80.
  EXPECT_EQ((std::vector<int64_t>{0, 75, 80, 120}), calls_);
}

TEST_F(FakeWorkerTest, StopBeforeFirstReadNeverCalls) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
  worker.Start(Recorder());
  worker.Stop();
  const size_t posted = runner_->posted().size();
  worker.Stop();  // nothing to stop: posts nothing
  EXPECT_EQ(posted, runner_->posted().size());
  runner_->RunAll();
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(0u, runner_->queued());
}

TEST_F(FakeWorkerTest, StopCancelsQueuedRead) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
  worker.Start(Recorder());
  runner_->RunNext();
  runner_->RunNext();
  ASSERT_EQ(2u, calls_.size());
  worker.Stop();
  EXPECT_EQ(2, runner_->RunAll());  // the stop task, then the dead read
  EXPECT_EQ(2u, calls_.size());
  EXPECT_EQ(0u, runner_->queued());
}

TEST_F(FakeWorkerTest, StopAndStartFromInsideCallback) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(10), &clock_);
  int calls = 0;
  worker.Start(BindRepeating(
      [](FakeWorker* worker, int* calls) {
        if (++*calls == 3)
          worker->Stop();
      },
      Unretained(&worker), Unretained(&calls)));
  runner_->RunAll();
  EXPECT_EQ(3, calls);
  EXPECT_EQ(0u, runner_->queued());

  // Restarting from inside the callback replaces it.
  int second = 0;
  RepeatingClosure then = BindRepeating([](int* n) { ++*n; }, &second);
  worker.Start(BindRepeating(
      [](FakeWorker* worker, RepeatingClosure then) { worker->Start(then); },
      Unretained(&worker), then));
  for (int i = 0; i < 6; ++i)
    runner_->RunNext();
  EXPECT_EQ(4, second);
  worker.Stop();
  runner_->RunAll();
}

TEST_F(FakeWorkerTest, RestartAfterStopReadsAtOnce) {
  FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
  worker.Start(Recorder());
  runner_->RunNext();
  worker.Stop();
  runner_->RunAll();
  clock_.Advance(TimeDelta::FromMilliseconds(1000));
  const int64_t restart = NowMs();
  worker.Start(Recorder());
  runner_->RunNext();
  runner_->RunNext();
  EXPECT_EQ((std::vector<int64_t>{0, restart, restart + 40}), calls_);
}

TEST_F(FakeWorkerTest, DestroyedWorkerStopsAndQueuedTasksStaySafe) {
  {
    FakeWorker worker(runner_, TimeDelta::FromMilliseconds(40), &clock_);
    worker.Start(Recorder());
    runner_->RunNext();
  }
  // The queued tasks still hold the core; they run without calling back.
  runner_->RunAll();
  EXPECT_EQ(1u, calls_.size());
  EXPECT_EQ(0u, runner_->queued());
}

TEST_F(FakeWorkerTest, ZeroPeriodCountsAsOneMillisecond) {
  FakeWorker worker(runner_, TimeDelta(), &clock_);
  worker.Start(Recorder(/*busy_call=*/0, /*busy_ms=*/5));
  runner_->RunNext();
  runner_->RunNext();
  EXPECT_EQ((std::vector<int64_t>{5, 6}), calls_);
  worker.Stop();
  runner_->RunAll();
}

struct ThreadedReads {
  std::atomic<int> calls{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> wrong_thread{false};
  scoped_refptr<SingleThreadTaskRunner> runner;
};

void SlowRead(ThreadedReads* reads) {
  reads->inside = true;
  if (!reads->runner->BelongsToCurrentThread())
    reads->wrong_thread = true;
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(3));
  ++reads->calls;
  reads->inside = false;
}

// On a real thread: reads run on the runner's thread, and a Stop from
// another thread returns only after a running callback has finished; no
// call follows it.
TEST(FakeWorkerThreadTest, StopFromAnotherThreadWaitsForCallback) {
  Thread thread("FakeWorkerTest");
  ASSERT_TRUE(thread.Start());
  ThreadedReads reads;
  reads.runner = thread.task_runner();
  FakeWorker worker(thread.task_runner(), TimeDelta::FromMilliseconds(1));
  worker.Start(BindRepeating(&SlowRead, Unretained(&reads)));
  while (reads.calls < 5)
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  worker.Stop();
  EXPECT_FALSE(reads.inside);
  const int calls = reads.calls;
  WaitableTaskRunnerEvent(thread.task_runner().get()).Wait();
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
  WaitableTaskRunnerEvent(thread.task_runner().get()).Wait();
  EXPECT_EQ(calls, reads.calls);
  EXPECT_FALSE(reads.wrong_thread);
  thread.Stop();
}

}  // namespace
}  // namespace base
