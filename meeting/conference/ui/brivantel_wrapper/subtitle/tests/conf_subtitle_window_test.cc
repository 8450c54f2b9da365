// The subtitle window (offscreen, over an initialised data center without
// a room): the layout of every font size level, speed and style, the
// scroll driven tick by tick, the hover's opaque fill on the window's own
// grab, and the control center's hooks that show, update and close it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <limits>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/tests/support/subtitle_records.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

QConfSubtitle Subtitle(const std::string& text,
                       uint32_t level,
                       uint32_t style,
                       int32_t speed,
                       uint32_t background = 0x80102030) {
  return RunningSubtitle(text, level, style, speed, background);
}

class SubtitleWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUiThread();
    dir_ = new base::ScopedTempDir;
    ASSERT_TRUE(dir_->CreateUniqueTempDir());
    ASSERT_TRUE(MakeTestProgramFolder(dir_->GetPath()));
    ASSERT_TRUE(ConfDataCenter::GetInstance(true)->Init(nullptr));
  }
  void TearDown() override {
    delete ConfSubtitleWindow::GetInstance(false);
    InstallSubtitleWindowMaker(false);
  }
  static base::ScopedTempDir* dir_;
};

base::ScopedTempDir* SubtitleWindowTest::dir_ = nullptr;

TEST_F(SubtitleWindowTest, TheLayoutFollowsLevelStyleAndSpeed) {
  struct Level {
    uint32_t level;
    int points;
  } const kLevels[] = {{0, 24},  {4, 24},
                       {5, 30},  {10, 60},
                       {14, 80}, {std::numeric_limits<uint32_t>::max(), 80}};
  struct Speed {
    int32_t speed;
    int period;
  } const kSpeeds[] = {{-5, 75},
                       {0, 45},
                       {5, 15},
                       {std::numeric_limits<int32_t>::max(), 15},
                       {std::numeric_limits<int32_t>::min(), 75}};
  ConfSubtitleWindow* window = ConfSubtitleWindow::GetInstance(true);
  ASSERT_TRUE(window);
  EXPECT_EQ(window, ConfSubtitleWindow::GetInstance(false));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  const int width = window->width();
  EXPECT_EQ(QApplication::primaryScreen()->geometry().width(), width);
  for (const Level& l : kLevels) {
    for (const Speed& s : kSpeeds) {
      for (uint32_t style = 0; style <= 4; ++style) {
        SCOPED_TRACE(testing::Message()
                     << l.level << " " << s.speed << " " << style);
        window->SetSubtitle(Subtitle("Welcome", l.level, style, s.speed));
        EXPECT_EQ(l.points, window->text_font().pointSize());
        const QFontMetrics metrics(window->text_font());
        EXPECT_EQ(metrics.height() + 20, window->height());
        if (style == 3) {
          EXPECT_TRUE(window->scroll_timer()->isActive());
          EXPECT_EQ(s.period, window->scroll_timer()->interval());
          EXPECT_EQ(metrics.horizontalAdvance("Welcome"),
                    window->text_rect().width());
          EXPECT_EQ(metrics.height() + 20, window->text_rect().height());
        } else {
          EXPECT_FALSE(window->scroll_timer()->isActive());
          EXPECT_EQ(QRect(10, 0, width - 20, window->height()),
                    window->text_rect());
        }
      }
    }
  }
  window->SetSubtitle(Subtitle("", 0, 0, 0));
  EXPECT_EQ("Conference subtitles", window->text());
}

TEST_F(SubtitleWindowTest, TheTextScrollsTwoPixelsATickAndReenters) {
  ConfSubtitleWindow* window = ConfSubtitleWindow::GetInstance(true);
  window->SetSubtitle(Subtitle("Scrolling text", 0, 0, 0));
  window->SetSubtitle(Subtitle("Scrolling text", 0, 3, 0));
  // After a still style the first pass starts at the margin.
  EXPECT_EQ(10, window->text_rect().left());
  const int text_width = window->text_rect().width();
  int ticks = 0;
  while (window->text_rect().right() > 2) {
    const int left = window->text_rect().left();
    QMetaObject::invokeMethod(window, "OnScrollTimer");
    ASSERT_EQ(left - 2, window->text_rect().left());
    ASSERT_LT(++ticks, 100000);
  }
  QMetaObject::invokeMethod(window, "OnScrollTimer");
  EXPECT_EQ(window->width() - 1, window->text_rect().left());
  EXPECT_EQ(text_width, window->text_rect().width());
  // Under the mouse the text stands still.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(window, &enter);
  const QRect standing = window->text_rect();
  QMetaObject::invokeMethod(window, "OnScrollTimer");
  EXPECT_EQ(standing, window->text_rect());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window, &leave);
  QMetaObject::invokeMethod(window, "OnScrollTimer");
  EXPECT_EQ(standing.left() - 2, window->text_rect().left());
}

TEST_F(SubtitleWindowTest, TheBackgroundIsOpaqueUnderTheMouse) {
  ConfSubtitleWindow* window = ConfSubtitleWindow::GetInstance(true);
  window->SetSubtitle(Subtitle("x", 0, 1, 0, 0x40ff0000));
  window->show();
  QImage image = window->grab().toImage();
  // A corner far from the text: the background with its own alpha.
  QColor corner = image.pixelColor(image.width() - 2, 1);
  EXPECT_EQ(0x40, corner.alpha());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(window, &enter);
  image = window->grab().toImage();
  corner = image.pixelColor(image.width() - 2, 1);
  EXPECT_EQ(255, corner.alpha());
  EXPECT_EQ(QColor(255, 0, 0), corner.toRgb());
}

TEST_F(SubtitleWindowTest, TheControlCenterShowsUpdatesAndCloses) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  ASSERT_TRUE(control);
  // Without the hooks nothing opens.
  control->UpdateSubtitleWindow(Subtitle("a", 0, 0, 0));
  EXPECT_FALSE(ConfSubtitleWindow::GetInstance(false));
  InstallSubtitleWindowMaker(true);
  control->UpdateSubtitleWindow(Subtitle("first", 0, 0, 0));
  ConfSubtitleWindow* window = ConfSubtitleWindow::GetInstance(false);
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  control->UpdateSubtitleWindow(Subtitle("second", 10, 3, 2));
  EXPECT_EQ(window, ConfSubtitleWindow::GetInstance(false));
  EXPECT_EQ("second", window->text());
  QPointer<ConfSubtitleWindow> closed(window);
  control->CloseSubtitleWindow();
  EXPECT_FALSE(ConfSubtitleWindow::GetInstance(false));
  // Deleted once the loop handles its deferred deletions.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  // The next display makes a new window.
  control->UpdateSubtitleWindow(Subtitle("third", 0, 0, 0));
  EXPECT_TRUE(ConfSubtitleWindow::GetInstance(false));
}

}  // namespace
}  // namespace conf
