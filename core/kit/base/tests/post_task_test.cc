/*
 * Posts work to the shared task pool, and to runners created from it, and checks where, when and
 * in what order it runs. Tasks report through pointers to the test's own locals, so a test that
 * posts has to wait for them, by a flush, a WaitableEvent or a RunLoop, before it reads the
 * results or returns. The traits test is the exception: it posts nothing and is decided at compile
 * time.
 */
#include "base/post_task.h"

#include <atomic>
#include <set>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/sequenced_task_runner_handle.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(PostTaskTest, TasksWithTraitsRunOnWorkers) {
  constexpr int kTasks = 64;
  Lock lock;
  std::set<PlatformThreadId> threads;
  std::atomic<int> ran{0};
  const TaskTraits traits_list[] = {
      {},
      {MayBlock()},
      {MayBlock(), TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN},
      {TaskPriority::BACKGROUND},
      {TaskPriority::USER_BLOCKING, WithBaseSyncPrimitives()},
  };
  // The index cycles through the five trait sets, so the first four are used 13 times each and the
  // last one 12 times.
  for (int i = 0; i < kTasks; ++i) {
    EXPECT_TRUE(PostTaskWithTraits(
        FROM_HERE, traits_list[i % 5],
        BindOnce(
            [](Lock* lock, std::set<PlatformThreadId>* threads,
               std::atomic<int>* ran) {
              // A task posted straight to the pool belongs to no single thread, so there is no
              // thread task runner to find.
              EXPECT_FALSE(ThreadTaskRunnerHandle::IsSet());
              // Workers run these tasks in parallel and std::set has no locking of its own; the
              // counter is atomic, so it can be read later without the lock.
              AutoLock auto_lock(*lock);
              threads->insert(PlatformThread::CurrentId());
              ++*ran;
            },
            &lock, &threads, &ran)));
  }
  // Must come before the checks: the tasks hold pointers to `lock`, `threads` and `ran` on this
  // stack.
  TaskScheduler::GetInstance()->FlushForTesting();
  EXPECT_EQ(kTasks, ran.load());
  AutoLock auto_lock(lock);
  // The test thread must not have run any task itself, not even while it waited in the flush.
  EXPECT_EQ(0u, threads.count(PlatformThread::CurrentId()));
  EXPECT_GE(TaskScheduler::GetInstance()->GetMaxConcurrentTasks(), 4);
}

TEST(PostTaskTest, TraitsKeepWhatWasGiven) {
  constexpr TaskTraits traits = {MayBlock(), TaskPriority::BACKGROUND,
                                 TaskShutdownBehavior::BLOCK_SHUTDOWN};
  // These are compile-time checks, so a constructor or getter that stops being constexpr breaks
  // the build.
  static_assert(traits.may_block());
  static_assert(traits.priority() == TaskPriority::BACKGROUND);
  static_assert(traits.priority_set_explicitly());
  static_assert(traits.shutdown_behavior() ==
                TaskShutdownBehavior::BLOCK_SHUTDOWN);
  constexpr TaskTraits defaults;
  static_assert(!defaults.may_block());
  static_assert(defaults.priority() == TaskPriority::USER_VISIBLE);
  static_assert(!defaults.with_base_sync_primitives());
}

TEST(PostTaskTest, DelayedTaskNeverEarly) {
  WaitableEvent done;
  TimeTicks ran_at;
  const TimeTicks start = TimeTicks::Now();
  PostDelayedTaskWithTraits(FROM_HERE, {},
                            BindOnce(
                                [](TimeTicks* at, WaitableEvent* done) {
                                  *at = TimeTicks::Now();
                                  // Signalled after the time is stored, so the waiting thread sees
                                  // the finished value of `ran_at`.
                                  done->Signal();
                                },
                                &ran_at, &done),
                            TimeDelta::FromMilliseconds(30));
  done.Wait();
  // Only the lower bound is checked, since a busy machine may run the task later. `start` is taken
  // before posting, so the measured span covers the whole delay.
  EXPECT_GE(ran_at - start, TimeDelta::FromMilliseconds(30));
}

