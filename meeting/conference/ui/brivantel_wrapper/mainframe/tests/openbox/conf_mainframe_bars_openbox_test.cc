// The primary frame's bars on a real X server (one 1280 x 720 screen)
// under the openbox window manager, with the program's engine in a
// loopback room and pointer input played through XTest: the bars' places
// and style-sheet colours on the framebuffer around the own camera's
// picture, the title bar's double click, and full screen's floating bars
// sliding away and back with the pointer, and the frame leaving the screen
// for a whiteboard screenshot and coming back as it was.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "input/input_injector.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_timings.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_title_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/openbox/x_server_origin.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"
#include "tests/xvfb/xvfb_environment.h"
#include "tests/xvfb/xvfb_session.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

constexpr double kChromaSlack = 20;
// The light theme's bar colours (mainframe.qss) and how far the
// framebuffer may stray from them.
constexpr QRgb kTitleColour = 0x2f6fed;
constexpr QRgb kToolColour = 0x9ec1f7;
constexpr QRgb kControlColour = 0xf6d7a7;
constexpr int kColourSlack = 8;
// The bars' heights in mainframe.qss.
constexpr int kTitleHeight = 35;
constexpr int kToolHeight = 32;
constexpr int kControlHeight = 56;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The framebuffer's pixels of `rect` (global coordinates).
QImage GrabScreenRect(const QRect& rect) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
      .toImage();
}

QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

struct MeanColour {
  double r = 0, g = 0, b = 0;
};

MeanColour MeanOf(const QImage& image) {
  MeanColour mean;
  const int count = image.width() * image.height();
  if (count == 0)
    return mean;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      mean.r += qRed(pixel);
      mean.g += qGreen(pixel);
      mean.b += qBlue(pixel);
    }
  }
  mean.r /= count;
  mean.g /= count;
  mean.b /= count;
  return mean;
}

bool Near(const MeanColour& mean, QRgb colour, int slack) {
  return std::abs(mean.r - qRed(colour)) <= slack &&
         std::abs(mean.g - qGreen(colour)) <= slack &&
         std::abs(mean.b - qBlue(colour)) <= slack;
}

std::string Describe(const MeanColour& mean) {
  return std::to_string(mean.r) + "," + std::to_string(mean.g) + "," +
         std::to_string(mean.b);
}

bool WaitFor(const std::function<bool()>& done) {
  return PumpUntil(done, base::TimeDelta::FromSeconds(10));
}

// Counts the mouse events Qt delivers inside one widget, so that a test
// knows whether a double click it played reached the widget as one.
class MouseEventCount : public QObject {
 public:
  explicit MouseEventCount(QWidget* widget) : widget_(widget) {
    qApp->installEventFilter(this);
  }
  ~MouseEventCount() override { qApp->removeEventFilter(this); }
  int releases = 0;
  int double_clicks = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && (target == widget_ || widget_->isAncestorOf(target))) {
      if (event->type() == QEvent::MouseButtonRelease)
        ++releases;
      if (event->type() == QEvent::MouseButtonDblClick)
        ++double_clicks;
    }
    return false;
  }

 private:
  QWidget* const widget_;
};

// Follows one window's exposure as Qt delivers it: whether the window went
// off the screen (an unmap) and came back since the watch began.
class RemapWatch : public QObject {
 public:
  explicit RemapWatch(QWindow* window) : window_(window) {
    window->installEventFilter(this);
  }
  ~RemapWatch() override {
    if (window_)
      window_->removeEventFilter(this);
  }
  bool remapped() const { return remapped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Expose) {
      if (!window_->isExposed())
        unmapped_ = true;
      else if (unmapped_)
        remapped_ = true;
    }
    return false;
  }

 private:
  QPointer<QWindow> window_;
  bool unmapped_ = false;
  bool remapped_ = false;
};

// Records one window's exposures as Qt delivers them: true for each expose
// that put the window on the screen, false for each that took it off.
class ExposeLog : public QObject {
 public:
  explicit ExposeLog(QWindow* window) : window_(window) {
    window->installEventFilter(this);
  }
  ~ExposeLog() override {
    if (window_)
      window_->removeEventFilter(this);
  }
  // Whether `wanted` came in this order (other exposures between).
  bool Saw(std::initializer_list<bool> wanted) const {
    auto next = wanted.begin();
    for (const bool exposed : exposures_) {
      if (next != wanted.end() && exposed == *next)
        ++next;
    }
    return next == wanted.end();
  }
  std::string ToString() const {
    std::string text;
    for (const bool exposed : exposures_)
      text += exposed ? "+" : "-";
    return text;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Expose)
      exposures_.push_back(window_->isExposed());
    return false;
  }

 private:
  QPointer<QWindow> window_;
  std::vector<bool> exposures_;
};

class MainframeBarsOpenboxTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetBarTimingsForTesting(
        {.slide_ms = 200, .mouse_check_ms = 50, .hide_delay_ms = 150});
    room_ = new VideoAreaRoom(0);
    if (!kDisplay->window_manager_ready())
      error_ = "openbox did not start";
    else
      started_ = room_->Start(&error_);
    if (started_) {
      InstallMainframeFactory(true);
      InstallPanelVideoArea(true);
    }
  }
  static void TearDownTestSuite() {
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
    // The frame keeps its own full-screen bars floating.
    center()->settings()->general.pinning_bar_when_fullscreen = false;
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_NE(frame_, nullptr);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_, 10000));
    // Moved only once openbox manages it. A place asked for before the
    // map is where openbox puts its frame, so it sends no synthetic
    // ConfigureNotify, while Qt reads the window's root position right
    // after the reparent, before openbox moved the frame there: Qt would
    // keep (0, 0) for good, and clicks worked out from it miss. A move of
    // a managed window is always answered with the place it got.
    frame_->move(kNormalPlace);
    ASSERT_TRUE(WaitFor([&] {
      return frame_->pos() == kNormalPlace &&
             ServerOrigin(frame_) == kNormalPlace;
    })) << "Qt "
        << frame_->x() << "," << frame_->y() << ", X server "
        << ServerOrigin(frame_).x() << "," << ServerOrigin(frame_).y();
  }
  void TearDown() override {
    if (x_)
      xcb_disconnect(x_);
    x_ = nullptr;
    probe_ = 0;
    if (!started_)
      return;
    cc()->CloseAccountVideos("chair");
    center()->SetLeavingConference(true);
    if (ConfMainframeHost* frame = center()->FindMainframe(0))
      frame->window()->close();
    FlushDeletes();
    center()->SetLeavingConference(false);
  }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }
  // Where the X server has the top-left corner of `window`'s own X window
  // (inside openbox's frame), in root coordinates.
  QPoint ServerOrigin(QWidget* window) { return XServerOrigin(X(), window); }
  xcb_connection_t* X() {
    if (!x_)
      x_ = xcb_connect(nullptr, nullptr);
    return x_;
  }
  static xcb_window_t Id(QWidget* window) {
    return static_cast<xcb_window_t>(window->winId());
  }
  // Whether the X server has the atom `name` in `window`'s _NET_WM_STATE
  // (openbox writes it once it holds the window in that state).
  bool HasStateHint(xcb_window_t window, const char* name) {
    const xcb_atom_t state = InternAtom(X(), "_NET_WM_STATE");
    const xcb_atom_t wanted = InternAtom(X(), name);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        X(), xcb_get_property(X(), 0, window, state, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (!reply)
      return false;
    const auto* atoms =
        static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    const bool found = std::find(atoms, atoms + count, wanted) != atoms + count;
    free(reply);
    return found;
  }
  bool HasStateHint(QWidget* window, const char* name) {
    return HasStateHint(Id(window), name);
  }
  // The ICCCM state openbox gave `window` (WM_STATE: 0 withdrawn, 1
  // normal, 3 iconic), -1 when it has none.
  int WmState(xcb_window_t window) {
    const xcb_atom_t wm_state = InternAtom(X(), "WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        X(), xcb_get_property(X(), 0, window, wm_state, wm_state, 0, 2),
        nullptr);
    if (!reply)
      return -1;
    const int state = xcb_get_property_value_length(reply) >= 4
                          ? static_cast<int>(*static_cast<const uint32_t*>(
                                xcb_get_property_value(reply)))
                          : -1;
    free(reply);
    return state;
  }
  // Whether the X server shows `window` (mapped, and its ancestors too).
  bool Viewable(QWidget* window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        X(), xcb_get_window_attributes(X(), Id(window)), nullptr);
    if (!reply)
      return false;
    const bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
  }
  // Returns once openbox has handled every request the X server took before
  // the call, from any client: openbox takes them in that order, and here
  // answers a state request for a small window of the test's own (made and
  // managed on the first call) by writing the window's _NET_WM_STATE.
  bool WindowManagerCaughtUp() {
    xcb_connection_t* x = X();
    const xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    if (!probe_) {
      probe_ = xcb_generate_id(x);
      xcb_create_window(x, XCB_COPY_FROM_PARENT, probe_, screen->root, 0, 0, 16,
                        16, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        screen->root_visual, 0, nullptr);
      xcb_map_window(x, probe_);
      xcb_flush(x);
      if (!WaitFor([&] { return WmState(probe_) == 1; }))
        return false;
    }
    const bool above = HasStateHint(probe_, "_NET_WM_STATE_ABOVE");
    xcb_client_message_event_t event;
    memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = probe_;
    event.type = InternAtom(x, "_NET_WM_STATE");
    event.data.data32[0] = 2;  // _NET_WM_STATE_TOGGLE
    event.data.data32[1] = InternAtom(x, "_NET_WM_STATE_ABOVE");
    event.data.data32[3] = 1;
    xcb_send_event(x, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x);
    return WaitFor(
        [&] { return HasStateHint(probe_, "_NET_WM_STATE_ABOVE") != above; });
  }
  // Moves the pointer onto the middle of `widget` and returns once the
  // pointer is there and Qt finds the widget under it. A frame just mapped
  // again may still lay out its bars after the pointer arrived: Qt then sends
  // only a synthetic enter, which starts no tool tip, and a click would land
  // where the widget was, so the pointer goes again to where the widget is now.
  bool HoverOver(QWidget* widget) {
    QRect was;
    return WaitFor([&] {
      const QRect now = GlobalRect(widget);
      if (now != was) {
        was = now;
        input_->MoveTo(now.center().x(), now.center().y());
        return false;
      }
      return QApplication::widgetAt(QCursor::pos()) == widget;
    });
  }
  bool HasFullScreenHint(QWidget* window) {
    return HasStateHint(window, "_NET_WM_STATE_FULLSCREEN");
  }
  // What Qt and the X server have of the frame's place and state.
  std::string DescribeFrame() {
    const QRect g = frame_->geometry();
    return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
           std::to_string(g.width()) + "x" + std::to_string(g.height()) +
           (frame_->isMaximized() ? " max" : "") +
           (frame_->isMinimized() ? " min" : "") +
           (frame_->isActiveWindow() ? " active" : "") +
           (frame_->windowHandle()->isExposed() ? " exposed" : "") +
           (HasStateHint(frame_, "_NET_WM_STATE_HIDDEN") ? " hidden hint"
                                                         : "") +
           (HasStateHint(frame_, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                    HasStateHint(frame_, "_NET_WM_STATE_MAXIMIZED_HORZ")
                ? " maximised hint"
                : "") +
           (HasFullScreenHint(frame_) ? " full-screen hint" : "") +
           ", WM_STATE " + std::to_string(WmState(Id(frame_))) +
           (Viewable(frame_) ? ", viewable" : ", not viewable") +
           ", X server at " + std::to_string(ServerOrigin(frame_).x()) + "," +
           std::to_string(ServerOrigin(frame_).y());
  }
  void DoubleClick(const QPoint& at) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    // The move goes in the same batch: requests of two connections reach
    // the server in no set order, and clicks before the move land where
    // the pointer was.
    const xcb_window_t root =
        xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME,
                        root, static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), 0);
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
  // Plays a double click on `widget` until Qt delivers it as one: a
  // loaded X server can stamp the two presses too far apart, and then
  // the widget sees two single clicks, which change nothing here.
  void DoubleClickOn(QWidget* widget) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      MouseEventCount count(widget);
      DoubleClick(GlobalRect(widget).center());
      ASSERT_TRUE(WaitFor([&] {
        return count.double_clicks > 0 || count.releases >= 2;
      })) << "the clicks did not reach the widget";
      // Both releases come after the double click when there was one.
      WaitFor([&] { return count.releases >= 2; });
      if (count.double_clicks > 0)
        return;
    }
    FAIL() << "no double click reached the widget";
  }
  // A rectangle inside `bar` (its own coordinates) between two of its
  // children, as global coordinates, `inset` pixels in from the top and
  // the bottom.
  static QRect Between(const QWidget* bar,
                       const QWidget* left,
                       const QWidget* right,
                       int inset) {
    const int x0 = left ? left->geometry().right() + 6 : 6;
    const int x1 = right ? right->geometry().left() - 6 : bar->width() - 6;
    return QRect(bar->mapToGlobal(QPoint(x0, inset)),
                 QSize(std::max(0, x1 - x0), bar->height() - 2 * inset));
  }

  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
  static constexpr QPoint kNormalPlace{40, 40};
  std::unique_ptr<InputInjector> input_;
  xcb_connection_t* x_ = nullptr;
  xcb_window_t probe_ = 0;
  ConfMainframe* frame_ = nullptr;
};

