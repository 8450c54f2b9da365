#include "base/observer_list_threadsafe.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class Foo {
 public:
  virtual ~Foo() = default;
  virtual void Observe(int x) = 0;
};

// Checks each call arrives on the thread that added it.
class Adder : public Foo {
 public:
  Adder() = default;
  void Observe(int x) override {
    EXPECT_EQ(home_, PlatformThread::CurrentId());
    total += x;
    ++calls;
  }
  void SetHome() { home_ = PlatformThread::CurrentId(); }

  int total = 0;
  int calls = 0;

 private:
  PlatformThreadId home_ = kInvalidThreadId;
};

using FooList = ObserverListThreadSafe<Foo>;

void Wait(Thread* thread) {
  WaitableEvent done;
  thread->task_runner()->PostTask(
      FROM_HERE, BindOnce(&WaitableEvent::Signal, Unretained(&done)));
  done.Wait();
}

TEST(ObserverListThreadSafeTest, EachObserverIsCalledOnItsOwnThread) {
  MessageLoop loop;
  auto list = MakeRefCounted<FooList>();
  Adder main_observer;
  main_observer.SetHome();
  EXPECT_TRUE(list->AddObserver(&main_observer));
  EXPECT_FALSE(list->AddObserver(&main_observer));  // Once only.

  Thread thread("VideoObserver");
  ASSERT_TRUE(thread.Start());
  Adder thread_observer;
  thread.task_runner()->PostTask(FROM_HERE,
                                 BindOnce(
                                     [](FooList* list, Adder* observer) {
                                       observer->SetHome();
                                       EXPECT_TRUE(list->AddObserver(observer));
                                     },
                                     RetainedRef(list), &thread_observer));
  Wait(&thread);

  // Notified from a third thread with no loop at all.
  std::thread([list] { list->Notify(FROM_HERE, &Foo::Observe, 5); }).join();
  list->Notify(FROM_HERE, &Foo::Observe, 2);
  EXPECT_EQ(0, main_observer.calls);  // Posted, not called synchronously.
  RunLoop().RunUntilIdle();
  Wait(&thread);
  EXPECT_EQ(7, main_observer.total);
  EXPECT_EQ(7, thread_observer.total);

  list->RemoveObserver(&main_observer);
  list->Notify(FROM_HERE, &Foo::Observe, 100);
  RunLoop().RunUntilIdle();
  Wait(&thread);
  EXPECT_EQ(7, main_observer.total);
  EXPECT_EQ(107, thread_observer.total);
  thread.task_runner()->PostTask(
      FROM_HERE, BindOnce(&FooList::RemoveObserver, RetainedRef(list),
                          Unretained(&thread_observer)));
  thread.Stop();
}

TEST(ObserverListThreadSafeTest, RemovedBeforeDeliveryIsNotCalled) {
  MessageLoop loop;
  auto list = MakeRefCounted<FooList>();
  Adder observer;
  observer.SetHome();
  list->AddObserver(&observer);
  list->Notify(FROM_HERE, &Foo::Observe, 1);
  list->RemoveObserver(&observer);
  RunLoop().RunUntilIdle();
  EXPECT_EQ(0, observer.calls);

  // Removed and added again before delivery: the old notification is not
  // replayed twice, the new one arrives.
  list->AddObserver(&observer);
  list->Notify(FROM_HERE, &Foo::Observe, 3);
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, observer.calls);
  list->RemoveObserver(&observer);
}

TEST(ObserverListThreadSafeTest, ThreadWithoutTaskRunnerAddsNothing) {
  auto list = MakeRefCounted<FooList>();
  Adder observer;
  bool added = true;
  std::thread([&] { added = list->AddObserver(&observer); }).join();
  EXPECT_FALSE(added);
  EXPECT_FALSE(list->HasObserver(&observer));
  list->Notify(FROM_HERE, &Foo::Observe, 1);
  EXPECT_EQ(0, observer.calls);
}

