/*
 * Checks the process-wide registry of windows behind WidgetManager: who is in it, in which order
 * CloseAll() visits them, and what happens when windows vanish or appear during the walk. Each
 * LoggedWindow writes its name to the fixture's log when visited, so the log gives the order and
 * RegisteredCount() what is left.
 */
#include "widgets/widget_manager.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"

namespace {

// A closable window that writes its visits into a shared log.
class LoggedWindow : public QWidget, public WidgetManager {
 public:
  LoggedWindow(std::string name,
               std::vector<std::string>* log,
               QWidget* parent = nullptr)
      : QWidget(parent), name_(std::move(name)), log_(log) {}

  // Logs before anything else, and runs on_close last, so that a callback can change the registry
  // in the middle of CloseAll()'s walk.
  void CloseWidget() override {
    log_->push_back(name_);
    close();
    if (on_close)
      on_close();
  }

  std::function<void()> on_close;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class WidgetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_testing::TestApp();
    // The registry is shared by all tests of the process; a window left over from an earlier one
    // would spoil the counts and the order.
    ASSERT_EQ(WidgetManager::RegisteredCount(), 0);
  }
  std::vector<std::string> log_;
};

TEST_F(WidgetManagerTest, EmptyRegistryDoesNothing) {
  WidgetManager::CloseAll(false);
  WidgetManager::CloseAll(true);
  EXPECT_EQ(WidgetManager::RegisteredCount(), 0);
}

TEST_F(WidgetManagerTest, ClosesInConstructionOrderAndKeepsWindowsWithout) {
  // These live on the stack, so CloseAll(false) may close them but must not delete them; they stay
  // registered, hidden.
  LoggedWindow a("a", &log_), b("b", &log_), c("c", &log_);
  for (LoggedWindow* w : {&a, &b, &c})
    w->show();
  EXPECT_EQ(WidgetManager::RegisteredCount(), 3);
  WidgetManager::CloseAll(false);
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(a.isVisible() || b.isVisible() || c.isVisible());
  EXPECT_EQ(WidgetManager::RegisteredCount(), 3);
}

TEST_F(WidgetManagerTest, DestroyEmptiesTheRegistry) {
  // CloseAll(true) deletes these. The log holds copies of the names, so it can be read afterwards.
  new LoggedWindow("a", &log_);
  new LoggedWindow("b", &log_);
  WidgetManager::CloseAll(true);
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(WidgetManager::RegisteredCount(), 0);
}

TEST_F(WidgetManagerTest, WindowDestroyedElsewhereIsNotVisited) {
  LoggedWindow a("a", &log_);
  {
    LoggedWindow gone("gone", &log_);
    EXPECT_EQ(WidgetManager::RegisteredCount(), 2);
  }
  EXPECT_EQ(WidgetManager::RegisteredCount(), 1);
  WidgetManager::CloseAll(false);
  EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
}

TEST_F(WidgetManagerTest, OwnedWindowDeletedWithItsOwnerIsNotVisitedAgain) {
  // The owner comes first, so deleting it deletes the owned window that is
  // still ahead in the walk.
  auto* owner = new LoggedWindow("owner", &log_);
  // The registry order is owner, owned, last. "owned" dies with its owner before its turn, so its
  // name is missing from the log.
  new LoggedWindow("owned", &log_, owner);
  auto* last = new LoggedWindow("last", &log_);
  (void)last;
  WidgetManager::CloseAll(true);
  EXPECT_EQ(log_, (std::vector<std::string>{"owner", "last"}));
  EXPECT_EQ(WidgetManager::RegisteredCount(), 0);
}

TEST_F(WidgetManagerTest, WindowsCreatedWhileClosingAreLeftAlone) {
  std::unique_ptr<LoggedWindow> created;
  auto* a = new LoggedWindow("a", &log_);
  // Runs while CloseAll() is at "a", so the new window is registered during the walk. It must be
  // neither visited nor deleted: the unique_ptr still owns it, and the count stays 1 until the
  // reset.
  a->on_close = [&] {
    if (!created)
      created = std::make_unique<LoggedWindow>("created", &log_);
  };
  new LoggedWindow("b", &log_);
  WidgetManager::CloseAll(true);
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(WidgetManager::RegisteredCount(), 1);
  created.reset();
  EXPECT_EQ(WidgetManager::RegisteredCount(), 0);
}

}  // namespace
