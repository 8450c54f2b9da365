#include "core/jbase/qt_supports/external_message_provider_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/histogram_registry.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"

#include <gtest/gtest.h>

// Qt's offscreen platform plug-in leaks its screen objects with every
// application object; that is not this code's memory. The suppression serves
// every test of this folder's program, which can define it only once.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\n";
}

namespace qt_supports {
namespace {

using base::ExternalMessagePumpForUI;
using base::TimeDelta;
using base::TimeTicks;

// The real Qt provider, counting the wake-up events it has outstanding.
class CountingProvider : public ExternalMessageProviderQt {
 public:
  bool ScheduleWork() override {
    const bool posted = ExternalMessageProviderQt::ScheduleWork();
    if (!posted)
      ++failed_;
    if (posted) {
      std::lock_guard<std::mutex> hold(lock_);
      ++posted_;
      ++outstanding_;
      most_outstanding_ = std::max(most_outstanding_, outstanding_);
    }
    return posted;
  }

  bool ScheduleDelayedWork(int milliseconds) override {
    timer_starts_.push_back(milliseconds);
    return ExternalMessageProviderQt::ScheduleDelayedWork(milliseconds);
  }

  int posted() {
    std::lock_guard<std::mutex> hold(lock_);
    return posted_;
  }
  int failed() const { return failed_; }
  int outstanding() {
    std::lock_guard<std::mutex> hold(lock_);
    return outstanding_;
  }
  int most_outstanding() {
    std::lock_guard<std::mutex> hold(lock_);
    return most_outstanding_;
  }
  const std::vector<int>& timer_starts() const { return timer_starts_; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == WakeUpEventType()) {
      std::lock_guard<std::mutex> hold(lock_);
      --outstanding_;
    }
    return ExternalMessageProviderQt::event(event);
  }

 private:
  std::mutex lock_;
  std::atomic<int> failed_{0};
  int posted_ = 0;
  int outstanding_ = 0;
  int most_outstanding_ = 0;
  // Main thread only.
  std::vector<int> timer_starts_;
};

CountingProvider* g_provider = nullptr;
ExternalMessagePumpForUI* g_pump = nullptr;

std::unique_ptr<base::MessagePump> CreateCountingPump() {
  auto provider = std::make_unique<CountingProvider>();
  g_provider = provider.get();
  std::unique_ptr<base::MessagePump> pump =
      base::CreateExternalMessagePumpForUI(std::move(provider));
  g_pump = static_cast<ExternalMessagePumpForUI*>(pump.get());
  return pump;
}

// The start-up sequence of the program: factory, UI loop, attach, clear.
class UiPumpBridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        base::MessageLoop::InitMessagePumpForUIFactory(&CreateCountingPump));
    loop_ = std::make_unique<base::MessageLoopForUI>();
    base::MessageLoop::ClearMessagePumpForUIFactory();
    ASSERT_TRUE(loop_->Attach());
    ASSERT_TRUE(pump()->attached());
    runner_ = loop_->task_runner();
  }

  void TearDown() override {
    app_.reset();
    runner_ = nullptr;
    loop_.reset();
    g_provider = nullptr;
    g_pump = nullptr;
  }

  void CreateApplication() {
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }

  // Runs Qt's loop until `done` or a generous guard time passes.
  void RunUntil(const std::function<bool()>& done) {
    const TimeTicks give_up = TimeTicks::Now() + TimeDelta::FromSeconds(60);
    while (!done() && TimeTicks::Now() < give_up)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  ExternalMessagePumpForUI* pump() { return g_pump; }

  int argc_ = 1;
  char program_[16] = "bridge_test";
  char* argv_[2] = {program_, nullptr};
  std::unique_ptr<base::MessageLoopForUI> loop_;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::unique_ptr<QApplication> app_;
};

TEST_F(UiPumpBridgeTest, ThreadsPostWhileTheMainThreadHandles) {
  CreateApplication();
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 300;
  const std::thread::id main_thread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);
  int ran = 0;
  bool all_on_main = true;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kTasksEach; ++i) {
        runner_->PostTask(FROM_HERE,
                          base::BindOnce(
                              [](std::vector<int>* list, int value, int* count,
                                 bool* on_main, std::thread::id main) {
                                list->push_back(value);
                                ++*count;
                                *on_main &= std::this_thread::get_id() == main;
                              },
                              &seen[t], i, &ran, &all_on_main, main_thread));
        if (i % 50 == 0)
          std::this_thread::yield();
      }
    });
  }
  RunUntil([&] { return ran == kThreads * kTasksEach; });
  for (std::thread& poster : posters)
    poster.join();
  RunUntil([&] { return ran == kThreads * kTasksEach; });
  EXPECT_EQ(kThreads * kTasksEach, ran);
  EXPECT_TRUE(all_on_main);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(static_cast<size_t>(kTasksEach), seen[t].size());
    EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << t;
  }
  EXPECT_LE(g_provider->most_outstanding(), 1);
  EXPECT_GE(g_provider->posted(), 1);
}

