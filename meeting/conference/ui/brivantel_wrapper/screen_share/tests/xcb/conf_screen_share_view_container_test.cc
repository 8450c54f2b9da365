// The screen-share view container on a real X server over the program's
// data center in a room of the loopback servers: the one cell keeps a
// spare window container; window containers are handed out, taken back
// and numbered; a viewer is made once per sharer and subscribed to the
// engine; display-mode changes reach the viewer in use. A headless peer
// shares the screen with a green window on it: the cell shows grey until
// its first picture, then the green; removing the window container while
// pictures arrive is safe.
#include <unistd.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_container.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_viewing.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/xcb/screen_share_test_display.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_container.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/screenshare/views/qt/ss_viewer.h"
#include "meeting/screenshare/views/qt/ss_views_window.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/xvfb/screen_grab.h"

namespace conf {
namespace {

class ViewContainerTest : public AvRoomTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(Desk()->ok());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The share's windows as the program arranges them.
    InstallScreenShareWindows();
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    if (HasFatalFailure())
      return;
    view_ = std::make_unique<ConfScreenShareViewContainer>();
    view_->setWindowFlag(Qt::FramelessWindowHint);
    view_->setGeometry(660, 100, 600, 400);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    ASSERT_TRUE(PumpUntil([&] { return view_->root()->child_count() == 1; }));
  }
  void TearDown() override {
    ConfScreenShareToolWidget::CloseInstance();
    delete ConfScreenShareViewWidget::GetInstance(false);
    view_.reset();
    if (window_)
      Desk()->DestroyWindow(window_);
    peer_.reset();
    AvRoomTest::TearDown();
    InstallScreenShareWindows(false);
  }

  ConfScreenShareViewWindowContainer* Child(int index) const {
    return dynamic_cast<ConfScreenShareViewWindowContainer*>(
        view_->root()->child_at(index));
  }
  static ss::SSViewer* Viewer(ConfScreenShareViewWindowContainer* container) {
    return static_cast<ss::SSViewer*>(container->viewer());
  }
  // The cell's colour around a point of the container.
  QRgb ColourAt(const QPoint& local) const {
    const QImage grab = conf::GrabScreenRect(
        QRect(view_->mapToGlobal(local) - QPoint(2, 2), QSize(5, 5)));
    return grab.isNull() ? 0 : grab.pixel(2, 2);
  }
  static bool Near(QRgb colour, int r, int g, int b) {
    return std::abs(qRed(colour) - r) < 30 &&
           std::abs(qGreen(colour) - g) < 30 &&
           std::abs(qBlue(colour) - b) < 30;
  }

  std::unique_ptr<ConfScreenShareViewContainer> view_;
  std::unique_ptr<integration::ClientProcess> peer_;
  uint32_t window_ = 0;
};

TEST_F(ViewContainerTest, KeepsOneSpareAndHandsTheCellOutOnce) {
  struct Step {
    const char* what;
    // 'a' acquire, 'r' release the acquired one.
    char action;
    bool acquired;
    int children;
    bool first_spare;
    int first_id;
  } const kSteps[] = {
      {"laid out: one spare", 0, false, 1, true, 0},
      {"the spare is handed out", 'a', true, 1, false, 0},
      {"no second", 'a', false, 1, false, 0},
      {"given back: a new spare", 'r', false, 1, true, 1},
      {"that spare is handed out", 'a', true, 1, false, 1},
  };
  ConfScreenShareViewWindowContainer* held = nullptr;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    if (step.action == 'a') {
      ConfScreenShareViewWindowContainer* got = view_->AcquireWindowContainer();
      EXPECT_EQ(got != nullptr, step.acquired);
      if (got)
        held = got;
    } else if (step.action == 'r') {
      view_->ReleaseWindowContainer(held);
      held = nullptr;
    }
    ASSERT_TRUE(PumpUntil(
        [&] { return view_->root()->child_count() == step.children; }));
    EXPECT_EQ(Child(0)->IsFlagged(), step.first_spare);
    EXPECT_EQ(Child(0)->GetID(), step.first_id);
    EXPECT_EQ(Child(0)->viewer(), nullptr);
  }
}

TEST_F(ViewContainerTest, OneViewerPerSharerFollowingTheDisplayMode) {
  settings()->screen_share.display_mode = 2;
  ConfScreenShareViewWindowContainer* cell = view_->AcquireWindowContainer();
  ASSERT_NE(cell, nullptr);
  cell->SetSharer("bob");
  ss::ISSViewer* first = cell->viewer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDisplayMode(), 2);
  cell->SetSharer("bob");
  EXPECT_EQ(cell->viewer(), first);
  // Another sharer: a new viewer with the stored mode.
  settings()->screen_share.display_mode = 0;
  cell->SetSharer("carol");
  EXPECT_NE(cell->viewer(), nullptr);
  EXPECT_EQ(cell->account(), "carol");
  EXPECT_EQ(cell->viewer()->GetDisplayMode(), 0);
  EXPECT_EQ(Viewer(cell)->account(), "carol");
  // The control center's change reaches it at once.
  emit control()->sig_ChangeScreenShareDisplayMode(
      static_cast<PvShareDesktopDisplayModes>(1));
  EXPECT_EQ(cell->viewer()->GetDisplayMode(), 1);
  cell->StopViewing();
  EXPECT_TRUE(cell->account().empty());
  cell->StopViewing();
  view_->ReleaseWindowContainer(cell);
}

