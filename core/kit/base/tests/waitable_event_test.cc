/*
 * Tests events, locks, condition variables and thread helpers with real threads. A manual event
 * stays set until it is reset, while an automatic one is used up by the first successful wait, and
 * much of the event testing is about which waiter gets that one signal. Short sleeps give another
 * thread time to block, and long timeouts merely keep a failure from hanging. Threads write to the
 * test's local variables, so each is joined before those variables go away.
 */
#include "base/waitable_event.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/platform_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using Reset = WaitableEvent::ResetPolicy;
using State = WaitableEvent::InitialState;

TEST(WaitableEventTest, ManualResetStaysSignalled) {
  WaitableEvent event(Reset::MANUAL, State::NOT_SIGNALED);
  EXPECT_FALSE(event.IsSignaled());
  event.Signal();
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_TRUE(event.IsSignaled());
  event.Wait();
  // A zero timeout polls: it returns the current state without blocking.
  EXPECT_TRUE(event.TimedWait(TimeDelta()));
  event.Reset();
  EXPECT_FALSE(event.IsSignaled());
  EXPECT_FALSE(event.TimedWait(TimeDelta::FromMilliseconds(10)));
}

TEST(WaitableEventTest, AutoResetIsConsumedByOneWait) {
  WaitableEvent event(Reset::AUTOMATIC, State::SIGNALED);
  // On an automatic event this query is itself a successful wait and clears the signal, so the
  // second call returns false. Don't use it as a harmless peek.
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_FALSE(event.IsSignaled());
  event.Signal();
  // The state is a flag and not a counter, so two signals without a wait between them satisfy one
  // wait.
  event.Signal();  // Does not count twice.
  EXPECT_TRUE(event.TimedWait(TimeDelta::FromMilliseconds(10)));
  EXPECT_FALSE(event.TimedWait(TimeDelta::FromMilliseconds(10)));
}

TEST(WaitableEventTest, TimedWaitTimesOutNoEarlierThanAsked) {
  // A default-constructed event starts unsignalled, or the wait below would succeed at once.
  WaitableEvent event;
  const TimeTicks start = TimeTicks::Now();
  EXPECT_FALSE(event.TimedWait(TimeDelta::FromMilliseconds(50)));
  EXPECT_GE(TimeTicks::Now() - start, TimeDelta::FromMilliseconds(50));
  // A negative timeout counts as already expired.
  EXPECT_FALSE(event.TimedWait(TimeDelta::FromMilliseconds(-5)));
}

TEST(WaitableEventTest, SignalFromAnotherThreadWakesWaiter) {
  WaitableEvent event(Reset::AUTOMATIC, State::NOT_SIGNALED);
  std::thread signaller([&] {
    // Makes it likely that the main thread is blocked by now. The result doesn't depend on it,
    // since a signal sent first stays set until the wait.
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
    event.Signal();
  });
  EXPECT_TRUE(event.TimedWait(TimeDelta::FromSeconds(30)));
  signaller.join();
  // The wait used up the automatic signal.
  EXPECT_FALSE(event.IsSignaled());
}

// An automatic-reset signal wakes exactly one of several waiters.
TEST(WaitableEventTest, AutoResetWakesOneWaiterPerSignal) {
  WaitableEvent event(Reset::AUTOMATIC, State::NOT_SIGNALED);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      event.Wait();
      ++woken;
    });
  }
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(30));
  // Gives all three threads time to reach the wait, then checks that none got through unsignalled.
  EXPECT_EQ(0, woken.load());
  for (int i = 1; i <= 3; ++i) {
    // The next signal goes out after the count has risen. Two signals with no wait between them
    // would merge into one, and a waiter would stay blocked at the join.
    event.Signal();
    const TimeTicks deadline = TimeTicks::Now() + TimeDelta::FromSeconds(30);
    while (woken.load() < i && TimeTicks::Now() < deadline)
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
    // Leaves time for a second waiter to show up if the signal woke more than one.
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
    EXPECT_EQ(i, woken.load());
  }
  for (auto& t : waiters)
    t.join();
}