VideoAreaRoom* MainframeBarsOpenboxTest::room_ = nullptr;
bool MainframeBarsOpenboxTest::started_ = false;
std::string MainframeBarsOpenboxTest::error_;

TEST_F(MainframeBarsOpenboxTest, TheMaximisedFramesBarsOnTheFramebuffer) {
  cc()->Maximization(0);
  ASSERT_TRUE(WaitFor([&] { return frame_->geometry() == Screen(); }))
      << frame_->geometry().width() << "x" << frame_->geometry().height();
  ConfMainframeTitleBar* title = frame_->title_bar();
  ConfMainframeToolBar* tool = frame_->tool_bar();
  ConfMainframeControlBar* control = frame_->control_bar();
  const QRect s = Screen();
  // Along the edges in order, at their heights (inside the frame's
  // one-pixel margin).
  ASSERT_TRUE(WaitFor([&] {
    return GlobalRect(control).bottom() == s.bottom() - 1;
  })) << GlobalRect(control).bottom();
  EXPECT_EQ(GlobalRect(title), QRect(1, 1, s.width() - 2, kTitleHeight));
  EXPECT_EQ(GlobalRect(tool).top(), GlobalRect(title).bottom() + 1);
  EXPECT_EQ(tool->height(), kToolHeight);
  EXPECT_EQ(control->height(), kControlHeight);
  EXPECT_EQ(GlobalRect(control).width(), s.width() - 2);
  // The logo is 20 x 20, 8 pixels from the left.
  auto* icon = title->findChild<QLabel*>("title_icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->geometry(), QRect(8, (kTitleHeight - 20) / 2, 20, 20));
  // The centre group in the middle of the bar (within its margins).
  QRect centre;
  for (int id : {1, 2, 3, 4, 5, 10, 11}) {
    if (QAbstractButton* button = control->action_buttons()->button(id))
      centre = centre.united(button->geometry());
  }
  // Within the margins the bar's layout keeps (15 pixels on the right).
  const QRect inner = control->layout()->contentsRect();
  EXPECT_LE(std::abs(centre.center().x() - inner.center().x()), 2)
      << centre.center().x() << " vs " << inner.center().x();
  // The own camera in the one video cell between the bars.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(14));
  ASSERT_EQ(0, cc()->OpenAccountVideo("chair", room_->CameraOf("chair"), 0, 0));
  QWidget* area = frame_->video_area();
  ASSERT_NE(area, nullptr);
  ChromaReading reading;
  EXPECT_TRUE(WaitFor([&] {
    reading = CentralChroma(
        QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
        GlobalRect(area), VideoAreaRoom::kChair.u, VideoAreaRoom::kChair.v);
    return reading.Matches(kChromaSlack);
  })) << reading.ToString();
  // The bars' colours inside their rectangles, where no control lies.
  struct Case {
    const char* what;
    QRect rect;
    QRgb colour;
  } const kCases[] = {
      {"title bar",
       Between(title, title->findChild<QLabel*>("title_label"),
               title->findChild<QWidget*>("min_btn"), 4),
       kTitleColour},
      {"tool bar",
       Between(tool, tool->findChild<QWidget*>("network_signal_button"),
               tool->findChild<QWidget*>("remain_time_label")->isHidden()
                   ? nullptr
                   : tool->findChild<QWidget*>("remain_time_label"),
               4)
           .intersected(QRect(0, 0, s.width() / 3, s.height())),
       kToolColour},
      {"control bar",
       Between(control, control->action_buttons()->button(0),
               control->action_buttons()->button(1), 4),
       kControlColour},
  };
  for (const Case& c : kCases) {
    ASSERT_GT(c.rect.width(), 10) << c.what;
    MeanColour mean;
    EXPECT_TRUE(WaitFor([&] {
      mean = MeanOf(GrabScreenRect(c.rect));
      return Near(mean, c.colour, kColourSlack);
    })) << c.what
        << ": " << Describe(mean);
  }
}

// An administrator (chair's role here) renames but applies for nothing.
TEST_F(MainframeBarsOpenboxTest, AnAdministratorsMainMenu) {
  // The room's record of chair follows the entry.
  ASSERT_TRUE(WaitFor(
      [&] { return center()->FindAttendee("chair")->Get().role() == 2u; }));
  ConfMainMenu menu(frame_->control_bar());
  EXPECT_NE(menu.FindAction(ConfMainMenu::kModifyNickname), nullptr);
  EXPECT_EQ(menu.FindAction(ConfMainMenu::kApplyTempAdministrator), nullptr);
  EXPECT_NE(menu.FindAction(ConfMainMenu::kExitConference), nullptr);
}

TEST_F(MainframeBarsOpenboxTest, ADoubleClickOnTheTitleBarToggles) {
  // The own account hosts the synchronisation, so a restore is sent.
  // The first request the business module takes once the entry is done.
  int32_t applied = -1;
  ASSERT_TRUE(WaitFor([&] {
    applied = center()->business_wrapper()->business()->ApplySyncRight(true);
    return applied != common::ENTRY_CONFERENCE_STATE;
  }));
  ASSERT_EQ(applied, 0);
  ASSERT_TRUE(WaitFor([&] {
    const QConfSyncState state = center()->GetEngine()->GetConfSyncState();
    return state.Get().syncing() && state.Get().syncer() == "chair";
  }));
  auto records = [&] {
    return room_->server()->events().Count(
        [](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kAnswered &&
                 e.command == testserver::kSyncLayoutAnswer &&
                 e.account == "chair";
        });
  };
  ConfMainframeTitleBar* title = frame_->title_bar();
  auto* max = title->findChild<QPushButton*>("max_btn");
  const QRect normal = frame_->geometry();
  ASSERT_NE(normal, Screen());
  DoubleClickOn(title);
  ASSERT_TRUE(WaitFor([&] { return frame_->geometry() == Screen(); }))
      << frame_->geometry().width();
  EXPECT_TRUE(WaitFor([&] { return max->isChecked(); }));
  EXPECT_EQ(max->toolTip(), "Restore");
  const size_t before = records();
  DoubleClickOn(title);
  ASSERT_TRUE(WaitFor([&] { return frame_->geometry() == normal; }))
      << frame_->geometry().width();
  EXPECT_TRUE(WaitFor([&] { return !max->isChecked(); }));
  EXPECT_EQ(max->toolTip(), "Maximize");
  EXPECT_TRUE(WaitFor([&] { return records() > before; }));
  center()->business_wrapper()->business()->ApplySyncRight(false);
  WaitFor([&] {
    return !center()->GetEngine()->GetConfSyncState().Get().syncing();
  });
}

TEST_F(MainframeBarsOpenboxTest, FloatingBarsFollowThePointer) {
  const QRect s = Screen();
  input_->MoveTo(s.center().x(), s.center().y());
  cc()->FoldLeftPanel(0, false);
  // Full screen hides the frame while it changes and maps it anew. Qt
  // takes the screen's rectangle at once, but the X server's events of
  // the old map (openbox letting the window go, at its old place) are
  // still to come; openbox configures a window before it maps it, so once
  // the new map's expose is delivered the geometry is the X server's.
  RemapWatch remap(frame_->windowHandle());
  cc()->FullScreen(0, true);
  ASSERT_TRUE(WaitFor([&] { return remap.remapped(); }));
  ASSERT_TRUE(WaitFor([&] { return frame_->geometry() == s; }))
      << frame_->x() << "," << frame_->y() << " " << frame_->geometry().width()
      << "x" << frame_->geometry().height();
  // openbox holds it full screen, and Qt has taken that in: the hint was
  // lost now and then when it was written while openbox still let the
  // unmapped window go, and the frame then reported full screen left.
  ASSERT_TRUE(WaitFor([&] {
    return HasFullScreenHint(frame_) &&
           (frame_->windowHandle()->windowStates() & Qt::WindowFullScreen);
  }));
  ConfMainframeToolBar* tool = frame_->tool_bar();
  ConfMainframeControlBar* control = frame_->control_bar();
  auto* main_layout =
      static_cast<QVBoxLayout*>(frame_->main_widget()->layout());
  ASSERT_TRUE(WaitFor([&] {
    return main_layout->indexOf(tool) < 0 && main_layout->indexOf(control) < 0;
  }));
  EXPECT_TRUE(frame_->title_bar()->isHidden());
  // Where the floating bars show along the screen's edges. Not read from
  // the bars: the first mouse check counts the pointer as moved (the frame
  // saw none before) and may already be sliding them out.
  const QRect tool_was(s.left(), s.top(), s.width(), tool->height());
  const QRect control_was(s.left(), s.bottom() - control->height() + 1,
                          s.width(), control->height());
  int show_requests = 0;
  QObject counter;
  QObject::connect(cc(), &ConfControlCenter::sig_ShowBar, &counter,
                   [&] { ++show_requests; });
  // Moving away from the zones: out of sight, and the workspace shows
  // where they were.
  input_->MoveTo(s.center().x() + 40, s.center().y() + 40);
  ASSERT_TRUE(WaitFor([&] { return tool->isHidden() && control->isHidden(); }));
  EXPECT_EQ(tool->pos(), QPoint(0, -tool->height()));
  EXPECT_EQ(control->pos().y(), frame_->main_widget()->height());
  const QRect tool_strip = tool_was.adjusted(250, 4, -400, -4);
  const QRect control_strip = control_was.adjusted(250, 4, -400, -4);
  MeanColour top, bottom;
  EXPECT_TRUE(WaitFor([&] {
    top = MeanOf(GrabScreenRect(tool_strip));
    bottom = MeanOf(GrabScreenRect(control_strip));
    return !Near(top, kToolColour, 3 * kColourSlack) &&
           !Near(bottom, kControlColour, 3 * kColourSlack);
  })) << Describe(top)
      << " / " << Describe(bottom);
  // The top edge of the screen brings both back.
  input_->MoveTo(s.center().x(), s.top());
  ASSERT_TRUE(WaitFor([&] {
    return tool->isVisible() && control->isVisible() &&
           tool->pos() == QPoint(0, 0) &&
           GlobalRect(control).bottom() == s.bottom();
  }));
  EXPECT_TRUE(WaitFor([&] {
    return Near(MeanOf(GrabScreenRect(tool_strip)), kToolColour, kColourSlack);
  }));
  // Resting just outside the zone keeps them: in at its lower edge until
  // a mouse check has seen it there (the move was on the X server before
  // any later check reads the pointer), then a few pixels out.
  input_->MoveTo(s.center().x(), s.top() + tool->height() - 1);
  const int edge_requests = show_requests;
  ASSERT_TRUE(WaitFor([&] { return show_requests > edge_requests; }));
  input_->MoveTo(s.center().x(), s.top() + tool->height() + 5);
  const base::TimeTicks from = base::TimeTicks::Now();
  PumpUntil([&] {
    return base::TimeTicks::Now() - from >
           base::TimeDelta::FromMilliseconds(600);
  });
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(control->isVisible());
  // The unfolded video strip's 180 pixels are no zone.
  input_->MoveTo(s.center().x(), s.center().y());
  ASSERT_TRUE(WaitFor([&] { return tool->isHidden(); }));
  input_->MoveTo(s.left() + 100, s.top());
  const base::TimeTicks strip_from = base::TimeTicks::Now();
  PumpUntil([&] {
    return base::TimeTicks::Now() - strip_from >
           base::TimeDelta::FromMilliseconds(400);
  });
  EXPECT_TRUE(tool->isHidden());
  cc()->FoldLeftPanel(0, true);
  input_->MoveTo(s.left() + 101, s.top());
  EXPECT_TRUE(WaitFor([&] { return tool->isVisible(); }));
  cc()->FoldLeftPanel(0, false);
  // Pinning during the slide out stops it and puts the bars back.
  input_->MoveTo(s.center().x(), s.center().y());
  ASSERT_TRUE(WaitFor([&] { return tool->pos().y() < 0; }));
  cc()->PinningBar(0, true);
  ASSERT_TRUE(WaitFor([&] { return main_layout->indexOf(tool) == 0; }));
  EXPECT_EQ(main_layout->indexOf(control), main_layout->count() - 1);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(control->isVisible());
  cc()->FullScreen(0, false);
  EXPECT_TRUE(WaitFor([&] { return frame_->title_bar()->isVisible(); }));
  EXPECT_TRUE(WaitFor([&] { return !HasFullScreenHint(frame_); }));
}

// Esc leaves full screen for the frame as it was before: maximised, or
// at its normal place and size.
TEST_F(MainframeBarsOpenboxTest, EscapeLeavesFullScreenForTheFrameAsItWas) {
  auto* max = frame_->title_bar()->findChild<QPushButton*>("max_btn");
  ASSERT_NE(max, nullptr);
  const QRect normal = frame_->geometry();
  ASSERT_NE(normal, Screen());
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized ? "maximised" : "normal");
    if (maximized) {
      max->click();
      ASSERT_TRUE(WaitFor([&] {
        return frame_->isMaximized() && frame_->geometry() == Screen();
      })) << frame_->geometry().width()
          << "x" << frame_->geometry().height();
    }
    const QRect before = frame_->geometry();
    RemapWatch remap(frame_->windowHandle());
    cc()->FullScreen(0, true);
    ASSERT_TRUE(WaitFor([&] { return remap.remapped(); }));
    ASSERT_TRUE(WaitFor([&] {
      return HasFullScreenHint(frame_) && frame_->geometry() == Screen();
    }));
    RemapWatch back(frame_->windowHandle());
    QTest::keyClick(frame_, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return back.remapped(); }));
    EXPECT_TRUE(WaitFor([&] {
      return !HasFullScreenHint(frame_) && frame_->geometry() == before &&
             frame_->isMaximized() == maximized &&
             max->isChecked() == maximized;
    })) << frame_->x()
        << "," << frame_->y() << " " << frame_->geometry().width() << "x"
        << frame_->geometry().height() << (frame_->isMaximized() ? " max" : "")
        << (max->isChecked() ? " checked" : "")
        << (HasFullScreenHint(frame_) ? " full-screen hint" : "");
    EXPECT_TRUE(frame_->title_bar()->isVisible());
    if (maximized) {
      // And back from maximised to the normal place.
      max->click();
      EXPECT_TRUE(WaitFor([&] {
        return !frame_->isMaximized() && frame_->geometry() == normal;
      })) << frame_->geometry().width()
          << "x" << frame_->geometry().height();
    }
  }
}

