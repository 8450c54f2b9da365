#include "core/vv/vv_thread_pool.h"

#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

// Modules are opaque pointers; these give distinct identities.
int g_pool_modules[8];
void* PoolModule(int i) {
  return &g_pool_modules[i];
}

// The kernel id of the thread behind a task runner.
base::PlatformThreadId ThreadIdOf(
    const scoped_refptr<base::SingleThreadTaskRunner>& runner) {
  base::PlatformThreadId id = base::kInvalidThreadId;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  runner->PostTask(FROM_HERE, base::BindOnce(
                                  [](base::PlatformThreadId* out,
                                     base::WaitableEvent* event) {
                                    *out = base::PlatformThread::CurrentId();
                                    event->Signal();
                                  },
                                  &id, &done));
  done.Wait();
  return id;
}

TEST(VvThreadPoolTest, AssignsByFirstEmptySlotThenFewestModulesLowestIndex) {
  base::MessageLoop loop;
  // Each step registers (+) or deregisters (-) a module and states the slot
  // it must then sit in (for registrations) and the live thread count.
  const struct Step {
    bool registering;
    int module;
    int expected_slot;
    int expected_threads;
  } kSteps[] = {
      {true, 0, 0, 1},    // first empty slot
      {true, 1, 1, 2},    // next empty slot, though thread 0 holds one module
      {true, 2, 0, 2},    // both hold one: lowest index
      {true, 3, 1, 2},    // thread 1 has strictly fewer
      {false, 0, -1, 2},  // thread 0 keeps module 2
      {true, 4, 0, 2},    // thread 0 (1 module) beats thread 1 (2 modules)
      {false, 2, -1, 2},
      {false, 4, -1, 1},  // thread 0 empty: destroyed, slot 0 free
      {true, 5, 0, 2},    // the free slot wins over thread 1
  };
  ThreadPool pool(2, 0, kThreadPriorityRealtimeAudio, true);
  for (const Step& step : kSteps) {
    if (step.registering) {
      EXPECT_NE(pool.RegisterModule(PoolModule(step.module)), nullptr);
      EXPECT_EQ(pool.SlotOfModuleForTesting(PoolModule(step.module)),
                step.expected_slot)
          << "module " << step.module;
    } else {
      pool.DeRegisterModule(PoolModule(step.module));
      EXPECT_EQ(pool.SlotOfModuleForTesting(PoolModule(step.module)), -1);
    }
    EXPECT_EQ(pool.ThreadCount(), step.expected_threads)
        << "after module " << step.module;
  }
}

TEST(VvThreadPoolTest, ANewThreadAfterItsSlotWasEmptied) {
  base::MessageLoop loop;
  ThreadPool pool(2, 0, kThreadPriorityNormal, true);
  auto first = pool.RegisterModule(PoolModule(0));
  pool.RegisterModule(PoolModule(1));
  const base::PlatformThreadId first_thread = ThreadIdOf(first);
  pool.DeRegisterModule(PoolModule(0));
  // Destroyed on this, its owner thread, at once: it takes no tasks.
  EXPECT_FALSE(first->PostTask(FROM_HERE, base::DoNothing()));
  auto third = pool.RegisterModule(PoolModule(2));
  EXPECT_EQ(pool.SlotOfModuleForTesting(PoolModule(2)), 0);
  EXPECT_NE(ThreadIdOf(third), first_thread);
  pool.DeRegisterModule(PoolModule(1));
  pool.DeRegisterModule(PoolModule(2));
}

TEST(VvThreadPoolTest, EmptiedThreadIsDestroyedOnItsOwnerThread) {
  base::MessageLoop loop;
  ThreadPool pool(1, 0, kThreadPriorityNormal, true);
  auto runner = pool.RegisterModule(PoolModule(0));
  ASSERT_NE(runner, nullptr);
  base::Thread other("deregistering");
  ASSERT_TRUE(other.Start());
  base::WaitableEvent deregistered(
      base::WaitableEvent::ResetPolicy::MANUAL,
      base::WaitableEvent::InitialState::NOT_SIGNALED);
  other.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](ThreadPool* pool, base::WaitableEvent* done) {
                       pool->DeRegisterModule(PoolModule(0));
                       done->Signal();
                     },
                     &pool, &deregistered));
  deregistered.Wait();
  other.Stop();
  // Taken out of the pool, but its destruction waits for this thread.
  EXPECT_EQ(pool.ThreadCount(), 0);
  EXPECT_TRUE(runner->PostTask(FROM_HERE, base::DoNothing()));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(runner->PostTask(FROM_HERE, base::DoNothing()));
}

