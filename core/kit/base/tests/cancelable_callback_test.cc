/*
 * Checks a wrapper that hands out forwarders to one callback and can later switch them all off.
 * Cancelling, resetting or destroying the wrapper disarms forwarders taken earlier, and running a
 * disarmed one does nothing. Callbacks write to locals through bound pointers, so the counts show
 * what really ran.
 */
#include "base/cancelable_callback.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "gtest/gtest.h"

namespace base {
namespace {

void Increment(int* count) {
  ++*count;
}

void AddTo(int* total, int amount) {
  *total += amount;
}

TEST(CancelableCallbackTest, ForwardersRunUntilCancelled) {
  int count = 0;
  CancelableClosure cancelable(BindRepeating(&Increment, &count));
  EXPECT_FALSE(cancelable.IsCancelled());
  RepeatingClosure first = cancelable.callback();
  RepeatingClosure second = cancelable.callback();
  first.Run();
  second.Run();
  // Running a repeating forwarder does not use it up: first runs twice and second once, which
  // makes 3.
  first.Run();
  EXPECT_EQ(count, 3);

  cancelable.Cancel();
  EXPECT_TRUE(cancelable.IsCancelled());
  EXPECT_TRUE(first.IsCancelled());
  first.Run();
  second.Run();
  EXPECT_EQ(count, 3);
  // A forwarder taken before the cancel stays non-null but dead, whereas one requested afterwards
  // is null.
  EXPECT_TRUE(cancelable.callback().is_null());
}

TEST(CancelableCallbackTest, ForwardsArguments) {
  int total = 0;
  CancelableCallback<void(int)> cancelable(BindRepeating(&AddTo, &total));
  RepeatingCallback<void(int)> forwarder = cancelable.callback();
  forwarder.Run(5);
  forwarder.Run(7);
  EXPECT_EQ(total, 12);
}

TEST(CancelableCallbackTest, ResetCancelsOldForwarders) {
  int old_count = 0;
  int new_count = 0;
  CancelableClosure cancelable(BindRepeating(&Increment, &old_count));
  RepeatingClosure old_forwarder = cancelable.callback();
  cancelable.Reset(BindRepeating(&Increment, &new_count));
  // A forwarder belongs to the callback it was taken for. Reset does not redirect it to the new
  // one, so old_count stays 0.
  old_forwarder.Run();
  cancelable.callback().Run();
  EXPECT_EQ(old_count, 0);
  EXPECT_EQ(new_count, 1);
}

TEST(CancelableCallbackTest, DestructionCancels) {
  int count = 0;
  // Declared outside the block so that it outlives the wrapper.
  RepeatingClosure forwarder;
  {
    CancelableClosure cancelable(BindRepeating(&Increment, &count));
    forwarder = cancelable.callback();
  }
  EXPECT_TRUE(forwarder.IsCancelled());
  forwarder.Run();
  EXPECT_EQ(count, 0);
}

TEST(CancelableCallbackTest, CallbackMayCancelItsWrapperWhileRunning) {
  int count = 0;
  CancelableClosure cancelable;
  cancelable.Reset(BindRepeating(
      [](CancelableClosure* self, int* n) {
        // Cancelling comes before the use of n, so the bound arguments must survive until the
        // running call returns. The second Run then finds the forwarder cancelled and count stays
        // at 1.
        self->Cancel();
        ++*n;
      },
      &cancelable, &count));
  RepeatingClosure forwarder = cancelable.callback();
  forwarder.Run();
  forwarder.Run();
  EXPECT_EQ(count, 1);
}

TEST(CancelableCallbackTest, OnceFormRunsAtMostOnce) {
  auto value = std::make_unique<int>(4);
  int seen = 0;
  // The bound unique_ptr makes this callback move-only, so it can only take the once form. Run(1)
  // adds 1 to the owned 4.
  CancelableOnceCallback<void(int)> cancelable(BindOnce(
      [](std::unique_ptr<int> v, int* out, int add) { *out = *v + add; },
      std::move(value), &seen));
  OnceCallback<void(int)> forwarder = cancelable.callback();
  std::move(forwarder).Run(1);
  EXPECT_EQ(seen, 5);
  // Having run, it has nothing left to run.
  EXPECT_TRUE(cancelable.IsCancelled());

  int count = 0;
  CancelableOnceClosure cancelled(BindOnce(&Increment, &count));
  OnceClosure late = cancelled.callback();
  cancelled.Cancel();
  std::move(late).Run();
  EXPECT_EQ(count, 0);
}

TEST(CancelableCallbackTest, EmptyWrapperHandsOutNull) {
  CancelableClosure empty;
  EXPECT_TRUE(empty.IsCancelled());
  EXPECT_TRUE(empty.callback().is_null());
}

}  // namespace
}  // namespace base