TEST_F(UiPumpBridgeTest, ABurstBeforeHandlingMakesOneEvent) {
  CreateApplication();
  int ran = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < 3; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < 10; ++i)
        runner_->PostTask(FROM_HERE,
                          base::BindOnce([](int* count) { ++*count; }, &ran));
    });
  }
  for (std::thread& poster : posters)
    poster.join();
  EXPECT_EQ(1, g_provider->posted());
  EXPECT_EQ(1, g_provider->outstanding());
  EXPECT_EQ(0, ran);
  QCoreApplication::processEvents();
  EXPECT_EQ(30, ran);
  EXPECT_EQ(0, g_provider->outstanding());
  EXPECT_EQ(1, g_provider->posted());
}

TEST_F(UiPumpBridgeTest, APostWhileHandlingMakesOneNewEvent) {
  CreateApplication();
  std::vector<int> order;
  runner_->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](std::vector<int>* order, base::SingleThreadTaskRunner* runner) {
            order->push_back(1);
            runner->PostTask(FROM_HERE, base::BindOnce(
                                            [](std::vector<int>* order) {
                                              order->push_back(2);
                                            },
                                            order));
          },
          &order, base::Unretained(runner_.get())));
  QCoreApplication::processEvents();
  RunUntil([&] { return g_provider->outstanding() == 0; });
  EXPECT_EQ((std::vector<int>{1, 2}), order);
  EXPECT_EQ(2, g_provider->posted());
  EXPECT_LE(g_provider->most_outstanding(), 1);
}

TEST_F(UiPumpBridgeTest, DelayedTasksAreNeverEarly) {
  CreateApplication();
  const int delays_ms[] = {40, 15, 3, 1, 0};
  int ran = 0;
  std::vector<int64_t> lateness_us;
  for (int delay : delays_ms) {
    const TimeTicks posted = TimeTicks::Now();
    runner_->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(
            [](TimeTicks posted, int delay, int* ran,
               std::vector<int64_t>* lateness) {
              lateness->push_back((TimeTicks::Now() - posted).InMicroseconds() -
                                  delay * 1000);
              ++*ran;
            },
            posted, delay, &ran, &lateness_us),
        TimeDelta::FromMilliseconds(delay));
  }
  RunUntil([&] { return ran == 5; });
  ASSERT_EQ(5, ran);
  for (int64_t late : lateness_us)
    EXPECT_GE(late, 0);
  ASSERT_FALSE(g_provider->timer_starts().empty());
  for (int start : g_provider->timer_starts())
    EXPECT_GE(start, ExternalMessageProviderQt::kMinimumDelayMs);
}

TEST_F(UiPumpBridgeTest, TasksPostedBeforeTheApplicationRunAtTheFirstWakeUp) {
  const base::HistogramTester histograms;
  const char* const problems = ExternalMessagePumpForUI::kProblemHistogram;
  std::vector<int> order;
  auto record = [](std::vector<int>* order, int value) {
    order->push_back(value);
  };
  runner_->PostTask(FROM_HERE, base::BindOnce(record, &order, 1));
  runner_->PostTask(FROM_HERE, base::BindOnce(record, &order, 2));
  EXPECT_EQ(0, g_provider->posted());
  EXPECT_EQ(0, g_provider->outstanding());
  // Every wake-up that could not be posted is counted.
  const int failed = g_provider->failed();
  EXPECT_GE(failed, 1);
  EXPECT_EQ(failed, histograms.GetBucketCount(problems, 0));

  // Making the application delivers the missed wake-up.
  CreateApplication();
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<int>{1, 2}), order);
  runner_->PostTask(FROM_HERE, base::BindOnce(record, &order, 3));
  EXPECT_EQ(1, g_provider->posted());
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
  EXPECT_EQ(failed, histograms.GetTotalCount(problems));
}

TEST_F(UiPumpBridgeTest, NestedDialogLoopsRunPostedTasks) {
  CreateApplication();
  bool in_dialog = false;
  bool ran_inside = false;
  bool done = false;
  std::thread poster;
  runner_->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](bool* in_dialog, bool* ran_inside, bool* done, std::thread* poster,
             scoped_refptr<base::SingleThreadTaskRunner> runner) {
            QDialog dialog;
            // Another thread posts into the dialog's loop.
            *poster = std::thread([=, &dialog] {
              runner->PostTask(FROM_HERE,
                               base::BindOnce(
                                   [](bool* in_dialog, bool* ran_inside) {
                                     *ran_inside = *in_dialog;
                                   },
                                   in_dialog, ran_inside));
              runner->PostDelayedTask(
                  FROM_HERE,
                  base::BindOnce([](QDialog* d) { d->accept(); }, &dialog),
                  TimeDelta::FromMilliseconds(5));
            });
            *in_dialog = true;
            dialog.exec();
            *in_dialog = false;
            *done = true;
          },
          &in_dialog, &ran_inside, &done, &poster, runner_));
  RunUntil([&] { return done; });
  poster.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(ran_inside);
}

