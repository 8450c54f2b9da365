/*
 * Runs one task through WBAnalyser step by step to check which notifications get through. Analyse
 * starts the stepped analyser on another thread, its notifications reach the observer through the
 * test's message loop, and the test holds the analyser between its two pages. In that gap a test
 * cancels the task or sends notifications that do not belong to it, then lets the analyser go on
 * and compares what the observer saw with what the Notify calls returned.
 */
#include "meeting/whiteboard/analyser/wb_analyser.h"

#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser_shared.h"

namespace wb {
namespace {

// Sends begin, the count and page 0, then waits for the test before it
// tries page 1 and the end; it records what each of those answered.
class SteppedAnalyser : public WBAnalyser {
 public:
  void StartAnalyse(int task_id,
                    const base::FilePath&,
                    const std::string&,
                    int,
                    int,
                    int) override {
    NotifyTaskBegin(task_id, 0, 2, 2, nullptr);
    NotifyPageNums(task_id, 2);
    first_page = NotifyTaskProgress(Page(task_id, 0));
    proceed.Wait();
    second_page = NotifyTaskProgress(Page(task_id, 1));
    end = NotifyTaskEnd(task_id, 0);
    finished.Signal();
  }

  static std::unique_ptr<AnalysedPage> Page(int task_id, int index) {
    auto page = std::make_unique<AnalysedPage>();
    page->taskId = task_id;
    page->pageIndex = index;
    return page;
  }

  // StartAnalyse blocks on this, so a test that starts a task has to signal it before the analyser
  // thread can finish.
  base::WaitableEvent proceed;
  base::WaitableEvent finished;
  // These start as the opposite of what the cancel test expects, so a StartAnalyse that never ran
  // cannot pass it.
  bool first_page = false;
  bool second_page = true;
  bool end = true;
};

class AnalyserBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(shared_.StartTask(dir_.GetPath()));
  }
  // The analyser thread ends before the test's analyser goes.
  void TearDown() override { shared_.CancelAllTasks(); }

  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  WBSharedData shared_;
  SteppedAnalyser analyser_;
};

TEST_F(AnalyserBaseTest, CancelBetweenPagesStopsTheTask) {
  test::RecordingObserver observer;
  const int task = analyser_.Analyse(&observer, base::FilePath(), "", 0, 0, 0);
  ASSERT_GE(task, 0);
  base::RunLoop first_page;
  observer.on_page = [&](const AnalysedPage&) { first_page.Quit(); };
  first_page.Run();

  EXPECT_EQ(0, analyser_.CancelTask(task));
  analyser_.proceed.Signal();
  // The results are plain bools written on the other thread; the signal follows the last write, so
  // they can be read after this wait.
  analyser_.finished.Wait();
  // Runs whatever is still posted to this loop, so a page or an end let through after the cancel
  // would show up in the order.
  base::RunLoop().RunUntilIdle();

  EXPECT_TRUE(analyser_.first_page);
  EXPECT_FALSE(analyser_.second_page);
  EXPECT_FALSE(analyser_.end);
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page"}),
            observer.order);
  EXPECT_FALSE(observer.wrong_thread);
}

TEST_F(AnalyserBaseTest, NotificationsOfAnotherTaskAreRefused) {
  test::RecordingObserver observer;
  const int task = analyser_.Analyse(&observer, base::FilePath(), "", 0, 0, 0);
  ASSERT_GE(task, 0);
  // The next id, a negative id and a null page are refused, and the order below shows that none of
  // them reached the observer.
  EXPECT_FALSE(analyser_.NotifyPageNums(task + 1, 1));
  EXPECT_FALSE(analyser_.NotifyTaskEnd(-1, 0));
  EXPECT_FALSE(analyser_.NotifyTaskProgress(nullptr));
  analyser_.proceed.Signal();
  observer.WaitForTaskOver();
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page", "page", "end"}),
            observer.order);
  EXPECT_EQ(1, observer.pages[1].pageIndex);
  // Reset drops the task: it is no longer current, and a new one is taken.
  EXPECT_EQ(0, analyser_.Reset());
  EXPECT_EQ(-1, analyser_.current_task_id());
  EXPECT_EQ(-1, analyser_.CancelTask(task));
}

}  // namespace
}  // namespace wb
