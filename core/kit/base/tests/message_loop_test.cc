/*
 * Tests MessageLoop and RunLoop on the thread that builds them: tasks go in through a task runner,
 * a RunLoop drives the loop, and the tasks record what ran in locals of the test. Cases cover
 * order, delays, quitting, nesting, weak pointers and what happens to queued tasks when the loop
 * is destroyed. In the UI case a pump driven by hand takes the place of the host's event loop.
 * Tasks often hold raw pointers to the test's locals, so they must not run after the test body
 * returns.
 */
#include "base/message_loop.h"

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_pump_default.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The vector is not owned: it has to outlive the run that executes the task. Just the loop's
// thread appends, so no lock is needed, even when other threads post.
void Append(std::vector<int>* order, int value) {
  order->push_back(value);
}

class MessageLoopTest : public testing::Test {
 protected:
  // Being built on the test's thread makes this the loop that current() and ThreadTaskRunnerHandle
  // find there.
  MessageLoop loop_;
};

TEST_F(MessageLoopTest, CurrentAndHandlesAreSet) {
  EXPECT_EQ(&loop_, MessageLoop::current());
  EXPECT_EQ(MessageLoop::TYPE_DEFAULT, loop_.type());
  ASSERT_TRUE(ThreadTaskRunnerHandle::IsSet());
  EXPECT_EQ(loop_.task_runner(), ThreadTaskRunnerHandle::Get());
  EXPECT_TRUE(loop_.task_runner()->RunsTasksInCurrentSequence());
  bool other_thread_answer = true;
  std::thread([&] {
    other_thread_answer = loop_.task_runner()->RunsTasksInCurrentSequence();
    EXPECT_EQ(nullptr, MessageLoop::current());
    EXPECT_FALSE(ThreadTaskRunnerHandle::IsSet());
  }).join();
  EXPECT_FALSE(other_thread_answer);
}

TEST_F(MessageLoopTest, TasksRunInPostingOrder) {
  std::vector<int> order;
  for (int i = 0; i < 100; ++i)
    loop_.task_runner()->PostTask(FROM_HERE, BindOnce(&Append, &order, i));
  RunLoop().RunUntilIdle();
  ASSERT_EQ(100u, order.size());
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(i, order[i]);
}

TEST_F(MessageLoopTest, TasksFromSeveralThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<int> order;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // The value carries both poster and position: thread 2's post with i = 6 is 2 * 500 + 6 =
        // 1006, and 1006 / 500 gives back thread 2.
        loop_.task_runner()->PostTask(
            FROM_HERE, BindOnce(&Append, &order, t * kPerThread + i));
      }
    });
  }
  // Joining first puts all 2000 tasks in the queue; otherwise RunUntilIdle could find the queue
  // empty and return while threads still post.
  for (auto& p : posters)
    p.join();
  RunLoop().RunUntilIdle();
  ASSERT_EQ(static_cast<size_t>(kThreads * kPerThread), order.size());
  // Starting at -1 lets thread 0's first value, 0, count as an increase.
  std::vector<int> last(kThreads, -1);
  for (int value : order) {
    const int t = value / kPerThread;
    EXPECT_GT(value, last[t]);
    last[t] = value;
  }
}

TEST_F(MessageLoopTest, DelayedTasksNeverEarlyAndInTimeOrder) {
  struct Run {
    int id;
    TimeTicks at;
  };
  std::vector<Run> runs;
  // Read before the posts, so a task that runs on time or late is at least its delay after start.
  const TimeTicks start = TimeTicks::Now();
  // The index is the id: id 4 has no delay, ids 1 and 3 share 10 ms, then come id 2 at 20 ms and
  // id 0 at 30 ms.
  const int delays_ms[] = {30, 10, 20, 10, 0};
  for (int i = 0; i < 5; ++i) {
    loop_.task_runner()->PostDelayedTask(
        FROM_HERE,
        BindOnce(
            [](std::vector<Run>* runs, int id) {
              runs->push_back({id, TimeTicks::Now()});
            },
            &runs, i),
        TimeDelta::FromMilliseconds(delays_ms[i]));
  }
  // RunUntilIdle would return without waiting for the delays, so a quit at 40 ms, after the
  // longest delay of 30 ms, ends this run.
  RunLoop run_loop;
  loop_.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                       TimeDelta::FromMilliseconds(40));
  run_loop.Run();
  ASSERT_EQ(5u, runs.size());
  // Immediate first, then by due time; equal delays in posting order.
  const int expected[] = {4, 1, 3, 2, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(expected[i], runs[i].id);
    EXPECT_GE(runs[i].at - start,
              TimeDelta::FromMilliseconds(delays_ms[runs[i].id]));
  }
}

