/*
 * Checks that a sequence checker accepts calls from the sequence it is bound to and refuses
 * others. Two helpers post to a runner and block until the task is done, so a checker can be asked
 * from elsewhere while the test stays in step. The last test covers the macros, whose effect
 * depends on whether DCHECKs are on.
 */
#include "base/sequence_checker.h"

#include "base/bind.h"
#include "base/post_task.h"
#include "base/task_scheduler.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Runs `checker->CalledOnValidSequence()` on `runner` and returns the answer.
bool CheckSequenceOn(const scoped_refptr<SequencedTaskRunner>& runner,
                     const SequenceCheckerImpl* checker) {
  // The task writes to this local through a pointer, so the function can't return before the event
  // fires. Calling it from the runner's own sequence would block forever, as the task could never
  // start.
  bool answer = false;
  WaitableEvent done(WaitableEvent::ResetPolicy::MANUAL,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  runner->PostTask(FROM_HERE, BindOnce(
                                  [](const SequenceCheckerImpl* checker,
                                     bool* answer, WaitableEvent* done) {
                                    *answer = checker->CalledOnValidSequence();
                                    done->Signal();
                                  },
                                  checker, &answer, &done));
  done.Wait();
  return answer;
}

TEST(SequenceCheckerTest, BoundToTheThreadItIsMadeOn) {
  SequenceCheckerImpl checker;
  EXPECT_TRUE(checker.CalledOnValidSequence());

  Thread other("SequenceCheckerOther");
  ASSERT_TRUE(other.Start());
  EXPECT_FALSE(CheckSequenceOn(other.task_runner(), &checker));
  // A refused call must not rebind the checker to the thread that asked.
  EXPECT_TRUE(checker.CalledOnValidSequence());
}

TEST(SequenceCheckerTest, DetachedCheckerBindsToTheNextCaller) {
  SequenceCheckerImpl checker;
  // Detaching alone picks no new owner; the next CalledOnValidSequence() call does, and it returns
  // true.
  checker.DetachFromSequence();

  Thread other("SequenceCheckerOther");
  ASSERT_TRUE(other.Start());
  EXPECT_TRUE(CheckSequenceOn(other.task_runner(), &checker));
  // The second call shows that the binding holds, and the last check that the creating thread has
  // lost it.
  EXPECT_TRUE(CheckSequenceOn(other.task_runner(), &checker));
  EXPECT_FALSE(checker.CalledOnValidSequence());
}

TEST(SequenceCheckerTest, APoolSequenceIsOneSequenceAcrossWorkers) {
  scoped_refptr<SequencedTaskRunner> sequence =
      CreateSequencedTaskRunnerWithTraits({});
  scoped_refptr<SequencedTaskRunner> another =
      CreateSequencedTaskRunnerWithTraits({});
  SequenceCheckerImpl checker;
  checker.DetachFromSequence();

  EXPECT_TRUE(CheckSequenceOn(sequence, &checker));
  // The pool may run these tasks on different workers, so a checker that compared thread ids alone
  // could fail here.
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(CheckSequenceOn(sequence, &checker)) << "task " << i;
  EXPECT_FALSE(CheckSequenceOn(another, &checker));
  EXPECT_FALSE(checker.CalledOnValidSequence());
  TaskScheduler::GetInstance()->FlushForTesting();
}

struct SequenceCheckedObject {
  // Adds a member only when DCHECKs are on.
  SEQUENCE_CHECKER(sequence_checker_);
  void Touch() { DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_); }
  void Detach() { DETACH_FROM_SEQUENCE(sequence_checker_); }
};

// Calls Touch() on `runner` and waits for it.
void TouchSequenceCheckedOn(const scoped_refptr<SequencedTaskRunner>& runner,
                            SequenceCheckedObject* object) {
  // Lives on this stack and is used by the task, hence the wait before returning.
  WaitableEvent done;
  runner->PostTask(FROM_HERE,
                   BindOnce(
                       [](SequenceCheckedObject* object, WaitableEvent* done) {
                         object->Touch();
                         done->Signal();
                       },
                       object, &done));
  done.Wait();
}

TEST(SequenceCheckerTest, MacrosFollowTheBuild) {
  SequenceCheckedObject object;
  object.Touch();  // On the making thread: passes in every build.
#if DCHECK_IS_ON()
  // The "threadsafe" style runs the test binary again for the child, instead of relying on a bare
  // fork while other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so the object here is neither touched nor rebound by
  // it.
  EXPECT_DEATH(
      {
        Thread other("SequenceCheckerOther");
        other.Start();
        TouchSequenceCheckedOn(other.task_runner(), &object);
      },
      "Check failed: \\(sequence_checker_\\).CalledOnValidSequence\\(\\)");
#else
  // An empty struct still has size 1 in C++, so 1 means that the macro added nothing.
  static_assert(sizeof(SequenceCheckedObject) == 1,
                "no member without DCHECKs");
#endif
  // A detached object may move to another thread.
  object.Detach();
  Thread other("SequenceCheckerOther");
  ASSERT_TRUE(other.Start());
  TouchSequenceCheckedOn(other.task_runner(), &object);
}

}  // namespace
}  // namespace base