// The frame minimised with its own button and brought back by the window
// manager (a task bar's click: _NET_ACTIVE_WINDOW) goes full screen on the
// screen from the tool bar's button, not iconic and full screen at once;
// the button says what it does under the pointer.
TEST_F(MainframeBarsOpenboxTest, FullScreenAfterAMinimiseAndRestoreShows) {
  QAbstractButton* button = frame_->tool_bar()->button_group()->button(
      ConfMainframeToolBar::kFullScreen);
  ASSERT_NE(button, nullptr);
  const auto hidden = [&] {
    return HasStateHint(frame_, "_NET_WM_STATE_HIDDEN");
  };
  // The tool tip first: the pointer rests on the button while another
  // window (the probe, which openbox gives the focus) is active.
  ASSERT_TRUE(WindowManagerCaughtUp());
  ASSERT_TRUE(WaitFor([&] { return !frame_->isActiveWindow(); }))
      << DescribeFrame();
  const QPoint middle = GlobalRect(button).center();
  input_->MoveTo(middle.x() - 2, middle.y());
  ASSERT_TRUE(HoverOver(button));
  EXPECT_TRUE(WaitFor([&] {
    return QToolTip::isVisible() && QToolTip::text() == "Fullscreen";
  })) << QToolTip::text().toStdString();
  input_->MoveTo(Screen().center().x(), Screen().center().y());

  for (const bool maximised : {false, true}) {
    SCOPED_TRACE(maximised ? "maximised" : "normal");
    if (maximised) {
      cc()->Maximization(0);
      ASSERT_TRUE(WaitFor([&] {
        return frame_->isMaximized() && frame_->geometry() == Screen();
      })) << DescribeFrame();
    }
    cc()->Minimization(0);
    ASSERT_TRUE(WaitFor([&] {
      return hidden() && WmState(Id(frame_)) == 3 && !Viewable(frame_);
    })) << DescribeFrame();
    {
      xcb_connection_t* x = X();
      const xcb_screen_t* screen =
          xcb_setup_roots_iterator(xcb_get_setup(x)).data;
      xcb_client_message_event_t event;
      memset(&event, 0, sizeof(event));
      event.response_type = XCB_CLIENT_MESSAGE;
      event.format = 32;
      event.window = Id(frame_);
      event.type = InternAtom(x, "_NET_ACTIVE_WINDOW");
      event.data.data32[0] = 2;  // asked by a pager or task bar
      xcb_send_event(x, 0, screen->root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                     reinterpret_cast<const char*>(&event));
      xcb_flush(x);
    }
    ASSERT_TRUE(WaitFor([&] {
      return !hidden() && WmState(Id(frame_)) == 1 && Viewable(frame_) &&
             frame_->windowHandle()->isExposed();
    })) << DescribeFrame();

    ASSERT_TRUE(HoverOver(button)) << DescribeFrame();
    input_->Button(1, true);
    input_->Button(1, false);
    EXPECT_TRUE(WaitFor([&] {
      return HasFullScreenHint(frame_) && !hidden() &&
             WmState(Id(frame_)) == 1 && Viewable(frame_) &&
             frame_->geometry() == Screen() && !frame_->isMinimized();
    })) << DescribeFrame();
    cc()->FullScreen(0, false);
    EXPECT_TRUE(WaitFor([&] {
      return !HasFullScreenHint(frame_) && !hidden() && Viewable(frame_) &&
             frame_->isMaximized() == maximised;
    })) << DescribeFrame();
  }
}

