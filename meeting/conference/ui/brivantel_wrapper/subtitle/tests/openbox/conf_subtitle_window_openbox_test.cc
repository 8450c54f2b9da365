// The subtitle strip on a real X server under the openbox window manager
// (one 1280 x 720 screen), checked on the framebuffer, with the pointer
// played through XTest: the strip's opaque background spans the screen's
// width at its top edge and stays above a decorated window raised after
// it; a drag through the X server moves it down 300 pixels and leaves it
// as wide as the screen; a scrolling text moves on the screen tick by
// tick; under the pointer a translucent background shows opaque.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "base/scoped_temp_dir.h"
#include "input/input_injector.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/tests/support/subtitle_records.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

constexpr QRgb kBackground = 0xff2040c0;
constexpr QRgb kWindowColour = 0xff20c040;

class SubtitleWindowOpenboxTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUiThread();
    dir_ = new base::ScopedTempDir;
    ASSERT_TRUE(dir_->CreateUniqueTempDir());
    ASSERT_TRUE(MakeTestProgramFolder(dir_->GetPath()));
    ASSERT_TRUE(ConfDataCenter::GetInstance(true)->Init(nullptr));
  }
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
    // Style 2 puts the text at the right edge: the left half of the strip
    // shows its background only.
    strip_ = ConfSubtitleWindow::GetInstance(true);
    strip_->SetSubtitle(RunningSubtitle("Subtitle", 0, 2, 0, kBackground));
    strip_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip_, 10000));
  }
  void TearDown() override {
    input_->Button(1, false);
    window_.reset();
    delete ConfSubtitleWindow::GetInstance(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A decorated window in `kWindowColour` over the screen's top half,
  // shown and raised after the strip.
  void ShowRaisedWindow() {
    window_ = std::make_unique<QWidget>();
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgb(kWindowColour));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
    window_->setGeometry(0, 0, 1280, 400);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 10000));
    window_->raise();
    window_->activateWindow();
  }

  static base::ScopedTempDir* dir_;
  std::unique_ptr<InputInjector> input_;
  ConfSubtitleWindow* strip_ = nullptr;
  std::unique_ptr<QWidget> window_;
};

base::ScopedTempDir* SubtitleWindowOpenboxTest::dir_ = nullptr;

TEST_F(SubtitleWindowOpenboxTest, TheStripStaysAboveARaisedWindow) {
  ShowRaisedWindow();
  const int height = strip_->height();
  EXPECT_EQ(QRect(0, 0, 1280, height), strip_->geometry());
  // The window is up: its colour shows below the strip.
  ASSERT_TRUE(
      PumpUntil([&] { return RowShows(height + 60, 0, 1280, kWindowColour); },
                base::TimeDelta::FromSeconds(10)));
  // The strip's own background, opaque, in the rows above and below its
  // text across the screen's width, and beside the text in its middle.
  EXPECT_TRUE(RowShows(0, 0, 1280, kBackground));
  EXPECT_TRUE(RowShows(height - 1, 0, 1280, kBackground));
  EXPECT_TRUE(RowShows(height / 2, 0, 640, kBackground));
  EXPECT_TRUE(RowShows(height / 2, 1275, 1280, kBackground));
}

TEST_F(SubtitleWindowOpenboxTest, ADragMovesTheStripDown300Pixels) {
  const int height = strip_->height();
  const QPoint start(200, height / 2);
  input_->MoveTo(start.x(), start.y());
  input_->Button(1, true);
  // In steps, as a hand moves, each seen by the strip before the next.
  for (int dy = 30; dy <= 300; dy += 30) {
    input_->MoveTo(start.x() + dy / 3, start.y() + dy);
    ASSERT_TRUE(PumpUntil([&] { return strip_->y() == dy; },
                          base::TimeDelta::FromSeconds(10)))
        << dy << " " << strip_->y();
  }
  input_->Button(1, false);
  // Released, the strip keeps its height and goes back to the screen's
  // left edge at its full width.
  ASSERT_TRUE(PumpUntil(
      [&] { return strip_->geometry() == QRect(0, 300, 1280, height); },
      base::TimeDelta::FromSeconds(10)));
  ASSERT_TRUE(
      PumpUntil([&] { return RowShows(300 + height / 2, 0, 640, kBackground); },
                base::TimeDelta::FromSeconds(10)));
  EXPECT_TRUE(RowShows(300, 0, 1280, kBackground));
  EXPECT_TRUE(RowShows(300 + height - 1, 0, 1280, kBackground));
  // The top of the screen no longer shows it.
  EXPECT_FALSE(RowShows(height / 2, 0, 640, kBackground));
}

TEST_F(SubtitleWindowOpenboxTest, AScrollingTextMovesTwoPixelsATick) {
  strip_->SetSubtitle(
      RunningSubtitle("Scrolling subtitle", 10, 3, 0, kBackground));
  strip_->scroll_timer()->stop();
  const int middle = strip_->height() / 2;
  const int right = strip_->text_rect().right();
  ASSERT_GT(right, 100);
  int shown = -1;
  ASSERT_TRUE(PumpUntil(
      [&] {
        shown = LastColumnUnlike(middle, 0, 1280, kBackground);
        return shown > 50 && std::abs(shown - right) < 12;
      },
      base::TimeDelta::FromSeconds(10)))
      << shown << " " << right;
  for (int tick = 0; tick < 10; ++tick)
    QMetaObject::invokeMethod(strip_, "OnScrollTimer");
  const int moved = shown - 20;
  EXPECT_TRUE(PumpUntil(
      [&] { return LastColumnUnlike(middle, 0, 1280, kBackground) == moved; },
      base::TimeDelta::FromSeconds(10)))
      << LastColumnUnlike(middle, 0, 1280, kBackground) << " " << moved;
}

