/*
 * Checks scoped_refptr with both the plain and the thread-safe reference count. The helper classes
 * report their own destruction to a counter owned by the test, so each test can tell exactly when
 * the last reference went away and that the object died once. That counter must outlive the
 * objects that point to it.
 */
#include "base/ref_counted.h"

#include <atomic>
#include <set>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Counts its deletions in the test's int. The destructor is not public, so code outside can't
// delete the object behind the count's back; the friend declaration lets the base class do it.
class Tracked : public RefCounted<Tracked> {
 public:
  explicit Tracked(int* deleted) : deleted_(deleted) {}

 protected:
  friend class RefCounted<Tracked>;
  virtual ~Tracked() { ++*deleted_; }

 private:
  int* deleted_;
};

// Its private destructor is still reached, because the deletion goes through the virtual
// destructor of Tracked.
class TrackedChild : public Tracked {
 public:
  using Tracked::Tracked;

 private:
  ~TrackedChild() override = default;
};

// The counter is atomic because the last reference may be dropped on any thread.
class Shared : public RefCountedThreadSafe<Shared> {
 public:
  explicit Shared(std::atomic<int>* deleted) : deleted_(deleted) {}

 private:
  friend class RefCountedThreadSafe<Shared>;
  ~Shared() { deleted_->fetch_add(1); }
  std::atomic<int>* deleted_;
};

// Declared early to break a cycle: the traits mention the class, and the class names the traits in
// its base.
class CustomDestructed;
struct RecordingTraits {
  static void Destruct(const CustomDestructed* object);
  static int destructs;
};
int RecordingTraits::destructs = 0;

class CustomDestructed
    : public RefCountedThreadSafe<CustomDestructed, RecordingTraits> {
 private:
  // Only the traits can reach the private destructor, so destruction has to pass through
  // Destruct().
  friend struct RecordingTraits;
  ~CustomDestructed() = default;
};

static_assert(
    std::is_same_v<base::scoped_refptr<Shared>, ::scoped_refptr<Shared>>);

// Defined after the class is complete, since deleting an incomplete type would not run its
// destructor properly.
void RecordingTraits::Destruct(const CustomDestructed* object) {
  ++destructs;
  delete object;
}

TEST(RefCountedTest, LastReferenceDeletes) {
  int deleted = 0;
  scoped_refptr<Tracked> a = MakeRefCounted<Tracked>(&deleted);
  EXPECT_TRUE(a->HasOneRef());
  {
    scoped_refptr<Tracked> b = a;
    EXPECT_FALSE(a->HasOneRef());
    EXPECT_TRUE(a->HasAtLeastOneRef());
  }
  EXPECT_TRUE(a->HasOneRef());
  // A move hands over the reference: `a` becomes null and the count stays at one, so nothing is
  // deleted yet.
  scoped_refptr<Tracked> moved = std::move(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(deleted, 0);
  moved = nullptr;
  EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, AssignmentSwapAndReset) {
  int deleted = 0;
  auto first = MakeRefCounted<Tracked>(&deleted);
  auto second = MakeRefCounted<Tracked>(&deleted);
  Tracked* first_raw = first.get();

  scoped_refptr<Tracked>& alias = first;
  // Dropping the old reference before taking the new one would delete the object here, as it is
  // the only one.
  first = alias;  // self-assignment keeps the object.
  EXPECT_EQ(first.get(), first_raw);
  EXPECT_EQ(deleted, 0);

  swap(first, second);
  EXPECT_EQ(second.get(), first_raw);
  // After the swap `second` is the sole owner of the object at `first_raw`, so overwriting it
  // deletes that object and leaves both pointers on the other one.
  second = first;  // drops the old "first".
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(first, second);
  first.reset();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  second.reset();
  EXPECT_EQ(deleted, 2);
}

TEST(RefCountedTest, DerivedConvertsToBaseAndComparesByAddress) {
  int deleted = 0;
  scoped_refptr<TrackedChild> child = MakeRefCounted<TrackedChild>(&deleted);
  scoped_refptr<Tracked> base = child;
  EXPECT_TRUE(base == child);
  EXPECT_TRUE(base == child.get());
  // Converting by move empties `child`, so two references remain, and the object dies when the
  // second is cleared.
  scoped_refptr<Tracked> moved_base = std::move(child);
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(moved_base, base);
  base = nullptr;
  moved_base = nullptr;
  // Deleted through the virtual destructor of the base.
  EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, WrapRefCountedTakesAReference) {
  int deleted = 0;
  Tracked* raw = new Tracked(&deleted);
  {
    // The new object starts with no reference, and wrapping takes the count to one. It is deleted
    // when the scope ends, after which `raw` dangles.
    scoped_refptr<Tracked> wrapped = WrapRefCounted(raw);
    EXPECT_TRUE(raw->HasOneRef());
  }
  EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, UsableAsKeysInContainers) {
  std::atomic<int> deleted{0};
  auto a = MakeRefCounted<Shared>(&deleted);
  auto b = MakeRefCounted<Shared>(&deleted);
  // Ordering and hashing go by address, so the repeated pointer collapses into one entry.
  std::set<scoped_refptr<Shared>> ordered = {a, b, a};
  std::unordered_set<scoped_refptr<Shared>> hashed = {a, b, b};
  EXPECT_EQ(ordered.size(), 2u);
  EXPECT_EQ(hashed.size(), 2u);
  EXPECT_EQ(hashed.count(a), 1u);
}

TEST(RefCountedTest, ThreadSafeCountAcrossThreads) {
  std::atomic<int> deleted{0};
  scoped_refptr<Shared> shared = MakeRefCounted<Shared>(&deleted);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // Each thread captures its own reference; `mutable` lets the lambda clear that copy at the
    // end.
    threads.emplace_back([copy = shared]() mutable {
      for (int i = 0; i < 10000; ++i) {
        scoped_refptr<Shared> local = copy;
        scoped_refptr<Shared> moved = std::move(local);
      }
      copy = nullptr;
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  // A lost update among the 80000 copies and releases would leave the count off one or delete the
  // object early.
  EXPECT_TRUE(shared->HasOneRef());
  EXPECT_EQ(deleted.load(), 0);
  shared = nullptr;
  EXPECT_EQ(deleted.load(), 1);
}

TEST(RefCountedTest, LastReleaseOnAnotherThreadDeletesOnce) {
  std::atomic<int> deleted{0};
  for (int round = 0; round < 50; ++round) {
    scoped_refptr<Shared> shared = MakeRefCounted<Shared>(&deleted);
    std::thread a([p = shared]() mutable { p = nullptr; });
    std::thread b([p = shared]() mutable { p = nullptr; });
    // Dropped before the joins, so three holders race to be last; whichever wins, each round must
    // add exactly one deletion.
    shared = nullptr;
    a.join();
    b.join();
  }
  EXPECT_EQ(deleted.load(), 50);
}

TEST(RefCountedTest, CustomTraitsDecideDestruction) {
  // The counter is static and outlives a test, so it is reset before use.
  RecordingTraits::destructs = 0;
  {
    auto object = MakeRefCounted<CustomDestructed>();
    auto copy = object;
  }
  EXPECT_EQ(RecordingTraits::destructs, 1);
}

TEST(RefCountedTest, RefCountedDataHoldsAValue) {
  auto data = MakeRefCounted<RefCountedData<std::vector<int>>>(
      std::vector<int>{1, 2, 3});
  auto copy = data;
  // Both pointers share one vector, so the added element shows up through `data` too.
  copy->data.push_back(4);
  EXPECT_EQ(data->data.size(), 4u);
}

}  // namespace
}  // namespace base