TEST(VvThreadPoolTest, ModuleLeavingFromThePoolThreadItselfIsSafe) {
  base::MessageLoop loop;
  ThreadPool pool(1, 0, kThreadPriorityNormal, true);
  auto runner = pool.RegisterModule(PoolModule(0));
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  runner->PostTask(FROM_HERE, base::BindOnce(
                                  [](ThreadPool* pool, base::WaitableEvent* e) {
                                    pool->DeRegisterModule(PoolModule(0));
                                    e->Signal();
                                  },
                                  &pool, &done));
  done.Wait();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(runner->PostTask(FROM_HERE, base::DoNothing()));
  EXPECT_EQ(pool.ThreadCount(), 0);
}

TEST(VvThreadPoolTest, ThreadsMadeWithThePoolSurviveTheirLastModule) {
  base::MessageLoop loop;
  ThreadPool pool(1, 0, kThreadPriorityNormal, false);
  EXPECT_EQ(pool.ThreadCount(), 1);
  auto first = pool.RegisterModule(PoolModule(0));
  pool.DeRegisterModule(PoolModule(0));
  EXPECT_EQ(pool.ThreadCount(), 1);
  auto again = pool.RegisterModule(PoolModule(1));
  EXPECT_EQ(first, again);
  EXPECT_TRUE(again->PostTask(FROM_HERE, base::DoNothing()));
  pool.DeRegisterModule(PoolModule(1));
}

TEST(VvThreadPoolTest, DoubleRegistrationAndLookups) {
  base::MessageLoop loop;
  ThreadPool pool(2, 0, kThreadPriorityNormal, true);
  auto first = pool.RegisterModule(PoolModule(0));
  auto second = pool.RegisterModule(PoolModule(0));
  EXPECT_NE(first, second);
  pool.DeRegisterModule(PoolModule(0));
  // One occurrence is left, on thread 1.
  EXPECT_EQ(pool.GetModuleTaskRunner(PoolModule(0)), second);
  pool.DeRegisterModule(PoolModule(0));
  EXPECT_EQ(pool.GetModuleTaskRunner(PoolModule(0)), nullptr);
  // Unknown modules change nothing.
  pool.DeRegisterModule(PoolModule(7));
  EXPECT_EQ(pool.GetModuleTaskRunner(PoolModule(7)), nullptr);
}

TEST(VvThreadPoolTest, RegistrationFailsWhenNoThreadStarts) {
  base::MessageLoop loop;
  ThreadPool::SetFailThreadStartsForTesting(true);
  {
    ThreadPool pool(1, 0, kThreadPriorityNormal, true);
    EXPECT_EQ(pool.RegisterModule(PoolModule(0)), nullptr);
    EXPECT_EQ(pool.SlotOfModuleForTesting(PoolModule(0)), -1);
    EXPECT_EQ(pool.ThreadCount(), 0);
    EXPECT_FALSE(CreateThreadPools());
    EXPECT_EQ(GetAudioThreadPool(), nullptr);
    EXPECT_EQ(GetRecorderThreadPool(), nullptr);
  }
  ThreadPool::SetFailThreadStartsForTesting(false);
}

TEST(VvThreadPoolTest, EnginePoolsExistOnlyBetweenCreateAndDestroy) {
  base::MessageLoop loop;
  EXPECT_EQ(GetAudioThreadPool(), nullptr);
  ASSERT_TRUE(CreateThreadPools());
  ThreadPool* pools[] = {GetAudioThreadPool(), GetVideoMixerThreadPool(),
                         GetWriterThreadPoolA(), GetWriterThreadPoolB(),
                         GetRecorderThreadPool()};
  for (ThreadPool* pool : pools)
    ASSERT_NE(pool, nullptr);
  // Only the recorder pool has its thread from the start.
  EXPECT_EQ(GetAudioThreadPool()->ThreadCount(), 0);
  EXPECT_EQ(GetRecorderThreadPool()->ThreadCount(), 1);
  GetAudioThreadPool()->RegisterModule(PoolModule(0));
  GetAudioThreadPool()->RegisterModule(PoolModule(1));
  EXPECT_EQ(GetAudioThreadPool()->ThreadCount(), 2);
  GetAudioThreadPool()->DeRegisterModule(PoolModule(0));
  GetAudioThreadPool()->DeRegisterModule(PoolModule(1));
  DestroyThreadPools();
  EXPECT_EQ(GetAudioThreadPool(), nullptr);
  EXPECT_EQ(GetVideoMixerThreadPool(), nullptr);
  EXPECT_EQ(GetWriterThreadPoolA(), nullptr);
  EXPECT_EQ(GetWriterThreadPoolB(), nullptr);
  EXPECT_EQ(GetRecorderThreadPool(), nullptr);
}

}  // namespace
}  // namespace vv