// The whiteboard's screenshot question takes the primary frame off the
// screen (openbox marks it hidden) and its end brings the frame back as it
// was: full screen, maximised or at its normal place and size.
TEST_F(MainframeBarsOpenboxTest, AScreenshotMinimisesTheFrameUntilItEnds) {
  ConfWhiteboardWrapper* whiteboard = center()->whiteboard_wrapper();
  ASSERT_NE(whiteboard, nullptr);
  const QRect normal = frame_->geometry();
  ASSERT_NE(normal, Screen());
  enum class Was { kNormal, kMaximised, kFullScreen };
  struct Case {
    const char* what;
    Was was;
  } const kCases[] = {
      {"normal", Was::kNormal},
      {"maximised", Was::kMaximised},
      {"full screen", Was::kFullScreen},
      {"normal after full screen", Was::kNormal},
  };
  const auto hidden = [&] {
    return HasStateHint(frame_, "_NET_WM_STATE_HIDDEN");
  };
  const auto maximised_hint = [&] {
    return HasStateHint(frame_, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           HasStateHint(frame_, "_NET_WM_STATE_MAXIMIZED_HORZ");
  };
  // What the X server and Qt show of `was`, the frame on the screen.
  const auto shows = [&](Was was) {
    if (hidden() || frame_->isMinimized() || !frame_->isVisible())
      return false;
    switch (was) {
      case Was::kNormal:
        return !HasFullScreenHint(frame_) && !maximised_hint() &&
               !frame_->isMaximized() && frame_->geometry() == normal;
      case Was::kMaximised:
        return !HasFullScreenHint(frame_) && maximised_hint() &&
               frame_->isMaximized() && frame_->geometry() == Screen();
      case Was::kFullScreen:
        return HasFullScreenHint(frame_) && frame_->geometry() == Screen() &&
               !frame_->title_bar()->isVisible();
    }
    return false;
  };
  const auto describe = [&] { return DescribeFrame(); };

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.was == Was::kMaximised)
      cc()->Maximization(0);
    else if (c.was == Was::kFullScreen)
      cc()->FullScreen(0, true);
    ASSERT_TRUE(WaitFor([&] { return shows(c.was); })) << describe();

    whiteboard->OnScreenShot(true);
    ASSERT_TRUE(WaitFor([&] { return hidden() && frame_->isMinimized(); }))
        << describe();

    whiteboard->OnScreenShot(false);
    EXPECT_TRUE(WaitFor([&] { return shows(c.was); })) << describe();

    // Back to the normal frame for the next case.
    if (c.was == Was::kFullScreen)
      cc()->FullScreen(0, false);
    else if (c.was == Was::kMaximised)
      cc()->Restore(0);
    ASSERT_TRUE(WaitFor([&] { return shows(Was::kNormal); })) << describe();
  }
}