TEST_F(MessageLoopTest, RunUntilIdleLeavesFutureTasks) {
  bool ran_later = false;
  int ran_now = 0;
  loop_.task_runner()->PostDelayedTask(
      FROM_HERE, BindOnce([](bool* ran) { *ran = true; }, &ran_later),
      TimeDelta::FromSeconds(100));
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](int* count) {
                       ++*count;
                       // Posted while running: still before idle.
                       ThreadTaskRunnerHandle::Get()->PostTask(
                           FROM_HERE, BindOnce([](int* c) { ++*c; }, count));
                     },
                     &ran_now));
  RunLoop().RunUntilIdle();
  // One count comes from the posted task and one from the task it posted in turn.
  EXPECT_EQ(2, ran_now);
  EXPECT_FALSE(ran_later);
}

TEST_F(MessageLoopTest, QuitStopsAfterTheCurrentTask) {
  RunLoop run_loop;
  std::vector<int> order;
  loop_.task_runner()->PostTask(FROM_HERE, BindOnce(&Append, &order, 1));
  loop_.task_runner()->PostTask(FROM_HERE, run_loop.QuitClosure());
  loop_.task_runner()->PostTask(FROM_HERE, BindOnce(&Append, &order, 2));
  run_loop.Run();
  // The quit stood between the two appends, so 2 is still queued and the next RunLoop picks it up.
  EXPECT_EQ(std::vector<int>{1}, order);
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST_F(MessageLoopTest, QuitBeforeRunReturnsAtOnce) {
  bool ran = false;
  loop_.task_runner()->PostTask(FROM_HERE,
                                BindOnce([](bool* r) { *r = true; }, &ran));
  RunLoop run_loop;
  // The quit is remembered, so Run returns without taking the queued task.
  run_loop.Quit();
  run_loop.Run();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(run_loop.running());
}

TEST_F(MessageLoopTest, QuitClosureFromAnotherThread) {
  RunLoop run_loop;
  std::thread quitter([closure = run_loop.QuitClosure()] {
    // The pause gives Run time to go to sleep, so that the quit has to wake it from another
    // thread.
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
    closure.Run();
  });
  run_loop.Run();  // Returns only because of the other thread.
  quitter.join();
  // Running the closure after the loop is gone does nothing.
  RepeatingClosure late;
  {
    RunLoop gone;
    late = gone.QuitClosure();
  }
  late.Run();
  std::thread([late] { late.Run(); }).join();
  // Neither late quit reaches a loop that runs afterwards: this one runs the
  // task posted before its own quit.
  RunLoop next;
  bool ran = false;
  ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, BindOnce([](bool* flag) { *flag = true; }, &ran));
  ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, next.QuitClosure());
  next.Run();
  EXPECT_TRUE(ran);
}

TEST_F(MessageLoopTest, NestedRunLoopRunsTasksAndQuitsInnermost) {
  std::vector<int> order;
  RunLoop outer;
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](std::vector<int>* order, RunLoop* outer) {
                       EXPECT_FALSE(RunLoop::IsNestedOnCurrentThread());
                       RunLoop inner;
                       ThreadTaskRunnerHandle::Get()->PostTask(
                           FROM_HERE, BindOnce(&Append, order, 2));
                       ThreadTaskRunnerHandle::Get()->PostTask(
                           FROM_HERE, inner.QuitClosure());
                       // Both posts are still waiting at this point, so 1 comes first; the inner
                       // run then appends 2 and quits, and 3 follows.
                       order->push_back(1);
                       inner.Run();
                       EXPECT_FALSE(RunLoop::IsNestedOnCurrentThread());
                       order->push_back(3);
                       outer->Quit();
                     },
                     &order, &outer));
  outer.Run();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
}