// The peer shares this X server's screen, on whose left half a green
// window of another program lies; the container sits on the right half.
TEST_F(ViewContainerTest, ShowsAPeersSharedScreenAndLetsItGoWhileFramesCome) {
  window_ = Desk()->AddWindow(0, 0, 640, 720, 0x00ff00, "green", getppid());
  ConfScreenShareViewWindowContainer* cell = view_->AcquireWindowContainer();
  ASSERT_NE(cell, nullptr);
  cell->SetSharer("bob");
  cell->SetDisplayMode(1);
  // Nothing yet: the grey background.
  ASSERT_TRUE(PumpUntil([&] {
    return Near(ColourAt({300, 200}), 210, 210, 210);
  }));

  peer_ = std::make_unique<integration::ClientProcess>("bob");
  ASSERT_TRUE(peer_->Start({})) << peer_->Transcript();
  ASSERT_TRUE(peer_->Step(integration::RoomEntryStep(*server_, room_, "bob")));
  ASSERT_TRUE(
      peer_->WaitFor(integration::Event("entry_result", {{"result", 0}})))
      << peer_->Transcript();
  ASSERT_TRUE(peer_->Step({{"op", "share_screen"}}));
  // 1280 x 720 fitted into 600 x 400: 600 x 337, its left half green.
  ASSERT_TRUE(PumpUntil(
      [&] {
        const QImage* image =
            Viewer(cell)->window() ? Viewer(cell)->window()->image() : nullptr;
        return image && !image->isNull() &&
               Viewer(cell)->window()->size() == QSize(600, 337) &&
               Near(ColourAt({150, 200}), 0, 255, 0);
      },
      base::TimeDelta::FromSeconds(60)));
  // Given back while pictures keep coming: unsubscribed first, queued
  // pictures dropped.
  view_->ReleaseWindowContainer(cell);
  ASSERT_TRUE(PumpUntil([&] {
    return view_->root()->child_count() == 1 && Child(0)->IsFlagged();
  }));
  EXPECT_EQ(Child(0)->viewer(), nullptr);
  bool later = false;
  QTimer::singleShot(300, [&] { later = true; });
  ASSERT_TRUE(PumpUntil([&] { return later; }));
}

// The viewer window: one sharer at a time in its one cell; a second one
// is refused with the prompt; the first one's end closes the window.
TEST_F(ViewContainerTest, TheViewWindowTakesOneSharerAtATime) {
  CloseNotices();
  center()->settings()->screen_share.auto_view_others_share = false;
  QPointer<ConfScreenShareViewWidget> window =
      ConfScreenShareViewWidget::GetInstance(true);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), window);
  EXPECT_EQ(window->windowTitle(), "Screen share");
  EXPECT_EQ(window->size(), QSize(800, 600));
  EXPECT_EQ(window->GetFirstSharer(), "");
  window->UpdateSharer("bob", true);
  // Not viewed automatically: the window waits hidden.
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(window->sharers().count("bob"), 1u);
  EXPECT_EQ(window->sharers().at("bob")->account(), "bob");
  EXPECT_EQ(window->GetFirstSharer(), "bob");
  // Not in the room: no name.
  EXPECT_EQ(window->windowTitle(), "Screen share ()");
  window->UpdateSharer("bob", true);
  EXPECT_EQ(window->sharers().size(), 1u);

  window->UpdateSharer("carol", true);
  EXPECT_EQ(window->sharers().count("carol"), 0u);
  EXPECT_EQ(window->windowTitle(), "Screen share ()");
  const std::vector<ShownPrompt> prompts = ShownPrompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, "Error");
  EXPECT_EQ(prompts[0].text, "Not enough window display screen sharing!");

  // The end of the share closes and deletes the window.
  window->UpdateSharer("bob", false);
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
  }));
  CloseNotices();
}