// A minimise asked for while the frame is still on its way back from a
// screenshot holds. The way back to full screen asks for the frame's
// activation while it is still off the screen; sent only once Qt sees the
// frame mapped, which a loaded machine delays past the minimise, openbox
// would take it as a request to bring the frame back.
TEST_F(MainframeBarsOpenboxTest, AMinimiseWhileTheFrameComesBackHolds) {
  ConfWhiteboardWrapper* whiteboard = center()->whiteboard_wrapper();
  ASSERT_NE(whiteboard, nullptr);
  // The probe window openbox answers through is managed (and takes the
  // focus) before anything is measured.
  ASSERT_TRUE(WindowManagerCaughtUp());
  QWindow* handle = frame_->windowHandle();
  const auto hidden = [&] {
    return HasStateHint(frame_, "_NET_WM_STATE_HIDDEN");
  };
  cc()->FullScreen(0, true);
  ASSERT_TRUE(WaitFor([&] {
    return HasFullScreenHint(frame_) && !hidden() &&
           frame_->geometry() == Screen() && handle->isExposed();
  })) << DescribeFrame();
  whiteboard->OnScreenShot(true);
  // Off the screen as Qt has it too, and not active (openbox gave the focus
  // away), so the way back asks for the activation.
  ASSERT_TRUE(WaitFor([&] {
    return hidden() && frame_->isMinimized() && !handle->isExposed() &&
           !frame_->isActiveWindow();
  })) << DescribeFrame();

  ExposeLog exposes(handle);
  whiteboard->OnScreenShot(false);
  cc()->Minimization(0);
  // Qt has handled openbox's map of the frame and the unmap of the second
  // minimise, and openbox whatever Qt sent meanwhile.
  ASSERT_TRUE(WaitFor([&] {
    return exposes.Saw({true, false});
  })) << exposes.ToString()
      << " " << DescribeFrame();
  ASSERT_TRUE(WindowManagerCaughtUp());
  EXPECT_TRUE(hidden() && WmState(Id(frame_)) == 3 && !Viewable(frame_) &&
              frame_->isMinimized())
      << exposes.ToString() << " " << DescribeFrame();

  // The screenshot's end brings it back full screen all the same.
  whiteboard->OnScreenShot(false);
  EXPECT_TRUE(WaitFor([&] {
    return !hidden() && !frame_->isMinimized() && WmState(Id(frame_)) == 1 &&
           HasFullScreenHint(frame_) && frame_->geometry() == Screen();
  })) << DescribeFrame();
  cc()->FullScreen(0, false);
  EXPECT_TRUE(WaitFor([&] { return !HasFullScreenHint(frame_); }));
}

}  // namespace
}  // namespace conf
