// The item pop-up: where and when it shows the options bar, what it
// ignores, the shrink state it keeps, and the choices it passes on.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"
#include "meeting/whiteboard/views/qt/wb_views_popup_menu.h"

namespace wb {
namespace {

// 127 has the seven low bits set. Show() uses it by default, so tests that name no flags get the
// full 20 x 140 bar.
constexpr int32_t kAllAttributes = 127;

// Keeps what the pop-up passes on in order of arrival. One call fills masks and configs together,
// so masks[i] belongs to configs[i]; tests check the sizes before they index.
class PopupTargetLog : public IWBPopupMenu::Target {
 public:
  void OnItemDrawConfigChanged(int32_t mask,
                               const WBItemDrawConfig& config) override {
    masks.push_back(mask);
    configs.push_back(config);
  }
  void OnItemOrderChanged(int32_t order) override { orders.push_back(order); }

  std::vector<int32_t> masks;
  std::vector<WBItemDrawConfig> configs;
  std::vector<int32_t> orders;
};

class WbViewsPopupMenuTest : public ::testing::Test {
 protected:
  // The window is as large as the bounds Show() passes, so the bar's geometry in the window can be
  // compared with the requested point directly.
  WbViewsPopupMenuTest() {
    window_.resize(400, 300);
    popup_.SetTarget(&target_);
  }

  void Show(const gfx::Point& at,
            int64_t delay_ms = 0,
            int32_t flags = kAllAttributes) {
    // Flags and delay vary from call to call, while the bounds stay 400 x 300 and the
    // configuration is whatever config_ holds at that moment. A test therefore sets config_ before
    // it calls this.
    popup_.Show(&window_, gfx::Rect(0, 0, 400, 300), at, flags, config_,
                base::TimeDelta::FromMilliseconds(delay_ms));
  }
  // Calls the slot by its name, so no test has to wait for a real timeout. invokeMethod() answers
  // false when no such slot exists, which means that a renamed slot fails here at run time and not
  // at compile time.
  void RunShowTimer() {
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&popup_, "OnTimeWithShowOptionsToolbar"));
  }
  // Sends a real mouse press to the middle of the button, so the state change takes the same way
  // as a user's. The ASSERT leaves this helper alone, not the test that called it.
  void PressShrinkButton() {
    WBViewsOptionsToolbar* bar = popup_.options_toolbar();
    ASSERT_NE(bar, nullptr);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->ShrinkButtonRect().center());
  }
  // Runs the deletions the pop-up left for the event loop.
  static void RunDeferredDeletes() {
    // A null receiver means the posted deletions of all objects. The tests run no event loop of
    // their own here, so without this call the QPointer and findChildren checks would still see
    // the old objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // First: the widgets need the application.
  const bool application_ = (qttest::EnsureApplication(), true);
  QWidget window_;
  PopupTargetLog target_;
  WBItemDrawConfig config_;
  // Declared last and so destroyed first, while the window and the target it was given are still
  // alive.
  WbViewsPopupMenu popup_;
};

// Touching an edge already counts as outside. With bounds of 400 x 300, x = 379 ends at 399 and is
// shown, x = 380 ends at 400 and is not; likewise y = 159 ends at 299 and y = 160 at 300.
TEST_F(WbViewsPopupMenuTest, ShowsOnlyStrictlyInsideTheBounds) {
  // The bar of every attribute is 20 x 140.
  struct Case {
    const char* name;
    gfx::Point at;
    bool shown;
  } kCases[] = {
      {"well inside", {100, 100}, true},
      {"a pixel from every edge", {1, 1}, true},
      {"a pixel from the right and bottom edges", {379, 159}, true},
      {"on the left edge", {0, 100}, false},
      {"on the top edge", {100, 0}, false},
      {"touching the right edge", {380, 100}, false},
      {"touching the bottom edge", {100, 160}, false},
      {"outside", {-30, 500}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Show(c.at);
    EXPECT_EQ(popup_.IsShown(), c.shown);
    WBViewsOptionsToolbar* bar = popup_.options_toolbar();
    if (c.shown) {
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->parentWidget(), &window_);
      EXPECT_EQ(bar->geometry(), QRect(c.at.x(), c.at.y(), 20, 140));
      EXPECT_FALSE(bar->isHidden());
      EXPECT_EQ(popup_.show_timer(), nullptr);
    } else {
      EXPECT_EQ(bar, nullptr);
    }
    // A bar left showing would make the next case's Show() do nothing, so each round ends hidden.
    // The deletions have to run before the window's children are counted.
    popup_.Hide();
    RunDeferredDeletes();
    // No bar is left on the window, shown or not.
    EXPECT_TRUE(window_.findChildren<WBViewsOptionsToolbar*>().isEmpty());
  }
  // The bar takes the attributes and the configuration it is given.
  config_.penWidth = 4.0f;
  // 0x1F sets five of the seven bits, which makes the bar 110 high instead of 140.
  Show({50, 50}, 0, 0x1F);
  ASSERT_TRUE(popup_.IsShown());
  EXPECT_EQ(popup_.options_toolbar()->flags(), 0x1F);
  EXPECT_EQ(popup_.options_toolbar()->config(), config_);
  EXPECT_EQ(popup_.options_toolbar()->size(), QSize(20, 110));
}