// Adds another observer from inside a notification.
class AddInObserve : public Foo {
 public:
  AddInObserve(FooList* list, Adder* to_add) : list_(list), to_add_(to_add) {}
  void Observe(int) override {
    if (to_add_) {
      list_->AddObserver(to_add_);
      to_add_ = nullptr;
    }
  }

 private:
  FooList* list_;
  Adder* to_add_;
};

TEST(ObserverListThreadSafeTest, PolicyDecidesWhetherLateObserversHearIt) {
  struct Case {
    ObserverListPolicy policy;
    int expected_calls;
  } cases[] = {{ObserverListPolicy::ALL, 1},
               {ObserverListPolicy::EXISTING_ONLY, 0}};
  for (const Case& c : cases) {
    MessageLoop loop;
    auto list = MakeRefCounted<FooList>(c.policy);
    Adder late;
    late.SetHome();
    AddInObserve adder(list.get(), &late);
    list->AddObserver(&adder);
    list->Notify(FROM_HERE, &Foo::Observe, 9);
    RunLoop().RunUntilIdle();
    EXPECT_EQ(c.expected_calls, late.calls);
    list->RemoveObserver(&adder);
    list->RemoveObserver(&late);
  }
}

// Several threads add, notify and remove at once. Each observer counts the
// calls it got; a call after its removal (on its own thread) would fail.
class StrictObserver : public Foo {
 public:
  void Observe(int) override {
    EXPECT_EQ(home, PlatformThread::CurrentId());
    EXPECT_TRUE(registered.load());
    ++calls;
  }
  PlatformThreadId home = kInvalidThreadId;
  std::atomic<bool> registered{false};
  // Read by the test thread while other notifications may still arrive.
  std::atomic<int> calls{0};
};

TEST(ObserverListThreadSafeTest, ConcurrentAddRemoveNotify) {
  auto list = MakeRefCounted<FooList>();
  constexpr int kThreads = 4;
  constexpr int kRounds = 51;  // Ends with every observer added.
  std::vector<std::unique_ptr<Thread>> threads;
  std::vector<std::unique_ptr<StrictObserver>> observers;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<Thread>("ObserverThread"));
    ASSERT_TRUE(threads.back()->Start());
    observers.push_back(std::make_unique<StrictObserver>());
  }
  std::atomic<bool> stop_notifying{false};
  std::thread notifier([&] {
    while (!stop_notifying.load())
      list->Notify(FROM_HERE, &Foo::Observe, 1);
  });
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kThreads; ++i) {
      threads[i]->task_runner()->PostTask(
          FROM_HERE,
          BindOnce(
              [](FooList* list, StrictObserver* obs, bool add) {
                obs->home = PlatformThread::CurrentId();
                if (add) {
                  obs->registered = true;
                  list->AddObserver(obs);
                } else {
                  list->RemoveObserver(obs);
                  obs->registered = false;
                }
                // Also notify from the observer threads.
                list->Notify(FROM_HERE, &Foo::Observe, 1);
              },
              RetainedRef(list), observers[i].get(), round % 2 == 0));
    }
  }
  stop_notifying = true;
  notifier.join();
  // Twice: the first pass flushes the observer threads' own tasks, the
  // second the notifications those tasks posted to the other threads.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& thread : threads)
      Wait(thread.get());
  }
  // All are registered now: one more notification reaches each of them.
  std::vector<int> before;
  for (auto& obs : observers)
    before.push_back(obs->calls);
  list->Notify(FROM_HERE, &Foo::Observe, 1);
  for (int i = 0; i < kThreads; ++i) {
    Wait(threads[i].get());
    EXPECT_GT(observers[i]->calls, before[i]);
    threads[i]->task_runner()->PostTask(
        FROM_HERE, BindOnce(&FooList::RemoveObserver, RetainedRef(list),
                            Unretained(observers[i].get())));
    threads[i]->Stop();
  }
}

}  // namespace
}  // namespace base