TEST_F(MessageLoopTest, OuterQuitWhileNestedEndsOuterAfterInner) {
  RunLoop outer;
  bool after_outer_quit = false;
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](RunLoop* outer, bool* flag) {
                       RunLoop inner;
                       ThreadTaskRunnerHandle::Get()->PostTask(
                           FROM_HERE, BindOnce(
                                          [](RunLoop* outer, RunLoop* inner) {
                                            // The outer run is not innermost, so its quit takes
                                            // effect after the inner run has returned.
                                            outer->Quit();
                                            inner->Quit();
                                          },
                                          outer, &inner));
                       inner.Run();
                       // Outer is quit: this task runs only if the loop
                       // keeps going, which it must not.
                       ThreadTaskRunnerHandle::Get()->PostTask(
                           FROM_HERE,
                           BindOnce([](bool* f) { *f = true; }, flag));
                     },
                     &outer, &after_outer_quit));
  outer.Run();
  EXPECT_FALSE(after_outer_quit);
}

TEST_F(MessageLoopTest, NonNestableTasksWaitForTheOuterLevel) {
  std::vector<int> order;
  RunLoop outer;
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](std::vector<int>* order) {
                       auto runner = ThreadTaskRunnerHandle::Get();
                       // Posted first yet appended last: the nested run passes it over and leaves
                       // it for the outer level.
                       runner->PostNonNestableTask(FROM_HERE,
                                                   BindOnce(&Append, order, 3));
                       runner->PostTask(FROM_HERE, BindOnce(&Append, order, 1));
                       RunLoop().RunUntilIdle();
                       order->push_back(2);
                     },
                     &order));
  // This closure already runs inside the nested run, ahead of the two appends. A plain quit would
  // end the outer run as soon as its first task returned, before the deferred task ran; quitting
  // when idle leaves room for it.
  loop_.task_runner()->PostTask(FROM_HERE, outer.QuitWhenIdleClosure());
  outer.Run();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
}

TEST_F(MessageLoopTest, NestableTasksCanBeForbidden) {
  int ran = 0;
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](MessageLoop* loop, int* ran) {
                       ThreadTaskRunnerHandle::Get()->PostTask(
                           FROM_HERE, BindOnce([](int* r) { ++*r; }, ran));
                       // With nesting forbidden, the nested run returns and leaves the task
                       // queued.
                       loop->SetNestableTasksAllowed(false);
                       RunLoop().RunUntilIdle();
                       EXPECT_EQ(0, *ran);
                       {
                         // Lifts the ban for this scope, and its destructor puts the ban back,
                         // which the check after the scope confirms.
                         MessageLoop::ScopedNestableTaskAllower allow(loop);
                         RunLoop().RunUntilIdle();
                       }
                       EXPECT_EQ(1, *ran);
                       EXPECT_FALSE(loop->NestableTasksAllowed());
                       loop->SetNestableTasksAllowed(true);
                     },
                     &loop_, &ran));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, ran);
}

class Receiver {
 public:
  void Hit() { ++hits_; }
  int hits() const { return hits_; }
  WeakPtr<Receiver> GetWeakPtr() { return factory_.GetWeakPtr(); }
  void Invalidate() { factory_.InvalidateWeakPtrs(); }

 private:
  int hits_ = 0;
  // Declared last so that it is destroyed first: weak pointers go dead before the other members
  // do.
  WeakPtrFactory<Receiver> factory_{this};
};

TEST_F(MessageLoopTest, TaskOfDeadWeakPointerIsDropped) {
  Receiver receiver;
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(&Receiver::Hit, receiver.GetWeakPtr()));
  loop_.task_runner()->PostDelayedTask(
      FROM_HERE, BindOnce(&Receiver::Hit, receiver.GetWeakPtr()),
      TimeDelta::FromMilliseconds(1));
  // Kills the pointers handed out so far, both the immediate and the delayed task's. The next
  // GetWeakPtr gives a live one, so of three posts one hits.
  receiver.Invalidate();
  loop_.task_runner()->PostTask(
      FROM_HERE, BindOnce(&Receiver::Hit, receiver.GetWeakPtr()));
  RunLoop run_loop;
  // 5 ms is past the 1 ms of the delayed task, so that task has had its turn and been dropped.
  loop_.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                       TimeDelta::FromMilliseconds(5));
  run_loop.Run();
  EXPECT_EQ(1, receiver.hits());
}

// Logs the loop's callbacks in one list so that their order can be checked. The loop is given its
// address, so it must be declared before the loop and outlive it.
class LoopObserverRecorder : public MessageLoop::DestructionObserver,
                             public MessageLoop::TaskObserver {
 public:
  void WillDestroyCurrentMessageLoop() override {
    events.push_back("destroy");
    // Still allowed, but never run.
    posted_in_destroy = MessageLoop::current()->task_runner()->PostTask(
        FROM_HERE, BindOnce([] { ADD_FAILURE() << "ran after destruction"; }));
  }
  void WillProcessTask(const PendingTask& task) override {
    events.push_back(std::string("will:") + task.posted_from.function_name());
  }
  void DidProcessTask(const PendingTask&) override { events.push_back("did"); }

  std::vector<std::string> events;
  bool posted_in_destroy = false;
};