TEST_F(SubtitleWindowOpenboxTest, UnderThePointerTheBackgroundIsOpaque) {
  // Half transparent: without a compositor the framebuffer shows some
  // other colour until the pointer is over the strip.
  constexpr QRgb kTranslucent = (kBackground & 0x00ffffff) | 0x80000000;
  strip_->SetSubtitle(RunningSubtitle("Subtitle", 0, 2, 0, kTranslucent));
  input_->MoveTo(640, 600);
  ASSERT_TRUE(PumpUntil([&] { return !strip_->hovered(); },
                        base::TimeDelta::FromSeconds(10)));
  ASSERT_TRUE(PumpUntil([&] { return !RowShows(0, 0, 640, kBackground); },
                        base::TimeDelta::FromSeconds(10)));
  input_->MoveTo(200, strip_->height() / 2);
  ASSERT_TRUE(PumpUntil([&] { return strip_->hovered(); },
                        base::TimeDelta::FromSeconds(10)));
  EXPECT_TRUE(PumpUntil([&] { return RowShows(0, 0, 1280, kBackground); },
                        base::TimeDelta::FromSeconds(10)));
  input_->MoveTo(640, 600);
  EXPECT_TRUE(PumpUntil([&] { return !RowShows(0, 0, 640, kBackground); },
                        base::TimeDelta::FromSeconds(10)));
}

// A stand-in primary frame: a frameless window with a title bar and a tool
// bar of the frame's names along its top.
QWidget* g_frame = nullptr;
QWidget* StandInFrame() {
  return g_frame;
}

// A bar of `name` in `colour` across `frame` at `top`.
void AddBar(QWidget* frame,
            const char* name,
            QRgb colour,
            int top,
            int height) {
  auto* bar = new QWidget(frame);
  bar->setObjectName(QLatin1String(name));
  QPalette palette;
  palette.setColor(QPalette::Window, QColor::fromRgb(colour));
  bar->setPalette(palette);
  bar->setAutoFillBackground(true);
  bar->setGeometry(0, top, frame->width(), height);
}

// The strip stands just below the primary frame's title and tool bars
// where it would cover them (with the frame's minimise and close buttons);
// hidden bars (a full-screen frame) or bars lower down leave it at the
// screen's top.
TEST_F(SubtitleWindowOpenboxTest, TheStripLeavesTheFramesBarsInSight) {
  constexpr QRgb kTitleColour = 0xffc02020;
  constexpr QRgb kToolColour = 0xffe0e020;
  constexpr int kTitleHeight = 40;
  constexpr int kToolHeight = 30;
  struct Case {
    const char* what;
    // Empty: maximised, as the program shows its frame.
    QRect frame;
    bool bars_shown;
    int strip_top;
  } const kCases[] = {
      {"maximised frame", QRect(), true, kTitleHeight + kToolHeight},
      {"full screen", QRect(), false, 0},
      {"frame lower down", QRect(0, 400, 1280, 300), true, 0},
  };
  SetPrimaryFrameLookup(&StandInFrame);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    delete ConfSubtitleWindow::GetInstance(false);
    QWidget frame(nullptr, Qt::FramelessWindowHint);
    const QRect place = c.frame.isEmpty() ? QRect(0, 0, 1280, 720) : c.frame;
    frame.resize(place.size());
    AddBar(&frame, kMainframeTitleBarName, kTitleColour, 0, kTitleHeight);
    AddBar(&frame, kMainframeToolBarName, kToolColour, kTitleHeight,
           kToolHeight);
    for (QWidget* bar : frame.findChildren<QWidget*>())
      bar->setVisible(c.bars_shown);
    if (c.frame.isEmpty()) {
      frame.showMaximized();
    } else {
      frame.setGeometry(c.frame);
      frame.show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, 10000));
    ASSERT_TRUE(PumpUntil([&] { return frame.geometry() == place; },
                          base::TimeDelta::FromSeconds(10)));
    g_frame = &frame;

    strip_ = ConfSubtitleWindow::GetInstance(true);
    strip_->SetSubtitle(RunningSubtitle("Subtitle", 0, 2, 0, kBackground));
    strip_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip_, 10000));
    const int height = strip_->height();
    EXPECT_EQ(QRect(0, c.strip_top, 1280, height), strip_->geometry());
    ASSERT_TRUE(PumpUntil(
        [&] { return RowShows(c.strip_top + height / 2, 0, 640, kBackground); },
        base::TimeDelta::FromSeconds(10)));
    if (c.strip_top > 0) {
      // Both bars, right edges included, are whole above the strip.
      EXPECT_TRUE(RowShows(kTitleHeight / 2, 0, 1280, kTitleColour));
      EXPECT_TRUE(
          RowShows(kTitleHeight + kToolHeight / 2, 0, 1280, kToolColour));
    }
    delete ConfSubtitleWindow::GetInstance(false);
    g_frame = nullptr;
  }
  SetPrimaryFrameLookup(nullptr);
}

}  // namespace
}  // namespace conf
