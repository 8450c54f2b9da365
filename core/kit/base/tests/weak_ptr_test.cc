/*
 * Checks when weak pointers turn null: by default, on invalidation, when the factory or a
 * SupportsWeakPtr object dies, and on reset() of a single copy. Most cases run on one thread and
 * compare get() or the boolean test before and after the event. The last two cross threads: one
 * copies a weak pointer in a loop while its owner invalidates it, the other posts bound Owner::Hit
 * calls to a Worker and counts how many land.
 */
#include "base/weak_ptr.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "gtest/gtest.h"

namespace base {
namespace {

struct Base {
  virtual ~Base() = default;
  int base_value = 1;
};

struct Derived : Base {
  int derived_value = 2;
};

struct Target : SupportsWeakPtr<Target> {
  void Hit() { ++hits; }
  int hits = 0;
};

struct DerivedTarget : Target {
  int extra = 3;
};

class Owner {
 public:
  WeakPtr<Owner> GetWeakPtr() { return factory_.GetWeakPtr(); }
  void Hit() { hits_.fetch_add(1); }
  int hits() const { return hits_.load(); }
  void Invalidate() { factory_.InvalidateWeakPtrs(); }

 private:
  // Atomic because Hit() runs on the Worker's thread while the test reads the count on its own.
  std::atomic<int> hits_{0};
  // Declared last so that it is destroyed first: weak pointers are already null when hits_ goes
  // away.
  WeakPtrFactory<Owner> factory_{this};
};

// A minimal task queue run by one std::thread, standing in for a worker
// thread that receives posted callbacks.
class Worker {
 public:
  // The new thread enters Loop() at once, so thread_ must stay the last member: the mutex, the
  // condition variable and the queue have to exist before it starts.
  Worker() : thread_([this] { Loop(); }) {}
  ~Worker() {
    // The null closure queues behind everything posted earlier, so those tasks still run before
    // join() returns.
    Post(OnceClosure());
    thread_.join();
  }

  // A null closure ends the loop.
  void Post(OnceClosure task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    cv_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      OnceClosure task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      if (task.is_null())
        return;
      // Runs with mutex_ released. A task that blocks, like the gate in the last test, would
      // otherwise also block the test's next Post().
      std::move(task).Run();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<OnceClosure> tasks_;
  std::thread thread_;
};

TEST(WeakPtrTest, NullByDefault) {
  WeakPtr<int> empty;
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);
  WeakPtr<int> from_null = nullptr;
  EXPECT_FALSE(from_null);
}

TEST(WeakPtrTest, CopiesPointAtTheObjectUntilInvalidated) {
  int value = 5;
  WeakPtrFactory<int> factory(&value);
  EXPECT_FALSE(factory.HasWeakPtrs());
  WeakPtr<int> a = factory.GetWeakPtr();
  WeakPtr<int> b = a;
  WeakPtr<int> c = std::move(b);
  EXPECT_TRUE(factory.HasWeakPtrs());
  EXPECT_EQ(a.get(), &value);
  EXPECT_EQ(*c, 5);
  // Moving empties the source, while a copy leaves it valid.
  EXPECT_EQ(b.get(), nullptr);

  factory.InvalidateWeakPtrs();
  // False although a and c still exist: pointers that were invalidated no longer count.
  EXPECT_FALSE(factory.HasWeakPtrs());
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_TRUE(a == nullptr);

  // The factory hands out fresh, valid pointers afterwards.
  WeakPtr<int> d = factory.GetWeakPtr();
  EXPECT_EQ(d.get(), &value);
  // A new pointer does not revive the old ones.
  EXPECT_EQ(a.get(), nullptr);
}

TEST(WeakPtrTest, FactoryDestructionInvalidates) {
  WeakPtr<Owner> weak;
  {
    Owner owner;
    weak = owner.GetWeakPtr();
    EXPECT_TRUE(weak);
  }
  EXPECT_FALSE(weak);
}

TEST(WeakPtrTest, ResetOnlyAffectsThatPointer) {
  int value = 1;
  WeakPtrFactory<int> factory(&value);
  WeakPtr<int> a = factory.GetWeakPtr();
  WeakPtr<int> b = a;
  a.reset();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

TEST(WeakPtrTest, DerivedConvertsToBase) {
  Derived derived;
  WeakPtrFactory<Derived> factory(&derived);
  WeakPtr<Base> base = factory.GetWeakPtr();
  EXPECT_EQ(base.get(), static_cast<Base*>(&derived));
  EXPECT_EQ(base->base_value, 1);
  // The converted pointer shares the validity of the one it came from, so the Derived factory
  // clears it too.
  factory.InvalidateWeakPtrs();
  EXPECT_FALSE(base);
}

TEST(WeakPtrDeathTest, DereferencingInvalidPointerFails) {
  // This style runs the death test in a freshly started process instead of only forking the
  // current one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WeakPtr<int> weak;
  EXPECT_DEATH(*weak, "invalid WeakPtr");
}

TEST(WeakPtrTest, SupportsWeakPtrInvalidatesOnDestruction) {
  WeakPtr<Target> weak;
  WeakPtr<DerivedTarget> derived_weak;
  {
    DerivedTarget target;
    weak = target.AsWeakPtr();
    // The inherited member gives a WeakPtr<Target>; the free function keeps the derived type.
    derived_weak = AsWeakPtr(&target);
    EXPECT_EQ(derived_weak->extra, 3);
    weak->Hit();
    EXPECT_EQ(target.hits, 1);
  }
  EXPECT_FALSE(weak);
  EXPECT_FALSE(derived_weak);
}

TEST(WeakPtrTest, CheckedAndCopiedOnAnotherThreadWhileInvalidated) {
  Owner owner;
  WeakPtr<Owner> weak = owner.GetWeakPtr();
  std::atomic<bool> started{false};
  std::atomic<bool> saw_invalid{false};
  std::thread reader([&] {
    started = true;
    while (!saw_invalid) {
      // Nothing writes to weak itself during the loop; only the validity it shares with the owner
      // changes.
      WeakPtr<Owner> copy = weak;
      if (!copy)
        saw_invalid = true;
    }
  });
  // Waits until the reader is running, so that the invalidation can overlap with its copying.
  while (!started) {
    std::this_thread::yield();
  }
  owner.Invalidate();
  reader.join();
  EXPECT_TRUE(saw_invalid);
}

TEST(WeakPtrTest, PostedCallbackOnAnotherThreadIsDroppedAfterInvalidation) {
  Owner owner;
  {
    Worker worker;
    // Runs while the object is valid.
    std::promise<void> first_ran;
    worker.Post(BindOnce(&Owner::Hit, owner.GetWeakPtr()));
    worker.Post(
        BindOnce([](std::promise<void>* p) { p->set_value(); }, &first_ran));
    // The worker runs tasks in order, so once the promise is set the Hit() posted before it has
    // finished.
    first_ran.get_future().wait();
    EXPECT_EQ(owner.hits(), 1);

    // Hold the worker until the object has invalidated its pointers.
    std::promise<void> invalidated;
    std::shared_future<void> gate = invalidated.get_future().share();
    worker.Post(BindOnce([](std::shared_future<void> f) { f.wait(); }, gate));
    // Bound while the pointer is valid, but it reaches the front only after the gate opens, which
    // is after Invalidate(). The call must then be dropped, leaving the count at 1.
    worker.Post(BindOnce(&Owner::Hit, owner.GetWeakPtr()));
    owner.Invalidate();
    invalidated.set_value();
  }  // joins the worker after it has run everything.
  EXPECT_EQ(owner.hits(), 1);
}

}  // namespace
}  // namespace base