// IsShown() is already true while the bar waits: the bar exists with its final place but stays
// hidden until the slot runs. The timer is dropped then, and the same bar remains.
TEST_F(WbViewsPopupMenuTest, ADelayedBarAppearsOnlyWhenTheTimerRuns) {
  Show({100, 100}, 500);
  ASSERT_TRUE(popup_.IsShown());
  WBViewsOptionsToolbar* bar = popup_.options_toolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isHidden());
  QTimer* timer = popup_.show_timer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 500);
  RunShowTimer();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(popup_.show_timer(), nullptr);
  EXPECT_TRUE(popup_.IsShown());
}

TEST_F(WbViewsPopupMenuTest, ASecondShowIsIgnored) {
  // With no delay the timer is null before and after the second call. With 500 ms the second call,
  // which asks for no delay, must not bring the waiting bar forward.
  for (int64_t delay : {0, 500}) {
    SCOPED_TRACE(delay);
    Show({100, 100}, delay);
    WBViewsOptionsToolbar* bar = popup_.options_toolbar();
    QTimer* timer = popup_.show_timer();
    ASSERT_NE(bar, nullptr);
    Show({200, 50}, 0, 0);
    EXPECT_EQ(popup_.options_toolbar(), bar);
    EXPECT_EQ(popup_.show_timer(), timer);
    EXPECT_EQ(bar->geometry(), QRect(100, 100, 20, 140));
    EXPECT_EQ(bar->flags(), kAllAttributes);
    EXPECT_EQ(bar->isHidden(), delay > 0);
    EXPECT_EQ(window_.findChildren<WBViewsOptionsToolbar*>().size(), 1);
    popup_.Hide();
    RunDeferredDeletes();
  }
}

TEST_F(WbViewsPopupMenuTest, HideWhileWaitingCancelsTheAppearance) {
  Show({100, 100}, 500);
  // QPointer turns null when its object is destroyed, so the test can tell a bar that was merely
  // hidden from one that was deleted.
  QPointer<WBViewsOptionsToolbar> bar = popup_.options_toolbar();
  QPointer<QTimer> timer = popup_.show_timer();
  ASSERT_TRUE(bar && timer);
  popup_.Hide();
  EXPECT_FALSE(popup_.IsShown());
  EXPECT_EQ(popup_.show_timer(), nullptr);
  // Holds whether the timer is already gone or still awaits deletion, as long as it no longer
  // runs.
  EXPECT_FALSE(timer && timer->isActive());
  // The slot run late shows nothing.
  RunShowTimer();
  EXPECT_FALSE(popup_.IsShown());
  RunDeferredDeletes();
  EXPECT_TRUE(bar.isNull());
  EXPECT_TRUE(timer.isNull());
  // Hiding again, with nothing shown, is harmless.
  popup_.Hide();
  EXPECT_FALSE(popup_.IsShown());
}

TEST_F(WbViewsPopupMenuTest, TheShrinkStateLastsToTheNextShow) {
  Show({100, 100});
  PressShrinkButton();
  EXPECT_TRUE(popup_.shrink());
  EXPECT_EQ(popup_.options_toolbar()->geometry(), QRect(100, 100, 20, 20));
  popup_.Hide();
  // Shrunk, the bar fits where the full bar would touch the bottom edge.
  Show({100, 270});
  // Being shown proves that the kept state entered the bounds check: 270 + 20 = 290 stays under
  // 300, while 270 + 140 = 410 would not.
  ASSERT_TRUE(popup_.IsShown());
  WBViewsOptionsToolbar* bar = popup_.options_toolbar();
  EXPECT_TRUE(bar->shrink());
  EXPECT_EQ(bar->geometry(), QRect(100, 270, 20, 20));
  // Opened again it reaches past the bounds: they are not asked again.
  PressShrinkButton();
  EXPECT_FALSE(popup_.shrink());
  EXPECT_EQ(bar->geometry(), QRect(100, 270, 20, 140));
  popup_.Hide();
  Show({100, 100});
  EXPECT_FALSE(popup_.options_toolbar()->shrink());
  // A report of the state it has already changes nothing.
  popup_.OnOptionsToolbarShrinkStateChanged(false);
  EXPECT_EQ(popup_.options_toolbar()->size(), QSize(20, 140));
  // None of this reaches the target.
  EXPECT_TRUE(target_.masks.empty());
  EXPECT_TRUE(target_.orders.empty());
}