TEST(PostTaskTest, SequencedRunnerRunsOneAtATimeInOrder) {
  scoped_refptr<SequencedTaskRunner> sequence =
      CreateSequencedTaskRunnerWithTraits({MayBlock()});
  std::vector<int> order;  // Guarded by the sequence itself.
  std::atomic<int> in_flight{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i) {
    // Unretained() adds no reference; the local `sequence` keeps the runner alive until the flush
    // below has returned.
    sequence->PostTask(
        FROM_HERE,
        BindOnce(
            [](SequencedTaskRunner* sequence, std::vector<int>* order,
               std::atomic<int>* in_flight, std::atomic<bool>* overlapped,
               int i) {
              // fetch_add() returns the old value: 0 if this task is alone, 1 or more if another
              // one has not yet reached its fetch_sub().
              if (in_flight->fetch_add(1) != 0)
                *overlapped = true;
              EXPECT_TRUE(sequence->RunsTasksInCurrentSequence());
              EXPECT_EQ(sequence, SequencedTaskRunnerHandle::Get().get());
              order->push_back(i);
              in_flight->fetch_sub(1);
            },
            Unretained(sequence.get()), &order, &in_flight, &overlapped, i));
  }
  TaskScheduler::GetInstance()->FlushForTesting();
  EXPECT_FALSE(overlapped.load());
  ASSERT_EQ(200u, order.size());
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(i, order[i]);
  // The test thread is outside the sequence even though it created the runner.
  EXPECT_FALSE(sequence->RunsTasksInCurrentSequence());
}

TEST(PostTaskTest, SingleThreadRunnerUsesOneThread) {
  scoped_refptr<SingleThreadTaskRunner> runner =
      CreateSingleThreadTaskRunnerWithTraits(
          {}, SingleThreadTaskRunnerThreadMode::DEDICATED);
  std::set<PlatformThreadId> threads;
  WaitableEvent done;
  for (int i = 0; i < 10; ++i) {
    runner->PostTask(FROM_HERE,
                     BindOnce(
                         [](std::set<PlatformThreadId>* threads) {
                           threads->insert(PlatformThread::CurrentId());
                           // Unlike a plain pool task, a task here is tied to one thread and can
                           // find that thread's runner.
                           EXPECT_TRUE(ThreadTaskRunnerHandle::IsSet());
                         },
                         &threads));
  }
  // Posted last to a runner that keeps order, so once it signals, the ten inserts are done and
  // `threads` can be read without a lock.
  runner->PostTask(FROM_HERE,
                   BindOnce(&WaitableEvent::Signal, Unretained(&done)));
  done.Wait();
  EXPECT_EQ(1u, threads.size());
  // Without DEDICATED both calls give the same runner, even with different traits, so callers may
  // share a thread.
  EXPECT_EQ(CreateSingleThreadTaskRunnerWithTraits({}),
            CreateSingleThreadTaskRunnerWithTraits({MayBlock()}));
}

TEST(PostTaskTest, ReplyComesBackToThePostingThread) {
  // The loop has to exist before posting, because the reply returns to this thread through it.
  MessageLoop loop;
  RunLoop run_loop;
  PlatformThreadId task_thread = kInvalidThreadId;
  PlatformThreadId reply_thread = kInvalidThreadId;
  EXPECT_TRUE(PostTaskWithTraitsAndReply(
      FROM_HERE, {MayBlock()},
      BindOnce([](PlatformThreadId* t) { *t = PlatformThread::CurrentId(); },
               &task_thread),
      BindOnce(
          [](PlatformThreadId* t, RepeatingClosure quit) {
            *t = PlatformThread::CurrentId();
            // Ends the Run() below; without it the test would wait forever.
            quit.Run();
          },
          &reply_thread, run_loop.QuitClosure())));
  run_loop.Run();
  // Both ids start as kInvalidThreadId, so this shows that the task did run.
  EXPECT_NE(kInvalidThreadId, task_thread);
  EXPECT_NE(PlatformThread::CurrentId(), task_thread);
  EXPECT_EQ(PlatformThread::CurrentId(), reply_thread);
}

TEST(PostTaskTest, ParallelRunnerKnowsItsTasks) {
  scoped_refptr<TaskRunner> runner = CreateTaskRunnerWithTraits({});
  std::atomic<bool> inside{false};
  WaitableEvent done;
  runner->PostTask(FROM_HERE,
                   BindOnce(
                       [](TaskRunner* runner, std::atomic<bool>* inside,
                          WaitableEvent* done) {
                         *inside = runner->RunsTasksInCurrentSequence();
                         done->Signal();
                       },
                       Unretained(runner.get()), &inside, &done));
  done.Wait();
  EXPECT_TRUE(inside.load());
  EXPECT_FALSE(runner->RunsTasksInCurrentSequence());
}

}  // namespace
}  // namespace base
