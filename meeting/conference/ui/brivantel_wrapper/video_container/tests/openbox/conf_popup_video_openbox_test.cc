// Popped-out videos on a real X server under the openbox window manager
// (one 1280 x 720 screen), with pointer and key input played through
// XTest: a double click opens the video in a window that is full screen on
// the cell's screen and above the others, showing the video over the whole
// screen; a double click on it or Escape closes it. A moved or resized
// window reports its place to the room once, after its interval; as a
// follower, the area opens, places (scaled from the host's screen), moves
// and closes its windows as the host's records say. The "Video" window the
// area pops out into while a screen is shared, and a single popped-out
// video, wear the program's own frame, which drags, resizes and closes or
// hides them.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "input/input_injector.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_sync_position.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/x_server_geometry.h"
#include "tests/xvfb/xvfb_environment.h"
#include "tests/xvfb/xvfb_session.h"

namespace conf {
namespace {

using nlohmann::json;

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

constexpr double kChromaSlack = 20;
constexpr uint32_t kEscapeKeysym = 0xff1b;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The atoms of the window's _NET_WM_STATE, as the window manager set them.
std::set<xcb_atom_t> WindowState(QWidget* window,
                                 xcb_atom_t* above,
                                 xcb_atom_t* full_screen) {
  std::set<xcb_atom_t> atoms;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return atoms;
  }
  const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
  *above = InternAtom(connection, "_NET_WM_STATE_ABOVE");
  *full_screen = InternAtom(connection, "_NET_WM_STATE_FULLSCREEN");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0,
                       static_cast<xcb_window_t>(window->winId()), state,
                       XCB_ATOM_ATOM, 0, 64),
      nullptr);
  if (reply) {
    const auto* values =
        static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) /
                      static_cast<int>(sizeof(xcb_atom_t));
    atoms.insert(values, values + count);
  }
  free(reply);
  xcb_disconnect(connection);
  return atoms;
}

// Where the X server has the window, in root coordinates.
QRect ServerGeometry(QWidget* window) {
  return XServerGeometry(window->windowHandle());
}

