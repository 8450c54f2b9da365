// A retiring thread is stopped and joined wherever its holder goes: on the
// owner's thread at once, and on the thread itself, where a reply that
// could not reach its ended owner is dropped, by a thread of its own.
#include "meeting/whiteboard/views/ui_base/wb_retiring_thread.h"

#include <atomic>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"

namespace wb {
namespace uibase {
namespace {

// Tells when it has been stopped, joined and deleted.
class WatchedThread : public base::Thread {
 public:
  explicit WatchedThread(base::WaitableEvent* gone)
      : base::Thread("Retiring"), gone_(gone) {}
  ~WatchedThread() override {
    Stop();
    gone_->Signal();
  }

 private:
  base::WaitableEvent* const gone_;
};

void Drop(WbRetiringThread) {}

void SetTrue(std::atomic<bool>* flag) {
  *flag = true;
}

// On the owner thread: the retiring thread's last task, whose reply holds
// the thread, and a word that it was posted.
void PostLastTask(scoped_refptr<base::SingleThreadTaskRunner> retiring,
                  std::unique_ptr<WatchedThread>* thread,
                  base::WaitableEvent* hold,
                  base::WaitableEvent* posted) {
  retiring->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce([](base::WaitableEvent* event) { event->Wait(); }, hold),
      base::BindOnce(&Drop, WbRetiringThread(std::move(*thread))));
  posted->Signal();
}

TEST(WbRetiringThreadTest, TheThreadIsJoinedWhereverItsHolderGoes) {
  enum Where { kOwner, kItself, kReplyToAnEndedOwner };
  for (Where where : {kOwner, kItself, kReplyToAnEndedOwner}) {
    SCOPED_TRACE(where);
    base::WaitableEvent gone;
    auto thread = std::make_unique<WatchedThread>(&gone);
    ASSERT_TRUE(thread->Start());
    scoped_refptr<base::SingleThreadTaskRunner> runner = thread->task_runner();
    // Posted before the holder goes: it still runs.
    std::atomic<bool> ran{false};
    runner->PostTask(FROM_HERE, base::BindOnce(&SetTrue, &ran));
    // The thread may still be inside its wait on `hold` when the signal
    // returns: both events outlive the thread, which is gone once `gone`
    // is signalled.
    base::WaitableEvent hold, posted;
    if (where == kOwner) {
      { WbRetiringThread holder(std::move(thread)); }
      EXPECT_TRUE(gone.IsSignaled());
    } else if (where == kItself) {
      runner->PostTask(
          FROM_HERE,
          base::BindOnce(&Drop, WbRetiringThread(std::move(thread))));
    } else {
      // The owner ends before the last task's reply can reach it.
      base::Thread owner("Owner");
      ASSERT_TRUE(owner.Start());
      owner.task_runner()->PostTask(
          FROM_HERE,
          base::BindOnce(&PostLastTask, runner, &thread, &hold, &posted));
      posted.Wait();
      owner.Stop();
      hold.Signal();
    }
    ASSERT_TRUE(gone.TimedWait(base::TimeDelta::FromSeconds(30)));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(runner->PostTask(FROM_HERE, base::DoNothing()));
  }
}

}  // namespace
}  // namespace uibase
}  // namespace wb