// The waiter may free the event as soon as its wait returns: the signaller
// writes nothing into it after the wake-up. The event lives in storage that
// the waiter fills with a pattern right after destroying it; any later write
// by the signaller shows in the pattern.
TEST(WaitableEventTest, EventMayDieRightAfterTheWait) {
  constexpr unsigned char kPattern = 0xA5;
  // Whether the signaller is still inside Signal() when the wait returns depends on scheduling, so
  // the race is tried many times.
  for (int i = 0; i < 200; ++i) {
    // Raw bytes with the event's alignment. They remain readable after the destructor has run,
    // which a normal object would not allow.
    alignas(WaitableEvent) unsigned char storage[sizeof(WaitableEvent)];
    auto* event =
        new (storage) WaitableEvent(Reset::AUTOMATIC, State::NOT_SIGNALED);
    std::thread signaller([event] { event->Signal(); });
    event->Wait();
    event->~WaitableEvent();
    std::memset(storage, kPattern, sizeof(storage));
    // The signaller must be finished before the bytes are checked; otherwise a late write could
    // come after the check and go unseen.
    signaller.join();
    for (unsigned char byte : storage)
      ASSERT_EQ(kPattern, byte) << "round " << i;
  }
}

// The result is the index of the signalled event. With b and c set the answer is 1 and only b is
// cleared; the next call then finds c at 2. Once a and b are signalled again, index 0 wins and b
// keeps its signal.
TEST(WaitableEventTest, WaitManyReturnsLowestSignalledAndConsumesOnlyIt) {
  WaitableEvent a(Reset::AUTOMATIC, State::NOT_SIGNALED);
  WaitableEvent b(Reset::AUTOMATIC, State::SIGNALED);
  WaitableEvent c(Reset::MANUAL, State::SIGNALED);
  WaitableEvent* events[] = {&a, &b, &c};
  EXPECT_EQ(1u, WaitableEvent::WaitMany(events, 3));
  EXPECT_FALSE(b.IsSignaled());  // Consumed.
  EXPECT_EQ(2u, WaitableEvent::WaitMany(events, 3));
  EXPECT_TRUE(c.IsSignaled());  // Manual events stay set.
  a.Signal();
  b.Signal();
  EXPECT_EQ(0u, WaitableEvent::WaitMany(events, 3));
  EXPECT_TRUE(b.IsSignaled());  // Left alone.
}

TEST(WaitableEventTest, WaitManyWakesForTheEventThatIsSignalled) {
  for (size_t target = 0; target < 3; ++target) {
    SCOPED_TRACE(target);
    WaitableEvent e0(Reset::AUTOMATIC, State::NOT_SIGNALED);
    WaitableEvent e1(Reset::AUTOMATIC, State::NOT_SIGNALED);
    WaitableEvent e2(Reset::MANUAL, State::NOT_SIGNALED);
    WaitableEvent* events[] = {&e0, &e1, &e2};
    // Captures target and the local events by reference, so the join has to come before the end of
    // the round.
    std::thread signaller([&] {
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
      events[target]->Signal();
    });
    EXPECT_EQ(target, WaitableEvent::WaitMany(events, 3));
    signaller.join();
    // The waiter left no trace on the other events: a later signal of one
    // of them is still there for a plain wait.
    const size_t other = (target + 1) % 3;
    // The neighbour index wraps, so target 2 is paired with event 0. Because the signal is sent
    // first, a zero timeout is enough to find it.
    events[other]->Signal();
    EXPECT_TRUE(events[other]->TimedWait(TimeDelta()));
  }
}

TEST(WaitableEventTest, AutoSignalGoesToAPlainWaiterWhenWaitManyWasFired) {
  WaitableEvent a(Reset::AUTOMATIC, State::NOT_SIGNALED);
  WaitableEvent b(Reset::AUTOMATIC, State::NOT_SIGNALED);
  std::atomic<bool> plain_woken{false};
  std::thread many([&] {
    WaitableEvent* events[] = {&a, &b};
    EXPECT_EQ(0u, WaitableEvent::WaitMany(events, 2));
  });
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
  a.Signal();
  // The many-waiter has returned through a, so its registration on b must be gone too. If it
  // remained, the signal on b could go to a waiter that no longer exists, and the plain wait would
  // block.
  many.join();
  std::thread plain([&] {
    b.Wait();
    plain_woken = true;
  });
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
  b.Signal();
  plain.join();
  EXPECT_TRUE(plain_woken.load());
}