// Whether no client (the window manager in a resize of its own, say)
// holds the pointer: a grab of it here succeeds, and is let go at once.
bool PointerFree() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  const xcb_window_t root =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_grab_pointer_reply_t* grab = xcb_grab_pointer_reply(
      connection,
      xcb_grab_pointer(connection, 0, root, XCB_EVENT_MASK_NO_EVENT,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                       XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const bool free_now = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
  free(grab);
  if (free_now)
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  xcb_flush(connection);
  xcb_disconnect(connection);
  return free_now;
}

// The parts of the program's dialog frame a test handles, all shown, with
// the window above the others and no frame of the window manager's asked
// for.
struct FrameParts {
  QWidget* title_bar = nullptr;
  QLabel* title = nullptr;
  QPushButton* close = nullptr;
  QSizeGrip* grip = nullptr;
};
void FindFrameParts(QWidget* window, FrameParts* parts) {
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  parts->title_bar = window->findChild<QWidget*>(QStringLiteral("title_bar"));
  parts->title = window->findChild<QLabel*>(QStringLiteral("title_label"));
  parts->close = window->findChild<QPushButton*>(QStringLiteral("close_btn"));
  parts->grip = window->findChild<QSizeGrip*>(QStringLiteral("size_grip"));
  ASSERT_TRUE(parts->title_bar && parts->title && parts->close && parts->grip);
  ASSERT_TRUE(parts->title_bar->isVisible() && parts->close->isVisible() &&
              parts->grip->isVisible());
  EXPECT_EQ(window->windowTitle(), parts->title->text());
}

// Whether the framebuffer shows the title bar as it paints itself.
bool BarShown(QWidget* title_bar) {
  return ScreenShowsPicture(title_bar->grab().toImage(),
                            title_bar->mapToGlobal(QPoint(0, 0)));
}

class PopupVideoOpenboxTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(1);
    started_ = kDisplay->window_manager_ready() && room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
    window_ = std::make_unique<PanelWindow>(0, 1280, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->window(), 10000));
    ASSERT_TRUE(window_->WaitLaidOut());
    panel()->SetScreenLayout(16);
    ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  }
  void TearDown() override {
    window_.reset();
    FlushDeletes();
    cc()->CloseAccountVideos("bob");
    ConfPopupVideoWindow::SetSizeReportDelayForTesting(-1);
  }

  static ConfControlCenter* cc() { return room_->center()->control_center(); }
  static uint32_t Cam(const std::string& account) {
    return room_->CameraOf(account);
  }
  ConfVideoContainerPanel* panel() { return window_->panel(); }
  // The four button events go to the X server in one batch, so that a
  // loaded machine cannot stretch them beyond a double click's 400 ms.
  void DoubleClick(const QPoint& at) {
    input_->MoveTo(at.x(), at.y());
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    for (int i = 0; i < 2; ++i) {
      for (uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_test_fake_input(connection, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
      }
    }
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                   nullptr));
    xcb_disconnect(connection);
  }
  // Presses at `from`, moves by `way` in six steps, each waited for until
  // `followed` says the window took it, and lets go.
  void Drag(const QPoint& from,
            const QPoint& way,
            const std::function<bool(const QPoint&)>& followed) {
    input_->MoveTo(from.x(), from.y());
    input_->Button(1, true);
    for (int step = 1; step <= 6; ++step) {
      const QPoint part = way * step / 6;
      input_->MoveTo(from.x() + part.x(), from.y() + part.y());
      EXPECT_TRUE(PumpUntil([&] { return followed(part); })) << step;
    }
    input_->Button(1, false);
  }
  // Drags `window` by the left part of its `title_bar`, away from the close
  // button, by `way`: the window follows the pointer, has no frame of the
  // window manager's once it has moved, and the screen shows its bar.
  void DragTitleBar(QWidget* window, QWidget* title_bar, const QPoint& way) {
    const QPoint start = window->pos();
    Drag(title_bar->mapToGlobal(
             QPoint(title_bar->width() / 4, title_bar->height() / 2)),
         way,
         [&](const QPoint& part) { return window->pos() == start + part; });
    EXPECT_EQ(window->geometry(), window->frameGeometry());
    EXPECT_TRUE(PumpUntil([&] { return BarShown(title_bar); }));
  }
  // Drags `window`'s `grip` by (120, 90) in six steps, each waited for
  // until the window has grown by it, and waits for `content` to grow by
  // as much; pressed once the server has the window where Qt does, and
  // done once the window manager let go of the pointer, with no frame of
  // its own around the window.
  void DragGrip(QWidget* window, QSizeGrip* grip, QWidget* content) {
    const QSize content_before = content->size();
    ASSERT_TRUE(PumpUntil([&] {
      return ServerGeometry(window) == window->geometry();
    })) << "the server has it at "
        << ServerGeometry(window).x() << "," << ServerGeometry(window).y();
    const QSize before = window->size();
    // The grip hands the resize to the window manager, which on a busy
    // machine may take up the press only after the button is down again: a
    // press it let pass is made again.
    const QPoint corner = grip->mapToGlobal(grip->rect().center());
    const QPoint first(20, 15);
    bool taken = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
      ASSERT_TRUE(PumpUntil(PointerFree));
      input_->MoveTo(corner.x(), corner.y());
      input_->Button(1, true);
      input_->MoveTo(corner.x() + first.x(), corner.y() + first.y());
      taken = PumpUntil(
          [&] {
            return window->size() == before + QSize(first.x(), first.y());
          },
          base::TimeDelta::FromSeconds(3));
      if (!taken)
        input_->Button(1, false);
    }
    ASSERT_TRUE(taken) << "the grip does not resize the window";
    for (int step = 2; step <= 6; ++step) {
      const QPoint part = first * step;
      input_->MoveTo(corner.x() + part.x(), corner.y() + part.y());
      EXPECT_TRUE(PumpUntil([&] {
        return window->size() == before + QSize(part.x(), part.y());
      })) << step;
    }
    input_->Button(1, false);
    // The window manager lets go of the pointer before the next click.
    ASSERT_TRUE(PumpUntil(PointerFree));
    EXPECT_EQ(window->geometry(), window->frameGeometry());
    EXPECT_TRUE(PumpUntil([&] {
      return content->width() >= content_before.width() + 120 &&
             content->height() >= content_before.height() + 90;
    })) << content->width()
        << "x" << content->height();
  }
  // A right click first ends whatever sequence of left clicks Qt still
  // counts, so that the double click is one of its own.
  void FreshDoubleClick(const QPoint& at) {
    input_->MoveTo(at.x(), at.y());
    input_->Button(3, true);
    input_->Button(3, false);
    DoubleClick(at);
  }
  ConfPopupVideoWindow* WaitFullScreenPopup() {
    ConfPopupVideoWindow* window = nullptr;
    PumpUntil([&] {
      window = panel()->FindPopupVideoWindow("bob", Cam("bob"));
      return window && window->isVisible() && window->isFullScreen() &&
             window->geometry() == window->screen()->geometry();
    });
    return window;
  }
  size_t Records() {
    return room_->server()->events().Count(
        [](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kAnswered &&
                 e.command == testserver::kSyncLayoutAnswer &&
                 e.account == "chair";
        });
  }

  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
  std::unique_ptr<InputInjector> input_;
  std::unique_ptr<PanelWindow> window_;
};