TEST(MessageLoopLifetimeTest, ObserversAndPostsAfterDestruction) {
  LoopObserverRecorder recorder;
  scoped_refptr<SingleThreadTaskRunner> runner;
  bool destroyed_unrun = false;
  {
    MessageLoop loop;
    runner = loop.task_runner();
    loop.AddDestructionObserver(&recorder);
    loop.AddTaskObserver(&recorder);
    runner->PostTask(FROM_HERE, BindOnce([] {}));
    RunLoop().RunUntilIdle();
    loop.RemoveTaskObserver(&recorder);
    // Queued but never run: destroyed with the loop.
    struct Flag {
      explicit Flag(bool* f) : f(f) {}
      // The queued closure owns the Flag, so this destructor shows that the task was destroyed
      // without having run.
      ~Flag() { *f = true; }
      bool* f;
    };
    runner->PostDelayedTask(
        FROM_HERE,
        BindOnce([](std::unique_ptr<Flag>) { ADD_FAILURE(); },
                 std::make_unique<Flag>(&destroyed_unrun)),
        TimeDelta::FromSeconds(100));
    RunLoop().RunUntilIdle();
  }
  // The empty task gives two events and the destruction one. The 100 s task gives none: it never
  // runs, and the task observer was removed before it was posted.
  ASSERT_EQ(3u, recorder.events.size());
  // FROM_HERE records the enclosing function, and gtest puts a test's code in a method named
  // TestBody.
  EXPECT_EQ("will:TestBody", recorder.events[0]);
  EXPECT_EQ("did", recorder.events[1]);
  EXPECT_EQ("destroy", recorder.events[2]);
  EXPECT_TRUE(recorder.posted_in_destroy);
  EXPECT_TRUE(destroyed_unrun);
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] {})));
  EXPECT_FALSE(runner->RunsTasksInCurrentSequence());
  EXPECT_EQ(nullptr, MessageLoop::current());
  EXPECT_FALSE(ThreadTaskRunnerHandle::IsSet());
}

// A pump that records calls, standing in for a host-driven UI pump.
class HostDrivenPump : public MessagePump {
 public:
  explicit HostDrivenPump(int* created) { ++*created; }
  void Run(Delegate*) override { ++runs; }
  void Quit() override {
    // Ends the run that Attach opened: AfterRun pairs with its BeforeRun, and clearing the
    // delegate turns later HandleWork calls into no-ops.
    if (run_loop_) {
      run_loop_->AfterRun();
      run_loop_.reset();
    }
    delegate_ = nullptr;
  }
  void ScheduleWork() override { ++schedule_work; }
  void ScheduleDelayedWork(const TimeTicks& time) override {
    delayed_time = time;
  }
  bool Attach(Delegate* delegate) override {
    delegate_ = delegate;
    // The host owns the real loop, so BeforeRun is called without a Run. That alone makes the
    // thread count as having a running loop until Quit calls AfterRun.
    run_loop_ = std::make_unique<RunLoop>();
    return run_loop_->BeforeRun();
  }
  // What a host event handler does for a wake-up.
  void HandleWork() {
    if (!delegate_)
      return;
    for (;;) {
      bool did = delegate_->DoWork();
      TimeTicks next;
      // The |= does not short-circuit, so delayed work gets its turn in each pass, even after
      // DoWork did something. Idle work is tried just when both had nothing.
      did |= delegate_->DoDelayedWork(&next);
      if (!did && !delegate_->DoIdleWork())
        return;
    }
  }

  int runs = 0;
  int schedule_work = 0;
  TimeTicks delayed_time;

 private:
  Delegate* delegate_ = nullptr;
  std::unique_ptr<RunLoop> run_loop_;
};

int g_pumps_created = 0;
// Not owned: the loop owns the pump, so this is valid just while that loop lives.
HostDrivenPump* g_last_pump = nullptr;

std::unique_ptr<MessagePump> CreateHostDrivenPump() {
  auto pump = std::make_unique<HostDrivenPump>(&g_pumps_created);
  g_last_pump = pump.get();
  return pump;
}