TEST(LockTest, ExcludesAndTries) {
  Lock lock;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        AutoLock auto_lock(lock);
        // A plain int, so increments that overlapped would be lost. Four threads times 10,000 give
        // exactly 40,000 if the lock excludes them.
        ++counter;
      }
    });
  }
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(40000, counter);

  ASSERT_TRUE(lock.Try());
  lock.AssertAcquired();
  bool other_got_it = true;
  // Tries from a second thread, because the point is whether the holder keeps others out.
  std::thread([&] { other_got_it = lock.Try(); }).join();
  EXPECT_FALSE(other_got_it);
  {
    // The reverse of AutoLock: it releases a lock that is already held and takes it again at the
    // end of the scope.
    AutoUnlock unlock(lock);
    std::thread([&] {
      other_got_it = lock.Try();
      // The thread has to give the lock back, or the end of the AutoUnlock scope would wait for it
      // forever.
      if (other_got_it)
        lock.Release();
    }).join();
    EXPECT_TRUE(other_got_it);
  }
  lock.AssertAcquired();
  lock.Release();
}

TEST(ConditionVariableTest, WaitAndTimedWait) {
  Lock lock;
  ConditionVariable cv(&lock);
  bool ready = false;
  std::thread producer([&] {
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
    AutoLock auto_lock(lock);
    // Changed under the lock, so the waiter can't see false and then miss the broadcast before it
    // starts waiting.
    ready = true;
    cv.Broadcast();
  });
  {
    AutoLock auto_lock(lock);
    // The loop covers both spurious wake-ups and a producer that finished first, in which case
    // there is no wait at all.
    while (!ready)
      cv.Wait();
    lock.AssertAcquired();
  }
  producer.join();

  AutoLock auto_lock(lock);
  const TimeTicks start = TimeTicks::Now();
  // Nobody signals here, so the timeout ends the wait. The lock is released while waiting and held
  // again on return.
  cv.TimedWait(TimeDelta::FromMilliseconds(20));
  lock.AssertAcquired();
  // Spurious wake-ups are allowed, so only an upper bound is certain.
  EXPECT_LT(TimeTicks::Now() - start, TimeDelta::FromSeconds(20));
}

// Asks Linux for the calling thread's name through /proc, so it must run on the thread in
// question. getline drops the trailing newline, and the result is empty if the file can't be read.
std::string KernelThreadName() {
  std::ifstream comm("/proc/self/task/" +
                     std::to_string(PlatformThread::CurrentId()) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(PlatformThreadTest, NamesKeepAllButTheKernelGetsFifteenBytes) {
  std::string kernel_name;
  std::string full_name;
  PlatformThreadId id = kInvalidThreadId;
  // Names and ids belong to a thread, so they are collected on it before it ends. The join makes
  // the values visible to the checks below.
  std::thread([&] {
    PlatformThread::SetName("KcpSocketManager_12");
    full_name = PlatformThread::GetName();
    kernel_name = KernelThreadName();
    id = PlatformThread::CurrentId();
  }).join();
  EXPECT_EQ("KcpSocketManager_12", full_name);
  // Linux keeps 16 bytes for a thread name including the terminator, so the 19-byte name loses its
  // last four, while GetName() still returns all of it.
  EXPECT_EQ("KcpSocketManage", kernel_name);
  EXPECT_NE(kInvalidThreadId, id);
  EXPECT_NE(PlatformThread::CurrentId(), id);
  // A multi-byte character is not cut in half.
  EXPECT_EQ("abcdefghijklmn",
            PlatformThread::KernelName("abcdefghijklmn\xC3\xA9zz"));
  // In the case above, fourteen letters leave one byte for a two-byte character, so it is dropped
  // whole. Names that fit are unchanged.
  EXPECT_EQ("short", PlatformThread::KernelName("short"));
}

TEST(PlatformThreadTest, SleepsAtLeastTheDuration) {
  const TimeTicks start = TimeTicks::Now();
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(15));
  EXPECT_GE(TimeTicks::Now() - start, TimeDelta::FromMilliseconds(15));
  // A negative duration must simply return. There is nothing to compare, and reaching the end of
  // the test is the check.
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(-1));
  PlatformThread::YieldCurrentThread();
}

}  // namespace
}  // namespace base
