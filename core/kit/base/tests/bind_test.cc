#include "base/bind.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/callback_helpers.h"
#include "base/ref_counted.h"
#include "base/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int Add(int a, int b) {
  return a + b;
}

int Deref(std::unique_ptr<int> p) {
  return p ? *p : -1;
}

const std::string* AddressOf(const std::string& s) {
  return &s;
}

// At least a pointer's size: GCC's view of a call through a method pointer
// reads a would-be vtable pointer from the receiver (the branch that a
// virtual method would take) and warns when the object is smaller.
class alignas(void*) Counter {
 public:
  void Increment() { ++count_; }
  void IncrementBy(int n) { count_ += n; }
  int IncrementAndGet() { return ++count_; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// Counts its own destructions through a pointer the test owns.
class DeleteCounter {
 public:
  explicit DeleteCounter(int* deleted) : deleted_(deleted) {}
  ~DeleteCounter() { ++*deleted_; }
  int Value() const { return 7; }

 private:
  int* deleted_;
};

class RefCountedCounter : public RefCountedThreadSafe<RefCountedCounter> {
 public:
  void Increment() { ++count_; }
  int count() const { return count_; }

 private:
  friend class RefCountedThreadSafe<RefCountedCounter>;
  ~RefCountedCounter() = default;
  int count_ = 0;
};

void ReadCount(RefCountedCounter* counter, int* out) {
  *out = counter->count();
}

TEST(BindTest, BindsLeadingArgumentsOfFunctions) {
  struct Case {
    int bound;
    int run_with;
    int expected;
  };
  const Case cases[] = {{1, 2, 3}, {-5, 5, 0}, {100, -1, 99}};
  for (const Case& c : cases) {
    RepeatingCallback<int(int)> cb = BindRepeating(&Add, c.bound);
    EXPECT_EQ(cb.Run(c.run_with), c.expected);
    OnceCallback<int()> once = BindOnce(&Add, c.bound, c.run_with);
    EXPECT_EQ(std::move(once).Run(), c.expected);
    EXPECT_EQ(Bind(&Add).Run(c.bound, c.run_with), c.expected);
  }
}

TEST(BindTest, BoundValuesAreCopiesTakenWhenBinding) {
  std::string text = "before";
  auto cb = BindRepeating([](const std::string& s) { return s; }, text);
  text = "after";
  EXPECT_EQ(cb.Run(), "before");
  EXPECT_EQ(cb.Run(), "before");
}

TEST(BindTest, UnboundReferenceParametersAreNotCopied) {
  std::string text = "x";
  auto cb = BindRepeating(&AddressOf);
  EXPECT_EQ(cb.Run(text), &text);
}

TEST(BindTest, MoveOnlyValueMovesIntoOnceCallback) {
  auto value = std::make_unique<int>(42);
  int* raw = value.get();
  OnceCallback<int()> cb = BindOnce(
      [](int* expected, std::unique_ptr<int> p) {
        return p.get() == expected ? *p : -1;
      },
      raw, std::move(value));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(std::move(cb).Run(), 42);
  EXPECT_TRUE(cb.is_null());
}

TEST(BindTest, MoveOnlyUnboundArgument) {
  OnceCallback<int(std::unique_ptr<int>)> cb = BindOnce(&Deref);
  EXPECT_EQ(std::move(cb).Run(std::make_unique<int>(5)), 5);
}

TEST(BindTest, PassedHandsValueToFirstRun) {
  auto value = std::make_unique<int>(3);
  RepeatingCallback<int()> cb = BindRepeating(&Deref, Passed(&value));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(cb.Run(), 3);

  RepeatingCallback<int()> by_value =
      BindRepeating(&Deref, Passed(std::make_unique<int>(8)));
  EXPECT_EQ(by_value.Run(), 8);
}

TEST(BindDeathTest, PassedValueCannotBeTakenTwice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RepeatingCallback<int()> cb =
      BindRepeating(&Deref, Passed(std::make_unique<int>(1)));
  EXPECT_EQ(cb.Run(), 1);
  EXPECT_DEATH(cb.Run(), "already handed over");
}

TEST(BindTest, OwnedObjectLivesAsLongAsTheCallback) {
  int deleted = 0;
  {
    RepeatingCallback<int()> cb = BindRepeating(
        &DeleteCounter::Value, Owned(new DeleteCounter(&deleted)));
    RepeatingCallback<int()> copy = cb;
    EXPECT_EQ(cb.Run(), 7);
    cb.Reset();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(copy.Run(), 7);
  }
  EXPECT_EQ(deleted, 1);

  OnceCallback<int()> once = BindOnce(
      &DeleteCounter::Value, Owned(std::make_unique<DeleteCounter>(&deleted)));
  EXPECT_EQ(std::move(once).Run(), 7);
  // A once callback's state goes away with its run.
  EXPECT_EQ(deleted, 2);
}

TEST(BindTest, RetainedRefKeepsAReferenceAndPassesRawPointer) {
  auto counter = MakeRefCounted<RefCountedCounter>();
  EXPECT_TRUE(counter->HasOneRef());
  int seen = -1;
  RepeatingClosure cb = BindRepeating(&ReadCount, RetainedRef(counter), &seen);
  EXPECT_FALSE(counter->HasOneRef());
  counter->Increment();
  cb.Run();
  EXPECT_EQ(seen, 1);
  cb.Reset();
  EXPECT_TRUE(counter->HasOneRef());
}

TEST(BindTest, RefCountedReceiversAreRetained) {
  RefCountedCounter* raw = nullptr;
  RepeatingClosure by_ref, by_raw;
  {
    auto counter = MakeRefCounted<RefCountedCounter>();
    raw = counter.get();
    by_ref = BindRepeating(&RefCountedCounter::Increment, counter);
    by_raw = BindRepeating(&RefCountedCounter::Increment, counter.get());
  }
  // Both callbacks still hold the object; ASan would flag a dangling use.
  by_ref.Run();
  by_raw.Run();
  EXPECT_EQ(raw->count(), 2);
}

TEST(BindTest, UnretainedAndUnboundReceivers) {
  Counter counter;
  RepeatingClosure inc =
      BindRepeating(&Counter::Increment, Unretained(&counter));
  inc.Run();
  inc.Run();
  BindOnce(&Counter::IncrementBy, Unretained(&counter), 10).Run();
  BindOnce(&Counter::IncrementBy).Run(&counter, 100);
  EXPECT_EQ(BindRepeating(&Counter::count, Unretained(&counter)).Run(), 112);
}

TEST(BindTest, WeakReceiverDropsCallsOnceInvalidated) {
  Counter counter;
  WeakPtrFactory<Counter> factory(&counter);
  RepeatingCallback<void(int)> cb =
      BindRepeating(&Counter::IncrementBy, factory.GetWeakPtr());
  EXPECT_FALSE(cb.IsCancelled());
  cb.Run(2);
  EXPECT_EQ(counter.count(), 2);

  factory.InvalidateWeakPtrs();
  EXPECT_TRUE(cb.IsCancelled());
  cb.Run(5);
  EXPECT_EQ(counter.count(), 2);

  OnceClosure once = BindOnce(&Counter::Increment, factory.GetWeakPtr());
  factory.InvalidateWeakPtrs();
  EXPECT_TRUE(once.IsCancelled());
  std::move(once).Run();
  EXPECT_EQ(counter.count(), 2);
}

TEST(BindTest, IgnoreResultAllowsValueReturningMethodsOnWeakReceivers) {
  Counter counter;
  WeakPtrFactory<Counter> factory(&counter);
  RepeatingClosure cb = BindRepeating(IgnoreResult(&Counter::IncrementAndGet),
                                      factory.GetWeakPtr());
  cb.Run();
  EXPECT_EQ(counter.count(), 1);
  factory.InvalidateWeakPtrs();
  cb.Run();
  EXPECT_EQ(counter.count(), 1);

  OnceClosure plain = BindOnce(IgnoreResult(&Add), 1, 2);
  std::move(plain).Run();
}

TEST(BindTest, BindingToACallbackForwardsCancellation) {
  Counter counter;
  WeakPtrFactory<Counter> factory(&counter);
  RepeatingCallback<void(int)> inner =
      BindRepeating(&Counter::IncrementBy, factory.GetWeakPtr());
  RepeatingClosure outer = BindRepeating(inner, 4);
  OnceClosure once =
      BindOnce(BindOnce(&Counter::IncrementBy, factory.GetWeakPtr()), 1);
  outer.Run();
  std::move(once).Run();
  EXPECT_EQ(counter.count(), 5);
  factory.InvalidateWeakPtrs();
  EXPECT_TRUE(outer.IsCancelled());
}

TEST(BindTest, LambdasWithMoveOnlyCaptures) {
  auto cb = BindOnce([p = std::make_unique<int>(6)](int k) { return *p * k; });
  EXPECT_EQ(std::move(cb).Run(7), 42);

  int calls = 0;
  RepeatingClosure counting = BindRepeating([&calls] { ++calls; });
  counting.Run();
  counting.Run();
  EXPECT_EQ(calls, 2);
}

TEST(BindTest, CopiesShareStateAndCompareEqual) {
  RepeatingCallback<int(int)> a = BindRepeating(&Add, 1);
  RepeatingCallback<int(int)> b = a;
  RepeatingCallback<int(int)> c = BindRepeating(&Add, 1);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(RepeatingClosure() == RepeatingClosure());
}

TEST(BindTest, OnceMadeFromRepeatingLeavesBoundValuesInPlace) {
  RepeatingCallback<std::string()> repeating =
      BindRepeating([](std::string s) { return s; }, std::string("kept"));
  OnceCallback<std::string()> once = repeating;
  EXPECT_EQ(std::move(once).Run(), "kept");
  EXPECT_EQ(repeating.Run(), "kept");
}

TEST(BindTest, NullCallbacks) {
  OnceClosure once;
  RepeatingClosure repeating = nullptr;
  EXPECT_TRUE(once.is_null());
  EXPECT_FALSE(once);
  EXPECT_TRUE(repeating.is_null());
  EXPECT_TRUE(repeating.IsCancelled());

  repeating = BindRepeating([] {});
  EXPECT_TRUE(repeating);
  repeating.Reset();
  EXPECT_TRUE(repeating.is_null());
}

TEST(BindDeathTest, RunningNullCallbackFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RepeatingClosure repeating;
  EXPECT_DEATH(repeating.Run(), "null RepeatingCallback");
  OnceClosure once;
  EXPECT_DEATH(std::move(once).Run(), "null OnceCallback");
}

TEST(BindTest, CallbackThatResetsItselfKeepsItsStateForTheRun) {
  struct Holder {
    RepeatingCallback<std::string(int)> cb;
  } holder;
  holder.cb = BindRepeating(
      [](Holder* h, const std::string& bound, int) {
        h->cb.Reset();
        return bound;  // still alive: the run holds a reference.
      },
      &holder, std::string("still here"));
  EXPECT_EQ(holder.cb.Run(0), "still here");
  EXPECT_TRUE(holder.cb.is_null());
}

TEST(BindTest, RepeatingRunOnRvalueLeavesItNull) {
  RepeatingCallback<int()> cb = BindRepeating(&Add, 2, 3);
  EXPECT_EQ(std::move(cb).Run(), 5);
  EXPECT_TRUE(cb.is_null());
}

TEST(CallbackHelpersTest, DoNothingConvertsToAnyVoidCallback) {
  OnceClosure a = DoNothing();
  RepeatingCallback<void(int, const std::string&)> b = DoNothing();
  EXPECT_FALSE(a.is_null());
  std::move(a).Run();
  b.Run(1, "x");
  b.Run(2, "y");
  DoNothing::Once<int>().Run(3);
}

TEST(CallbackHelpersTest, ScopedClosureRunner) {
  std::vector<std::string> ran;
  auto note = [&ran](const char* what) {
    return BindOnce(
        [](std::vector<std::string>* v, const char* w) { v->push_back(w); },
        &ran, what);
  };
  {
    ScopedClosureRunner runner(note("scope"));
    EXPECT_TRUE(ran.empty());
  }
  EXPECT_EQ(ran, std::vector<std::string>({"scope"}));

  {
    ScopedClosureRunner runner(note("released"));
    OnceClosure back = runner.Release();
    EXPECT_FALSE(runner);
    EXPECT_FALSE(back.is_null());
  }
  EXPECT_EQ(ran.size(), 1u);

  {
    ScopedClosureRunner first(note("first"));
    ScopedClosureRunner second(note("second"));
    first = std::move(second);  // runs "first" now, "second" at scope end.
    EXPECT_EQ(ran.back(), "first");
    first.RunAndReset();
    EXPECT_EQ(ran.back(), "second");
  }
  EXPECT_EQ(ran, std::vector<std::string>({"scope", "first", "second"}));
}

}  // namespace
}  // namespace base