// Bob shares his screen (a green window on its left half): the window
// "Screen share (bob)" opens full screen and shows
// the green; full screen goes off and on; the window system's close only
// hides it until the share is opened again; the share's end closes it.
TEST_F(ViewContainerTest, APeersShareIsWatchedFullScreenUntilItEnds) {
  CloseNotices();
  view_.reset();
  center()->settings()->screen_share.auto_view_others_share = true;
  window_ = Desk()->AddWindow(0, 0, 640, 720, 0x00ff00, "green", getppid());
  peer_ = std::make_unique<integration::ClientProcess>("bob");
  ASSERT_TRUE(peer_->Start({})) << peer_->Transcript();
  ASSERT_TRUE(peer_->Step(integration::RoomEntryStep(*server_, room_, "bob")));
  ASSERT_TRUE(
      peer_->WaitFor(integration::Event("entry_result", {{"result", 0}})))
      << peer_->Transcript();
  ASSERT_TRUE(peer_->Step({{"op", "share_screen"}}));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsScreenSharing() &&
           state->Get().screen_share_oper() == "bob";
  }));
  std::optional<QConfAttendee> bob = center()->FindAttendee("bob");
  ASSERT_TRUE(bob.has_value());
  const QString name = center()->GetAttendeeDisplayName(*bob);

  // Beside bob's green window, which the window then shows.
  ConfScreenShareViewWidget::GetInstance(true)->setGeometry(660, 100, 600, 400);
  ViewOthersScreenShare("bob");
  QPointer<ConfScreenShareViewWidget> window =
      ConfScreenShareViewWidget::GetInstance(false);
  ASSERT_NE(window, nullptr);
  // The name in its isolate (FSI U+2068 ... PDI U+2069).
  EXPECT_EQ(window->windowTitle(),
            QString("Screen share (\u2068%1\u2069)").arg(name));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  // This X server runs no window manager, which would size a full-screen
  // window to the screen: the state is the window's own.
  ASSERT_TRUE(PumpUntil([&] { return window->isFullScreen(); }));
  // Bob's 1280 x 720 screen fitted into the window: its left quarter
  // shows bob's green window (the window itself paints no green).
  auto colour_at = [&](double x) {
    const QPoint global = window->mapToGlobal(
        QPoint(static_cast<int>(window->width() * x), window->height() / 2));
    const QImage grab =
        conf::GrabScreenRect(QRect(global - QPoint(2, 2), QSize(5, 5)));
    return grab.isNull() ? QRgb(0) : grab.pixel(2, 2);
  };
  ASSERT_TRUE(PumpUntil([&] { return Near(colour_at(0.25), 0, 255, 0); },
                        base::TimeDelta::FromSeconds(60)))
      << std::hex << colour_at(0.25);

  // Full screen off and on again; the control center hears each state.
  QSignalSpy states(center()->control_center(),
                    &ConfControlCenter::sig_ScreenShareViewFullScreenState);
  emit center()->control_center()->sig_ScreenShareViewFullScreen(false);
  ASSERT_TRUE(PumpUntil([&] { return !window->isFullScreen(); }));
  emit center()->control_center()->sig_ScreenShareViewFullScreen(true);
  ASSERT_TRUE(PumpUntil([&] { return window->isFullScreen(); }));
  ASSERT_GE(states.count(), 2);
  EXPECT_FALSE(states.at(0).at(0).toBool());
  EXPECT_TRUE(states.back().at(0).toBool());

  // Closed by the window system: only hidden; opened again full screen.
  window->close();
  EXPECT_FALSE(window.isNull());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), window);
  OpenOthersScreenShare("bob");
  ASSERT_TRUE(
      PumpUntil([&] { return window->isVisible() && window->isFullScreen(); }));

  // The share's end closes the window.
  ASSERT_TRUE(peer_->Step({{"op", "stop_share"}}));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && !state->IsScreenSharing();
  }));
  EndOthersScreenShare("bob");
  ASSERT_TRUE(PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
  }));
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), nullptr);
  center()->settings()->screen_share.auto_view_others_share = false;
  CloseNotices();
}

// Without automatic viewing another's share is announced and the window
// waits hidden; the own share is never viewed.
TEST_F(ViewContainerTest, WithoutAutoViewingAShareIsAnnounced) {
  CloseNotices();
  center()->settings()->screen_share.auto_view_others_share = false;
  ViewOthersScreenShare("chair");
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), nullptr);
  ViewOthersScreenShare("bob");
  QPointer<ConfScreenShareViewWidget> window =
      ConfScreenShareViewWidget::GetInstance(false);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  bool announced = false;
  for (const ShownPrompt& prompt : ShownPrompts()) {
    announced |= prompt.title == "Prompt" &&
                 prompt.text.startsWith(
                     "At present, the conference room is sharing the screen.");
  }
  EXPECT_TRUE(announced);
  EndOthersScreenShare("carol");
  EXPECT_EQ(ConfScreenShareViewWidget::GetInstance(false), window);
  EndOthersScreenShare("bob");
  ASSERT_TRUE(PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
  }));
  CloseNotices();
}

}  // namespace
}  // namespace conf