VideoAreaRoom* PopupVideoOpenboxTest::room_ = nullptr;
bool PopupVideoOpenboxTest::started_ = false;
std::string PopupVideoOpenboxTest::error_;

TEST_F(PopupVideoOpenboxTest, ADoubleClickPopsTheVideoOutFullScreen) {
  ConfVideoWindowContainer* cell = panel()->FindVideoWindow("bob", Cam("bob"));
  ASSERT_NE(cell, nullptr);
  auto* cell_window = dynamic_cast<QWidget*>(cell->native_window());
  const QPoint center = cell_window->mapToGlobal(cell_window->rect().center());
  DoubleClick(center);
  ConfPopupVideoWindow* window = WaitFullScreenPopup();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window_->window()->screen(), window->screen());
  EXPECT_TRUE(window->close_on_double_click());
  xcb_atom_t above = XCB_ATOM_NONE;
  xcb_atom_t full_screen = XCB_ATOM_NONE;
  EXPECT_TRUE(PumpUntil([&] {
    const std::set<xcb_atom_t> state =
        WindowState(window, &above, &full_screen);
    return state.count(above) && state.count(full_screen);
  }));
  // The video over the whole screen.
  const QRect screen = window->screen()->geometry();
  EXPECT_TRUE(PumpUntil([&] {
    return CentralChroma(
               QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
               screen, VideoAreaRoom::kBob.u, VideoAreaRoom::kBob.v)
        .Matches(kChromaSlack);
  }));
  // One window for the video, however often it is asked for.
  panel()->PopupVideo("bob", Cam("bob"), true);
  EXPECT_EQ(1u, panel()->popup_windows().size());
  // A double click on it closes it, once the window manager has given it
  // the input.
  ASSERT_TRUE(PumpUntil([&] { return window->isActiveWindow(); }));
  FreshDoubleClick(screen.center());
  EXPECT_TRUE(PumpUntil([&] { return panel()->popup_windows().empty(); }));
  FlushDeletes();
  // Escape closes it too. (Opened without a click: a double click right
  // after the last one would be taken for more of the same.)
  panel()->PopupVideo("bob", Cam("bob"), true);
  window = WaitFullScreenPopup();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return window->isActiveWindow(); }));
  input_->Key(kEscapeKeysym, true);
  input_->Key(kEscapeKeysym, false);
  EXPECT_TRUE(PumpUntil([&] { return panel()->popup_windows().empty(); }));
  // The area's cell still shows the video.
  EXPECT_NE(nullptr, panel()->FindVideoWindow("bob", Cam("bob")));
}

