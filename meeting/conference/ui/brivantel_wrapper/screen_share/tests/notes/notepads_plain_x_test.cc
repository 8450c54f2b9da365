// The sharer's notes on a real X server (one 1280 x 720 screen) under
// openbox without a compositing manager, the program's data center sharing
// the whole screen in a room of the loopback servers and pointer and keys
// played through XTest: the notes show what the screen showed as they
// opened (not the near-black X gives a translucent window), strokes show
// green on it, the share tool bar stays above them and takes the pointer,
// the notes never take the focus, and Esc ends them and tells the tool bar.
#include <xcb/xcb.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/input_injector.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_bar_opening.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_follower.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_window.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/notes/notes_screen.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/share_x_client.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

using CC = ConfControlCenter;
using Bar = ConfScreenShareToolWidget;

constexpr QRgb kTint = qRgb(32, 64, 160);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr uint32_t kEscape = 0xff1b;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Counts the mouse moves and releases that reach a widget.
class EventLog : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      last_move = static_cast<QMouseEvent*>(event)->globalPos();
    } else if (event->type() == QEvent::MouseButtonRelease) {
      ++releases;
    }
    return false;
  }
  QPoint last_move;
  int releases = 0;
};

class PlainNotesTest : public AvRoomTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    InstallScreenShareNotepads();
    InstallScreenShareWindows();
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    x_ = std::make_unique<XClient>();
    ASSERT_TRUE(x_->ok());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
  }

  void TearDown() override {
    if (NotepadsWindow* notes = NotepadsWindow::Find())
      notes->CloseNotepads();
    Bar::CloseInstance();
    FlushDeletes();
    x_.reset();
    AvRoomTest::TearDown();
    InstallScreenShareNotepads(false);
    InstallScreenShareWindows(false);
  }

  bool MoveTo(int x, int y) {
    input_->MoveTo(x, y);
    return PumpUntil([&] { return log_.last_move == QPoint(x, y); });
  }

  std::unique_ptr<XClient> x_;
  std::unique_ptr<InputInjector> input_;
  EventLog log_;
};

TEST_F(PlainNotesTest, TheNotesLieOnTheScreensPictureBelowTheToolBar) {
  ASSERT_FALSE(kDisplay->compositor_ready());
  x_->AddWindow(QRect(0, 0, 1280, 720), kTint, /*desktop=*/true);
  ASSERT_TRUE(PumpUntil([] { return Near(ScreenPixel(640, 400), kTint); }));
  ASSERT_EQ(control()->RequestScreenShare(false, 0), 0);
  ASSERT_TRUE(PumpUntil([&] {
    SSProvider* provider = EngineSSProvider();
    return server_->ScreenSharer("chair").has_value() && provider &&
           provider->IsShareScreen();
  }));
  OpenScreenShareToolBar("chair");
  Bar* bar = Bar::FindInstance();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));

  QSignalSpy told(control(), &CC::sig_ScreenShareNotepads);
  control()->ShowScreenShareNotepads(true);
  QPointer<NotepadsWindow> notes = NotepadsWindow::Find();
  ASSERT_TRUE(notes);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(notes));
  notes->installEventFilter(&log_);
  const auto id = static_cast<xcb_window_t>(notes->winId());
  ASSERT_TRUE(
      PumpUntil([&] { return x_->RootRect(id) == QRect(0, 0, 1280, 720); }));
  // What lay beneath shows, not the near black of an unblended window.
  ASSERT_TRUE(PumpUntil([] { return Near(ScreenPixel(640, 400), kTint); }))
      << Describe(ScreenPixel(640, 400));

  // Strokes show on it.
  ASSERT_TRUE(MoveTo(200, 400));
  input_->Button(1, true);
  ASSERT_TRUE(MoveTo(400, 400));
  input_->Button(1, false);
  ASSERT_TRUE(PumpUntil([&] { return log_.releases > 0; }));
  EXPECT_EQ(notes->scene()->items().size(), 1);
  ASSERT_TRUE(PumpUntil([] { return Near(ScreenPixel(300, 400), kGreen); }))
      << Describe(ScreenPixel(300, 400));
  EXPECT_TRUE(Near(ScreenPixel(300, 420), kTint))
      << Describe(ScreenPixel(300, 420));

  // The notes never take the focus, so the window manager keeps them in
  // the normal layer, under the tool bar, which the pointer reaches.
  EXPECT_NE(x_->Active(), id);
  const auto bar_id = static_cast<xcb_window_t>(bar->winId());
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<uint32_t> stacking = x_->Stacking();
    const auto notes_at = std::find(stacking.begin(), stacking.end(), id);
    const auto bar_at = std::find(stacking.begin(), stacking.end(), bar_id);
    return notes_at != stacking.end() && bar_at != stacking.end() &&
           bar_at > notes_at;
  }));
  const QRect bar_rect = x_->RootRect(bar_id);
  input_->MoveTo(bar_rect.center().x(), bar_rect.top() + 2);
  ASSERT_TRUE(PumpUntil([&] { return bar->underMouse(); }));
  EXPECT_NE(log_.last_move, bar_rect.center());

  // Esc ends the notes and turns the Notes button off.
  ASSERT_TRUE(input_->Key(kEscape, true));
  ASSERT_TRUE(input_->Key(kEscape, false));
  ASSERT_TRUE(PumpUntil([] { return NotepadsWindow::Find() == nullptr; }));
  FlushDeletes();
  EXPECT_FALSE(notes);
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0][0].toBool());
  EXPECT_FALSE(told[1][0].toBool());
  // The keyboard is the desktop's again.
  EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

}  // namespace
}  // namespace conf