TEST_F(WbViewsPopupMenuTest, TheBarsChoicesReachTheTarget) {
  config_.brushColor = static_cast<int32_t>(0xFF102030u);
  Show({100, 100});
  WBViewsOptionsToolbar* bar = popup_.options_toolbar();
  ASSERT_NE(bar, nullptr);
  // The alpha replaces the top byte alone: 0xFF102030 becomes 0x40102030. The colour is stored
  // signed, hence the casts around it.
  bar->onBrushColorAlphaChanged(0x40);
  QAction bottom(QStringLiteral("Bottom"));
  // The order travels as the action's data, not its text; 1 has to arrive as kOrderBottom.
  bottom.setData(1);
  bar->onOrderTypeChanged(&bottom);
  ASSERT_EQ(target_.masks, std::vector<int32_t>{kDrawBrushColor});
  EXPECT_EQ(static_cast<uint32_t>(target_.configs[0].brushColor), 0x40102030u);
  EXPECT_EQ(target_.orders, std::vector<int32_t>{kOrderBottom});
  // Without a target the choices go nowhere.
  popup_.SetTarget(nullptr);
  EXPECT_EQ(popup_.GetTarget(), nullptr);
  bar->onBrushColorAlphaChanged(0x50);
  bar->onOrderTypeChanged(&bottom);
  EXPECT_EQ(target_.masks.size(), 1u);
  EXPECT_EQ(target_.orders.size(), 1u);
}

// The main window hides the pop-up when a choice changes its page; the
// choice comes from inside the bar's own menu.
class HidingTarget : public IWBPopupMenu::Target {
 public:
  explicit HidingTarget(IWBPopupMenu* popup) : popup_(popup) {}
  void OnItemDrawConfigChanged(int32_t, const WBItemDrawConfig&) override {}
  void OnItemOrderChanged(int32_t order) override {
    orders.push_back(order);
    // Re-enters the pop-up while the call from the bar's menu is still on the stack.
    popup_->Hide();
  }
  std::vector<int32_t> orders;

 private:
  IWBPopupMenu* const popup_;
};

TEST_F(WbViewsPopupMenuTest, AChoiceMayHideTheBarFromInsideItsMenu) {
  HidingTarget hiding(&popup_);
  popup_.SetTarget(&hiding);
  window_.show();
  Show({100, 100});
  QPointer<WBViewsOptionsToolbar> bar = popup_.options_toolbar();
  ASSERT_TRUE(bar);
  bool chosen = false;
  // Queued before the press, because the press does not return until the menu has closed. The
  // menu's own event loop runs the lambda; chosen shows afterwards that it really found a menu.
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
          return;
        chosen = true;
        // "Top", then the menu closes with the bar already hidden.
        menu->actions().front()->trigger();
        // Pushes pending deletions through with the menu still open; the close that follows needs
        // the menu to have survived them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu->close();
      },
      Qt::QueuedConnection);
  QTest::mousePress(
      bar, Qt::LeftButton, Qt::NoModifier,
      bar->ButtonRect(WBViewsOptionsToolbar::kOrderButton).center());
  EXPECT_TRUE(chosen);
  EXPECT_EQ(hiding.orders, std::vector<int32_t>{kOrderTop});
  EXPECT_FALSE(popup_.IsShown());
  RunDeferredDeletes();
  EXPECT_TRUE(bar.isNull());
  // The local target dies at the end of this test, before popup_ does, so the fixture's own target
  // is put back.
  popup_.SetTarget(&target_);
}

// The window takes the waiting bar with it while the timer is still pending. The pop-up has to
// notice, since the late slot and the Hide() that follow must not touch the dead bar.
TEST_F(WbViewsPopupMenuTest, TheWindowMayGoFirst) {
  auto window = std::make_unique<QWidget>();
  window->resize(400, 300);
  popup_.Show(window.get(), gfx::Rect(0, 0, 400, 300), gfx::Point(100, 100),
              kAllAttributes, config_, base::TimeDelta::FromMilliseconds(500));
  ASSERT_TRUE(popup_.IsShown());
  window.reset();
  EXPECT_FALSE(popup_.IsShown());
  RunShowTimer();
  popup_.Hide();
  EXPECT_FALSE(popup_.IsShown());
}

}  // namespace
}  // namespace wb