TEST_F(UiPumpBridgeTest, DueDelayedWorkPostsAnEventInsteadOfATimer) {
  CreateApplication();
  pump()->ScheduleDelayedWork(TimeTicks::Now() -
                              TimeDelta::FromMilliseconds(1));
  EXPECT_EQ(1, g_provider->posted());
  EXPECT_FALSE(g_provider->timer()->isActive());
  // Already pending: no second event.
  pump()->ScheduleDelayedWork(TimeTicks::Now() -
                              TimeDelta::FromMilliseconds(1));
  EXPECT_EQ(1, g_provider->posted());
  QCoreApplication::processEvents();
}

TEST_F(UiPumpBridgeTest, TimerDelaysAreAdjustedAndCapped) {
  CreateApplication();
  pump()->ScheduleDelayedWork(TimeTicks::Now() +
                              TimeDelta::FromMicroseconds(3200));
  EXPECT_TRUE(g_provider->timer()->isActive());
  EXPECT_EQ(10, g_provider->timer()->interval());
  pump()->ScheduleDelayedWork(TimeTicks::Now() + TimeDelta::FromDays(30));
  EXPECT_EQ(INT_MAX, g_provider->timer()->interval());
  EXPECT_FALSE(g_provider->timer()->isSingleShot());

  // The loop has no delayed task: the next handled wake-up stops the timer.
  bool ran = false;
  runner_->PostTask(FROM_HERE,
                    base::BindOnce([](bool* ran) { *ran = true; }, &ran));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(g_provider->timer()->isActive());
}

TEST_F(UiPumpBridgeTest, AfterQuitWakeUpsRunNothing) {
  CreateApplication();
  pump()->Quit();
  EXPECT_FALSE(pump()->attached());
  pump()->Quit();  // Twice is harmless.
  bool ran = false;
  runner_->PostTask(FROM_HERE,
                    base::BindOnce([](bool* ran) { *ran = true; }, &ran));
  EXPECT_EQ(1, g_provider->posted());
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
  EXPECT_EQ(0, g_provider->outstanding());
  // The kit's own run does nothing either.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(ran);
}

TEST_F(UiPumpBridgeTest, OtherEventsTakeTheDefaultPath) {
  CreateApplication();
  QObject* object = g_provider;
  bool ran = false;
  runner_->PostTask(FROM_HERE,
                    base::BindOnce([](bool* ran) { *ran = true; }, &ran));
  // Another event type answers as for any QObject and runs no work.
  QObject plain;
  QEvent other(static_cast<QEvent::Type>(QEvent::User + 7));
  QEvent other_again(static_cast<QEvent::Type>(QEvent::User + 7));
  EXPECT_EQ(plain.event(&other), object->event(&other_again));
  EXPECT_FALSE(ran);
  // Sent through the application, the watcher lets the wake-up through to
  // the handler.
  QEvent wake_up(
      static_cast<QEvent::Type>(ExternalMessageProviderQt::WakeUpEventType()));
  QCoreApplication::sendEvent(g_provider, &wake_up);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(wake_up.isAccepted());
  QCoreApplication::processEvents();
}

TEST(ExternalMessageProviderQtTest, AdjustDelay) {
  ExternalMessageProviderQt provider;
  const struct {
    int in, out;
  } cases[] = {{0, 10}, {1, 10}, {9, 10}, {10, 10}, {11, 11}, {5000, 5000}};
  for (const auto& c : cases)
    EXPECT_EQ(c.out, provider.AdjustDelay(c.in)) << c.in;
  EXPECT_FALSE(provider.ScheduleWork());  // No application object.
  EXPECT_GE(ExternalMessageProviderQt::WakeUpEventType(), QEvent::User);
}

TEST(ExternalMessagePumpForUITest, DelayMilliseconds) {
  const TimeTicks now = TimeTicks() + TimeDelta::FromSeconds(1000);
  const struct {
    const char* name;
    TimeTicks when;
    int expected;
  } cases[] = {
      {"null", TimeTicks(), -1},
      {"past", now - TimeDelta::FromMilliseconds(5), 0},
      {"now", now, 0},
      {"0.2 ms", now + TimeDelta::FromMicroseconds(200), 1},
      {"3.2 ms", now + TimeDelta::FromMicroseconds(3200), 4},
      {"exactly 7 ms", now + TimeDelta::FromMilliseconds(7), 7},
      {"30 days", now + TimeDelta::FromDays(30), INT_MAX},
      {"max", TimeTicks::Max(), INT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected,
              ExternalMessagePumpForUI::DelayMilliseconds(c.when, now))
        << c.name;
  }
}

}  // namespace
}  // namespace qt_supports
