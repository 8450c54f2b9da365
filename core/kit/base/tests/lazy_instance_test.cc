// LazyInstance and Singleton: created once on first use, from however many
// threads at once, and destroyed (or not) through the AtExitManager.
#include "base/lazy_instance.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "base/at_exit.h"
#include "base/singleton.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Both counters run for the whole process and are shared by all tests here, so the tests compare
// differences and not absolute values.
std::atomic<int> g_constructed{0};
std::atomic<int> g_destroyed{0};

// Slow to build, so that concurrent first users really overlap.
class Slow {
 public:
  // The value is set last, after the pause: a thread handed the object too early would read 0
  // instead of 42.
  Slow() {
    g_constructed.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    value_ = 42;
  }
  ~Slow() { g_destroyed.fetch_add(1); }
  int value() const { return value_; }

 private:
  int value_ = 0;
};

// Only reachable through GetInstance().
class Registry : public Slow {
 public:
  static Registry* GetInstance() { return Singleton<Registry>::get(); }

 private:
  // The traits create and delete the object, which the private constructor and destructor would
  // otherwise forbid.
  friend struct DefaultSingletonTraits<Registry>;
  Registry() = default;
  ~Registry() = default;
};

struct alignas(64) OverAligned {
  char bytes[3] = {1, 2, 3};
};

// Has no contents because only its type matters, as a template argument.
struct OtherTag {};

LazyInstance<Slow>::Leaky g_leaky = LAZY_INSTANCE_INITIALIZER;
LazyInstance<Slow> g_destructed = LAZY_INSTANCE_INITIALIZER;
LazyInstance<OverAligned>::Leaky g_aligned = LAZY_INSTANCE_INITIALIZER;

// Calls `get` from many threads released at once; expects one construction,
// one address, and a fully built object for every caller.
template <typename GetFunction>
void ExpectCreatedOnceUnderConcurrentFirstUse(GetFunction get) {
  const int before = g_constructed.load();
  constexpr int kThreads = 16;
  // Holds each thread until all 16 have arrived, so that their first calls fall together.
  std::latch start(kThreads);
  // Sized before the threads start. Each thread writes only its own element, so no lock is needed,
  // and the results are read after the joins.
  std::vector<const Slow*> seen(kThreads, nullptr);
  std::vector<int> values(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      seen[t] = get();
      values[t] = seen[t]->value();
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(g_constructed.load() - before, 1);
  EXPECT_EQ(std::set<const Slow*>(seen.begin(), seen.end()).size(), 1u);
  for (int v : values)
    EXPECT_EQ(v, 42);
  EXPECT_EQ(get(), seen[0]);
}

TEST(LazyInstanceTest, CreatedOnceUnderConcurrentFirstUse) {
  // Holds only while nothing earlier in the process has used g_leaky, so no other test should
  // touch it.
  EXPECT_FALSE(g_leaky.IsCreated());
  ExpectCreatedOnceUnderConcurrentFirstUse([] { return g_leaky.Pointer(); });
  EXPECT_TRUE(g_leaky.IsCreated());
  EXPECT_EQ(&g_leaky.Get(), g_leaky.Pointer());
}

TEST(LazyInstanceTest, DefaultFormIsDestroyedAtExitAndCanBeRebuilt) {
  const int destroyed_before = g_destroyed.load();
  {
    // Takes the place of the outer manager; its destructor at the closing brace runs the cleanup
    // registered meanwhile, which lets the test see an exit without ending the process.
    ShadowingAtExitManager manager;
    EXPECT_FALSE(g_destructed.IsCreated());
    EXPECT_EQ(g_destructed.Get().value(), 42);
    EXPECT_TRUE(g_destructed.IsCreated());
  }
  EXPECT_EQ(g_destroyed.load() - destroyed_before, 1);
  EXPECT_FALSE(g_destructed.IsCreated());
  {
    // The rebuilt object registers its destruction again, this time with the new manager, so the
    // count goes up to 2.
    ShadowingAtExitManager manager;
    EXPECT_EQ(g_destructed.Get().value(), 42);
  }
  EXPECT_EQ(g_destroyed.load() - destroyed_before, 2);
}

TEST(LazyInstanceTest, StorageIsAlignedForTheType) {
  OverAligned* p = g_aligned.Pointer();
  // The address must be a multiple of 64, more than ordinary storage for a three-byte array would
  // ensure.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(OverAligned), 0u);
  EXPECT_EQ(p->bytes[2], 3);
}

TEST(SingletonTest, CreatedOnceUnderConcurrentFirstUseAndDeletedAtExit) {
  const int destroyed_before = g_destroyed.load();
  {
    ShadowingAtExitManager manager;
    ExpectCreatedOnceUnderConcurrentFirstUse(
        [] { return Registry::GetInstance(); });
    // Still alive inside the scope; the deletion belongs to the manager's end alone.
    EXPECT_EQ(g_destroyed.load(), destroyed_before);
  }
  EXPECT_EQ(g_destroyed.load() - destroyed_before, 1);
}

TEST(SingletonTest, LeakyTraitsNeverDelete) {
  using Leaky = Singleton<Slow, LeakySingletonTraits<Slow>>;
  const int destroyed_before = g_destroyed.load();
  Slow* first = nullptr;
  {
    ShadowingAtExitManager manager;
    first = Leaky::get();
  }
  EXPECT_EQ(g_destroyed.load(), destroyed_before);
  // The instance outlived the manager under which it was made, and later calls return that same
  // object.
  EXPECT_EQ(Leaky::get(), first);
}

TEST(SingletonTest, DifferentiatingTypeGivesSeparateInstances) {
  ShadowingAtExitManager manager;
  Slow* a = Singleton<Slow>::get();
  // Type and traits match the line above; only the tag differs, and that is enough for a second
  // object.
  Slow* b = Singleton<Slow, DefaultSingletonTraits<Slow>, OtherTag>::get();
  EXPECT_NE(a, b);
  EXPECT_EQ(Singleton<Slow>::get(), a);
}

}  // namespace
}  // namespace base
