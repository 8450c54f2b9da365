/*
 * Checks that a thread checker binds to one thread, refuses others and binds anew after a detach.
 * Two helpers run a check on another thread and block until it finishes, which turns a posted task
 * into a plain call. The last test covers the macros in both build modes: with DCHECKs on, a call
 * on the wrong thread ends the process, while with them off the checker member takes no space.
 */
#include "base/thread_checker.h"

#include "base/bind.h"
#include "base/post_task.h"
#include "base/task_scheduler.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace base {
namespace {

bool CheckThreadOn(const scoped_refptr<SequencedTaskRunner>& runner,
                   const ThreadCheckerImpl* checker) {
  bool answer = false;
  WaitableEvent done(WaitableEvent::ResetPolicy::MANUAL,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  runner->PostTask(FROM_HERE, BindOnce(
                                  [](const ThreadCheckerImpl* checker,
                                     bool* answer, WaitableEvent* done) {
                                    *answer = checker->CalledOnValidThread();
                                    // The answer is written before the signal and the caller waits
                                    // for it, so the pointer refers to a live local and the read
                                    // afterwards sees the result.
                                    done->Signal();
                                  },
                                  checker, &answer, &done));
  done.Wait();
  return answer;
}

TEST(ThreadCheckerTest, BoundToOneThreadUntilDetached) {
  ThreadCheckerImpl checker;
  EXPECT_TRUE(checker.CalledOnValidThread());

  Thread other("ThreadCheckerOther");
  ASSERT_TRUE(other.Start());
  EXPECT_FALSE(CheckThreadOn(other.task_runner(), &checker));
  EXPECT_TRUE(checker.CalledOnValidThread());

  checker.DetachFromThread();
  // The first call after the detach binds the checker to the calling thread; the second shows that
  // the binding holds.
  EXPECT_TRUE(CheckThreadOn(other.task_runner(), &checker));
  EXPECT_TRUE(CheckThreadOn(other.task_runner(), &checker));
  EXPECT_FALSE(checker.CalledOnValidThread());
}

TEST(ThreadCheckerTest, APoolSequenceIsNotOneThread) {
  // The making thread is no pool worker, so a pool sequence never matches.
  ThreadCheckerImpl checker;
  EXPECT_FALSE(
      CheckThreadOn(CreateSequencedTaskRunnerWithTraits({}), &checker));
  TaskScheduler::GetInstance()->FlushForTesting();
}

struct ThreadCheckedObject {
  THREAD_CHECKER(thread_checker_);
  void Touch() { DCHECK_CALLED_ON_VALID_THREAD(thread_checker_); }
  void Detach() { DETACH_FROM_THREAD(thread_checker_); }
};

void TouchThreadCheckedOn(const scoped_refptr<SequencedTaskRunner>& runner,
                          ThreadCheckedObject* object) {
  WaitableEvent done;
  runner->PostTask(FROM_HERE,
                   BindOnce(
                       [](ThreadCheckedObject* object, WaitableEvent* done) {
                         object->Touch();
                         done->Signal();
                       },
                       object, &done));
  done.Wait();
}

TEST(ThreadCheckerTest, MacrosFollowTheBuild) {
  ThreadCheckedObject object;
  object.Touch();
#if DCHECK_IS_ON()
  // This style runs the death test in a freshly started copy of the test program, which suits a
  // test that uses threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Thread other("ThreadCheckerOther");
        other.Start();
        TouchThreadCheckedOn(other.task_runner(), &object);
      },
      "Check failed: \\(thread_checker_\\).CalledOnValidThread\\(\\)");
#else
  static_assert(sizeof(ThreadCheckedObject) == 1, "no member without DCHECKs");
#endif
  // The object was bound to this thread, so without the detach the touch from the other thread
  // would fail where DCHECKs are on.
  object.Detach();
  Thread other("ThreadCheckerOther");
  ASSERT_TRUE(other.Start());
  TouchThreadCheckedOn(other.task_runner(), &object);
}

}  // namespace
}  // namespace base
