// The video area under the real mouse, on a real X server without a window
// manager (the X server of the program, one 1280 x 720 screen), with
// pointer input played through XTest: a click shows the video's tool strip
// along the cell's top edge for its time, whose close button closes the
// video; a drag from one video onto another exchanges their cells, and the
// framebuffer shows each picture in the other's former place; a click or a
// drag on an empty cell does nothing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "input/input_injector.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_tool_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {

// The program's X server (conf_video_area_x11_test.cc).
extern const XvfbEnvironment* const kVideoAreaDisplay;

namespace {

constexpr double kChromaSlack = 20;
constexpr int kStripMilliseconds = 400;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

QRect GlobalRect(ConfVideoWindowContainer* cell) {
  auto* window = dynamic_cast<QWidget*>(cell->native_window());
  return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

class VideoInteractionX11Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kVideoAreaDisplay->display().empty());
    std::string error;
    ASSERT_TRUE(room_.Start(&error)) << error;
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
    ConfVideoContainerPanel::SetClickDelayForTesting(0);
    ConfVideoContainerPanel::SetToolStripTimeForTesting(kStripMilliseconds);
    window_ = std::make_unique<PanelWindow>(0, 1280, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->window(), 10000));
    ASSERT_TRUE(window_->WaitLaidOut());
    panel()->SetScreenLayout(16);
    ConfControlCenter* cc = room_.center()->control_center();
    for (const char* account : {"bob", "carl"})
      ASSERT_EQ(0,
                cc->OpenAccountVideo(account, room_.CameraOf(account), 0, 0));
  }
  void TearDown() override {
    window_.reset();
    FlushDeletes();
    ConfVideoContainerPanel::SetClickDelayForTesting(-1);
    ConfVideoContainerPanel::SetToolStripTimeForTesting(-1);
  }
  ConfVideoContainerPanel* panel() { return window_->panel(); }
  ConfVideoWindowContainer* Cell(int index) {
    return panel()->VisibleCells()[static_cast<size_t>(index)];
  }
  void Press(const QPoint& at) {
    input_->MoveTo(at.x(), at.y());
    input_->Button(1, true);
  }
  void Release(const QPoint& at) {
    input_->MoveTo(at.x(), at.y());
    input_->Button(1, false);
  }
  void Click(const QPoint& at) {
    Press(at);
    Release(at);
  }
  // The strip of a click on `cell`, once it shows.
  ConfVideoToolWindow* StripOf(ConfVideoWindowContainer* cell) {
    ConfVideoToolWindow* strip = nullptr;
    PumpUntil([&] {
      strip = ConfVideoToolWindow::FindOrCreate(
          cell->GetID(), cell->kind(), cell->account(), cell->device(), false);
      return strip && strip->isVisible();
    });
    return strip;
  }
  bool ShowsTint(const QRect& rect, const CameraTint& tint) {
    return PumpUntil([&] {
      return CentralChroma(
                 QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                 rect, tint.u, tint.v)
          .Matches(kChromaSlack);
    });
  }

  VideoAreaRoom room_;
  std::unique_ptr<InputInjector> input_;
  std::unique_ptr<PanelWindow> window_;
};

TEST_F(VideoInteractionX11Test,
       AClickShowsTheStripWhoseCloseButtonClosesTheVideo) {
  ConfVideoWindowContainer* bob = Cell(0);
  ASSERT_EQ("bob", bob->account());
  ASSERT_TRUE(room_.WaitSubscribers("bob", 1));
  const QRect rect = GlobalRect(bob);
  Click(rect.center());
  ConfVideoToolWindow* strip = StripOf(bob);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(rect.topLeft(), strip->geometry().topLeft());
  EXPECT_EQ(rect.width(), strip->width());
  // Its time up, the strip goes.
  EXPECT_TRUE(PumpUntil([] {
    FlushDeletes();
    return ConfVideoToolWindow::Count() == 0;
  }));
  // A click again, and the close button. The strip's time is no longer
  // than a double click's: at the same spot this click could end a double
  // click, which pops the video out instead, so it lands beyond the
  // double click's distance.
  const int beyond =
      QGuiApplication::styleHints()->mouseDoubleClickDistance() + 4;
  Click(rect.center() + QPoint(beyond, beyond));
  strip = StripOf(bob);
  ASSERT_NE(strip, nullptr);
  auto* close = strip->findChild<QPushButton*>("close_video_button");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return close->isVisible(); }));
  Click(close->mapToGlobal(close->rect().center()));
  EXPECT_TRUE(PumpUntil(
      [&] { return !panel()->FindVideoWindow("bob", room_.CameraOf("bob")); }));
  EXPECT_TRUE(room_.WaitSubscribers("bob", 0));
}

TEST_F(VideoInteractionX11Test, ADragSwapsTwoVideosAndEmptyCellsTakeNoClick) {
  ConfVideoWindowContainer* bob = Cell(0);
  ConfVideoWindowContainer* carl = Cell(1);
  ASSERT_EQ("carl", carl->account());
  const QRect bob_rect = GlobalRect(bob);
  const QRect carl_rect = GlobalRect(carl);
  ASSERT_TRUE(ShowsTint(bob_rect, VideoAreaRoom::kBob));
  ASSERT_TRUE(ShowsTint(carl_rect, VideoAreaRoom::kCarl));
  Press(bob_rect.center());
  input_->MoveTo(bob_rect.center().x() + 50, bob_rect.center().y());
  Release(carl_rect.center());
  ASSERT_TRUE(PumpUntil([&] { return Cell(0) == carl && Cell(1) == bob; }));
  EXPECT_EQ(carl_rect, GlobalRect(bob));
  EXPECT_EQ(bob_rect, GlobalRect(carl));
  EXPECT_TRUE(ShowsTint(bob_rect, VideoAreaRoom::kCarl));
  EXPECT_TRUE(ShowsTint(carl_rect, VideoAreaRoom::kBob));

  // A click and a drag within an empty cell: no strip, no move. The click
  // on a video after them shows that their turn has passed.
  ConfVideoWindowContainer* empty = Cell(3);
  ASSERT_TRUE(empty->IsFlagged());
  const QRect empty_rect = GlobalRect(empty);
  Click(empty_rect.center());
  Press(empty_rect.center());
  input_->MoveTo(empty_rect.center().x() + 40, empty_rect.center().y() + 30);
  Release(empty_rect.center() + QPoint(40, 30));
  Click(GlobalRect(Cell(0)).center());
  ASSERT_NE(nullptr, StripOf(Cell(0)));
  EXPECT_EQ(1, ConfVideoToolWindow::Count());
  EXPECT_EQ(empty, Cell(3));
  EXPECT_EQ(carl, Cell(0));
  EXPECT_EQ(bob, Cell(1));
}

}  // namespace
}  // namespace conf