TEST_F(PopupVideoOpenboxTest, PoppedOutWindowsTravelWithTheHostsRecords) {
  ConfDataCenter* center = room_->center();
  Business* business = center->business_wrapper()->business();
  // As host: a burst of moves and a resize is one record, after it.
  ConfPopupVideoWindow::SetSizeReportDelayForTesting(300);
  ASSERT_EQ(0, business->ApplySyncRight(true));
  ASSERT_TRUE(PumpUntil([&] {
    return center->GetEngine()->GetConfSyncState().Get().syncer() == "chair";
  }));
  panel()->PopupVideo("bob", Cam("bob"), false);
  ConfPopupVideoWindow* window =
      panel()->FindPopupVideoWindow("bob", Cam("bob"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
  // The window's own first report settles first.
  ASSERT_TRUE(PumpUntil([&] {
    return window->size_changed_timer() &&
           !window->size_changed_timer()->isActive();
  }));
  const size_t records = Records();
  window->move(100, 120);
  window->resize(400, 300);
  window->move(110, 130);
  ASSERT_TRUE(PumpUntil([&] { return Records() > records; }));
  EXPECT_EQ(records + 1, Records());
  // The record carries the window's place, as the frame has the area fill
  // it in.
  google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice> filled;
  panel()->FillSyncPopupVideos(&filled);
  ASSERT_EQ(1, filled.size());
  EXPECT_EQ("bob", filled[0].account());
  EXPECT_EQ(static_cast<uint32_t>(window->width()),
            filled[0].position().width());
  EXPECT_EQ(static_cast<uint32_t>(window->height()),
            filled[0].position().height());
  EXPECT_EQ(window->geometry().x() - window->screen()->geometry().x(),
            filled[0].position().x());
  window->close();
  FlushDeletes();
  ASSERT_EQ(0, business->ApplySyncRight(false));

  // As follower: the host's records (as the frame hands them on) open,
  // place, move and close the window under the window manager.
  google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize> screens;
  ConfSyncState_ScreenSize* host_screen = screens.Add();
  host_screen->set_index(0);
  host_screen->set_width(1920);
  host_screen->set_height(1080);
  const auto popups = [&](int x, int y, int w, int h) {
    google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice> list;
    ConfSyncState_PopupVideoDevice* entry = list.Add();
    entry->set_account("bob");
    entry->set_device_id(Cam("bob"));
    entry->set_tour_index(-1);
    ConfSyncState_Position* position = entry->mutable_position();
    position->set_x(x);
    position->set_y(y);
    position->set_width(static_cast<uint32_t>(w));
    position->set_height(static_cast<uint32_t>(h));
    return list;
  };
  QScreen* screen = QGuiApplication::primaryScreen();
  panel()->ApplySyncPopupVideos(popups(192, 108, 960, 540), screens);
  EXPECT_TRUE(PumpUntil([&] {
    ConfPopupVideoWindow* shown =
        panel()->FindPopupVideoWindow("bob", Cam("bob"));
    return shown && shown->isVisible() && !shown->isFullScreen() &&
           shown->geometry() ==
               MapSyncPosition(192, 108, 960, 540, 1920, 1080, screen);
  }));
  panel()->ApplySyncPopupVideos(popups(600, 300, 480, 270), screens);
  EXPECT_TRUE(PumpUntil([&] {
    ConfPopupVideoWindow* shown =
        panel()->FindPopupVideoWindow("bob", Cam("bob"));
    return shown && shown->geometry() ==
                        MapSyncPosition(600, 300, 480, 270, 1920, 1080, screen);
  }));
  EXPECT_EQ(1u, panel()->popup_windows().size());
  panel()->ApplySyncPopupVideos({}, screens);
  EXPECT_TRUE(PumpUntil([&] { return panel()->popup_windows().empty(); }));
}

// The "Video" window the area pops out into wears the program's own dialog
// frame, no frame of the window manager's: the framebuffer shows its title
// bar as the window paints it; a drag of the bar moves the window by the
// pointer's way, a drag of its grip resizes it with the sharer's cell, and
// its close button, as Escape, hides it through the control center, as a
// close of the window manager's did, until the control center shows it
// again.
TEST_F(PopupVideoOpenboxTest, TheVideoWindowWearsTheProgramsFrame) {
  ConfPopupVideoContainerWindow* window =
      ConfPopupVideoContainerWindow::GetInstance(true);
  window->SetShown(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
  FrameParts parts;
  ASSERT_NO_FATAL_FAILURE(FindFrameParts(window, &parts));
  QWidget* title_bar = parts.title_bar;
  QPushButton* close = parts.close;
  QSizeGrip* grip = parts.grip;
  EXPECT_EQ("Video", parts.title->text().toStdString());
  const auto bar_shown = [title_bar] { return BarShown(title_bar); };
  ASSERT_TRUE(PumpUntil(bar_shown));

  DragTitleBar(window, title_bar, QPoint(-360, 240));

  // The grip makes it larger, and the sharer's cell with it.
  auto* cell =
      dynamic_cast<QWidget*>(window->own_cell()->video()->native_window());
  ASSERT_NE(cell, nullptr);
  ASSERT_NO_FATAL_FAILURE(DragGrip(window, grip, cell));

  QSignalSpy shown(cc(), &ConfControlCenter::sig_ShowPopupVideoContainer);
  const QPoint button = close->mapToGlobal(close->rect().center());
  input_->MoveTo(button.x(), button.y());
  input_->Button(1, true);
  input_->Button(1, false);
  ASSERT_TRUE(PumpUntil([&] { return !window->isVisible(); }));
  ASSERT_EQ(1, shown.count());
  EXPECT_EQ(0, shown.at(0).at(0).toInt());
  EXPECT_FALSE(shown.at(0).at(1).toBool());
  EXPECT_EQ(window, ConfPopupVideoContainerWindow::GetInstance(false));
  cc()->ShowPopupVideoContainer(0, true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
  ASSERT_TRUE(PumpUntil(bar_shown));

  shown.clear();
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_TRUE(PumpUntil([&] { return !window->isVisible(); }));
  EXPECT_EQ(1, shown.count());
  EXPECT_EQ(window, ConfPopupVideoContainerWindow::GetInstance(false));

  window->SetShown(false);
  FlushDeletes();
  EXPECT_EQ(nullptr, ConfPopupVideoContainerWindow::GetInstance(false));
}

// The single video popped out of a cell wears the program's frame too,
// titled with the device's name: the bar drags it, with no frame of the
// window manager's after the move, and a grip over the video's corner
// resizes it with its video. Full screen (a double click on it), the video
// has the window to itself and a press does not drag it; another double
// click brings the frame back. Its close button and Escape close it as the
// window manager's close did: the window leaves the area's list.
TEST_F(PopupVideoOpenboxTest, TheSingleVideoWindowWearsTheProgramsFrame) {
  panel()->PopupVideo("bob", Cam("bob"), false);
  ConfPopupVideoWindow* window =
      panel()->FindPopupVideoWindow("bob", Cam("bob"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
  EXPECT_FALSE(window->close_on_double_click());
  FrameParts parts;
  ASSERT_NO_FATAL_FAILURE(FindFrameParts(window, &parts));
  QWidget* title_bar = parts.title_bar;
  QPushButton* close = parts.close;
  QSizeGrip* grip = parts.grip;
  auto* workspace = window->findChild<QWidget*>(QStringLiteral("workspace"));
  ASSERT_NE(workspace, nullptr);
  EXPECT_FALSE(parts.title->text().isEmpty());
  // Moved first, somewhere the drag keeps on the screen: until a frameless
  // window first moves, Qt may not yet have the place the window manager
  // mapped it at.
  window->move(200, 100);
  ASSERT_TRUE(PumpUntil([&] {
    return ServerGeometry(window) == window->geometry();
  })) << "the server has it at "
      << ServerGeometry(window).x() << "," << ServerGeometry(window).y();
  const auto bar_shown = [title_bar] { return BarShown(title_bar); };
  ASSERT_TRUE(PumpUntil(bar_shown));
  DragTitleBar(window, title_bar, QPoint(300, 180));

  auto* video = dynamic_cast<QWidget*>(window->cell()->native_window());
  ASSERT_NE(video, nullptr);
  ASSERT_NO_FATAL_FAILURE(DragGrip(window, grip, video));

  const QRect normal = window->geometry();
  FreshDoubleClick(video->mapToGlobal(video->rect().center()));
  const QRect screen = window->screen()->geometry();
  ASSERT_TRUE(PumpUntil([&] {
    return window->isFullScreen() && window->geometry() == screen &&
           workspace->geometry().size() == screen.size();
  })) << workspace->width()
      << "x" << workspace->height();
  EXPECT_FALSE(title_bar->isVisible());
  EXPECT_FALSE(grip->isVisible());
  const QPoint inside = window->rect().center();
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inside);
  QTest::mouseMove(window, inside + QPoint(60, 40));
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                      inside + QPoint(60, 40));
  EXPECT_EQ(screen.topLeft(), window->pos());
  FreshDoubleClick(screen.center());
  ASSERT_TRUE(PumpUntil([&] {
    return !window->isFullScreen() && window->geometry() == normal &&
           title_bar->isVisible() && grip->isVisible();
  }));
  ASSERT_TRUE(PumpUntil(bar_shown));

  ASSERT_TRUE(PumpUntil(PointerFree));
  const QPoint button = close->mapToGlobal(close->rect().center());
  input_->MoveTo(button.x(), button.y());
  input_->Button(1, true);
  input_->Button(1, false);
  EXPECT_TRUE(PumpUntil([&] { return panel()->popup_windows().empty(); }));
  FlushDeletes();

  panel()->PopupVideo("bob", Cam("bob"), false);
  window = panel()->FindPopupVideoWindow("bob", Cam("bob"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_TRUE(PumpUntil([&] { return panel()->popup_windows().empty(); }));
  // The area's cell still shows the video.
  EXPECT_NE(nullptr, panel()->FindVideoWindow("bob", Cam("bob")));
}

}  // namespace
}  // namespace conf