TEST(MessageLoopForUITest, FactoryInstallAttachAndClear) {
  g_pumps_created = 0;
  ASSERT_TRUE(MessageLoop::InitMessagePumpForUIFactory(&CreateHostDrivenPump));
  // Only one factory at a time.
  EXPECT_FALSE(MessageLoop::InitMessagePumpForUIFactory(&CreateHostDrivenPump));
  {
    MessageLoopForUI loop;
    // The loop already has its pump; clearing affects later loops.
    MessageLoop::ClearMessagePumpForUIFactory();
    EXPECT_EQ(1, g_pumps_created);
    EXPECT_EQ(&loop, MessageLoopForUI::current());
    EXPECT_TRUE(MessageLoopForUI::IsCurrent());
    HostDrivenPump* pump = g_last_pump;
    EXPECT_FALSE(RunLoop::IsRunningOnCurrentThread());
    ASSERT_TRUE(loop.Attach());
    EXPECT_TRUE(RunLoop::IsRunningOnCurrentThread());

    // Every post asks the pump for a wake-up (the pump collapses them), so
    // one that failed, e.g. before the host loop existed, is asked again.
    std::vector<int> order;
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t) {
      posters.emplace_back([&loop, &order, t] {
        loop.task_runner()->PostTask(FROM_HERE, BindOnce(&Append, &order, t));
      });
    }
    for (auto& p : posters)
      p.join();
    EXPECT_EQ(3, pump->schedule_work);
    pump->HandleWork();
    // The three threads post in no fixed order, so the count is checked and not the sequence.
    EXPECT_EQ(3u, order.size());

    // A delayed task tells the pump its due time.
    const TimeTicks before = TimeTicks::Now();
    loop.task_runner()->PostDelayedTask(FROM_HERE, BindOnce([] {}),
                                        TimeDelta::FromMilliseconds(50));
    pump->HandleWork();
    EXPECT_GE(pump->delayed_time - before, TimeDelta::FromMilliseconds(50));

    // A kit-level run reaches the pump's Run, which does nothing here.
    bool ran = false;
    loop.task_runner()->PostTask(FROM_HERE,
                                 BindOnce([](bool* r) { *r = true; }, &ran));
    RunLoop().RunUntilIdle();
    EXPECT_EQ(1, pump->runs);
    EXPECT_FALSE(ran);
    pump->HandleWork();
    EXPECT_TRUE(ran);
    // Quitting the attached run leaves the thread without a running loop.
    RunLoop::QuitCurrentDeprecated();
    EXPECT_FALSE(RunLoop::IsRunningOnCurrentThread());
  }
  // Without a factory a UI loop gets the default pump and runs itself.
  MessageLoopForUI plain;
  EXPECT_FALSE(plain.Attach());
  bool ran = false;
  plain.task_runner()->PostTask(FROM_HERE,
                                BindOnce([](bool* r) { *r = true; }, &ran));
  RunLoop().RunUntilIdle();
  EXPECT_TRUE(ran);
  // Still 1: the factory was cleared before this loop was built, so no second HostDrivenPump came
  // to be.
  EXPECT_EQ(1, g_pumps_created);
}

TEST(MessageLoopTypeTest, TypedCurrentNeedsTheTypedClass) {
  {
    MessageLoop plain(MessageLoop::TYPE_IO);
    // The loop has type IO but is a plain MessageLoop object, so the typed lookup must not hand it
    // out as a MessageLoopForIO.
    EXPECT_EQ(nullptr, MessageLoopForIO::current());
  }
  for (MessageLoop::Type type : {MessageLoop::TYPE_DEFAULT,
                                 MessageLoop::TYPE_UI, MessageLoop::TYPE_IO}) {
    std::unique_ptr<MessageLoop> loop = MessageLoop::CreateForType(type);
    EXPECT_EQ(type, loop->type());
    EXPECT_EQ(type == MessageLoop::TYPE_IO, MessageLoopForIO::IsCurrent());
    EXPECT_EQ(type == MessageLoop::TYPE_UI, MessageLoopForUI::IsCurrent());
  }
}

TEST(MessageLoopCustomPumpTest, RunsOverAGivenPump) {
  MessageLoop loop(std::make_unique<MessagePumpDefault>());
  EXPECT_EQ(MessageLoop::TYPE_CUSTOM, loop.type());
  bool ran = false;
  loop.task_runner()->PostTask(FROM_HERE,
                               BindOnce([](bool* r) { *r = true; }, &ran));
  RunLoop().RunUntilIdle();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace base
