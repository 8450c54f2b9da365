// A screenshot taken on an X screen of 16-bit pixels lands on the page as
// a picture of the region: the grab's pixels are converted to the 32-bit
// pixels the page reads. A program of its own: one X screen per process.
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_view_toolbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "tests/xvfb/xvfb_environment.h"

namespace {

const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 768, .depth = 16, .window_manager = true});

class AddedLog : public wb::IWBClientObserver {
 public:
  void OnItemAdded(wb::IWBDoc*,
                   wb::IWBPage*,
                   wb::IWBItem*,
                   wb::IWBItem* item) override {
    added.push_back(item);
  }
  std::vector<wb::IWBItem*> added;
};

class ColourWindow : public QWidget {
 public:
  explicit ColourWindow(const QColor& colour) : colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), colour_);
  }

 private:
  const QColor colour_;
};

class ScreenshotDepth16Test : public wb_testing::WhiteboardRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    bob_->engine.AddObserver(&bob_log_);
  }
  void TearDown() override {
    top_.reset();
    bob_->engine.RemoveObserver(&bob_log_);
  }

  std::unique_ptr<QWidget> top_;
  AddedLog bob_log_;
};

TEST_F(ScreenshotDepth16Test, TheRegionOfA16BitScreenLandsOnThePage) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->depth(), 16);
  wb_launcher::WhiteboardSetting setting = wb_testing::QuietSetting();
  setting.screenshot_mini_window = false;
  ASSERT_TRUE(Start(setting));
  top_ = std::make_unique<QWidget>();
  top_->move(10, 10);
  top_->resize(800, 600);
  auto* window =
      static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(top_.get()));
  ASSERT_NE(window, nullptr);
  top_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
  NewDocument(alice_, "board", 1, 1);
  auto* tabs = window->findChild<QTabBar*>("wb_doc_tabbar");
  ASSERT_TRUE(WaitFor([&] { return tabs->count() == 2; }));
  tabs->tabBarClicked(1);
  ASSERT_TRUE(WaitFor([&] {
    return WbToolBarTarget() && WbToolBarTarget()->IsCurrentPageLoaded();
  }));
  QTest::mouseClick(window->findChild<QPushButton*>("doc_mark_button"),
                    Qt::LeftButton);
  WhiteboardViewToolbar* bar = WhiteboardViewToolbar::instance();
  ASSERT_NE(bar, nullptr);

  ColourWindow marker(QColor(255, 0, 0));
  marker.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                        Qt::X11BypassWindowManagerHint);
  marker.setGeometry(850, 600, 120, 120);
  marker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
  Settle();

  bar->OnActionClicked(WhiteboardViewToolbar::kScreenshot);
  QTimer* timer = bar->screenshot_timer();
  ASSERT_NE(timer, nullptr);
  timer->stop();
  QMetaObject::invokeMethod(timer, "timeout");
  QPointer<ScreenShotWindow> shot = bar->screenshot_window();
  ASSERT_FALSE(shot.isNull());
  // The grab is of the screen's own depth.
  EXPECT_EQ(shot->screen_image().depth(), 16);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shot.data()));
  QTest::mousePress(shot.data(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(860, 610));
  QMouseEvent move(QEvent::MouseMove, QPoint(960, 690),
                   shot->mapToGlobal(QPoint(960, 690)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(shot.data(), &move);
  QTest::mouseRelease(shot.data(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(960, 690));
  QTest::keyClick(shot.data(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return bob_log_.added.size() == 1; }));
  wb::IWBItem* image = bob_log_.added.back();
  EXPECT_EQ(image->GetType(), static_cast<uint32_t>(wb::kItemImage));
  EXPECT_EQ(image->GetImageSize().width, 100);
  EXPECT_EQ(image->GetImageSize().height, 80);
}

}  // namespace
