// The full-screen switch under the openbox window manager: a window shown
// maximised and switched to full screen at once, as the program starts its
// main frame, ends mapped, managed and covering the screen, and comes back
// maximised when it leaves. The switch hides the window and shows it again;
// a window mapped again before the manager has let it go can stay unmapped
// for good, which only the X server's own state shows.
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "gtest/gtest.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/fullscreen_wrapper.h"
#include "widgets/tests/openbox/openbox_test_app.h"

namespace {

const conf::XvfbEnvironment* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1024, .height = 600, .window_manager = true});

constexpr int kWaitMs = 20000;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// What the X server says of a top-level window.
struct ServerView {
  bool viewable = false;
  // WM_STATE Normal: the manager holds the window.
  bool managed = false;
  QRect geometry;
  // The manager's _NET_WM_STATE of the window.
  bool fullscreen = false;
  bool maximized = false;
};

class XServer {
 public:
  XServer() : connection_(xcb_connect(kDisplay->display().c_str(), nullptr)) {}
  ~XServer() { xcb_disconnect(connection_); }
  bool ok() const { return xcb_connection_has_error(connection_) == 0; }

  ServerView View(WId window) {
    const xcb_window_t id = static_cast<xcb_window_t>(window);
    ServerView view;
    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> attributes(
        xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id), nullptr));
    view.viewable =
        attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    const xcb_atom_t wm_state = Atom("WM_STATE");
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> state(
        xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, id, wm_state, wm_state, 0, 2),
            nullptr));
    view.managed =
        state && state->format == 32 &&
        xcb_get_property_value_length(state.get()) >= 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == 1;
    const xcb_window_t root =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id),
                               nullptr));
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> origin(
        xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, id, root, 0, 0),
            nullptr));
    if (geometry && origin) {
      view.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width,
                            geometry->height);
    }
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> net_state(
        xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, id, Atom("_NET_WM_STATE"),
                             XCB_ATOM_ATOM, 0, 64),
            nullptr));
    if (net_state && net_state->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(
          xcb_get_property_value(net_state.get()));
      const int count = xcb_get_property_value_length(net_state.get()) / 4;
      const xcb_atom_t fullscreen = Atom("_NET_WM_STATE_FULLSCREEN");
      const xcb_atom_t vertical = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
      const xcb_atom_t horizontal = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
      int maximized = 0;
      for (int i = 0; i < count; ++i) {
        view.fullscreen |= atoms[i] == fullscreen;
        maximized += atoms[i] == vertical || atoms[i] == horizontal;
      }
      view.maximized = maximized == 2;
    }
    return view;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0,
                            static_cast<uint16_t>(std::strlen(name)), name),
            nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  xcb_connection_t* connection_;
};

class FullscreenWrapperOpenboxTest : public testing::Test {
 protected:
  // One application for the process, made once the X server runs; it lives
  // as long as the process, as Qt's xcb platform expects.
  static void SetUpTestSuite() { widgets_testing::MakeOpenboxTestApp(); }
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready()) << "openbox did not start";
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    ASSERT_TRUE(server_.ok());
  }

  // Runs Qt's events until the X server shows `window` as `wanted` says.
  bool WaitForServer(QWidget* window,
                     const std::function<bool(const ServerView&)>& wanted) {
    QElapsedTimer clock;
    clock.start();
    while (!wanted(server_.View(window->winId()))) {
      if (clock.elapsed() > kWaitMs)
        return false;
      // The server's state changes without telling this process: Qt's
      // events are run for at most 10 ms between two looks.
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
  }

  XServer server_;
};

TEST_F(FullscreenWrapperOpenboxTest, AMaximisedWindowSwitchedAtOnceStaysShown) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Every round is a fresh window: the switch follows its first map as
  // closely as the program's start does, the manager still busy with it.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setMinimumSize(320, 200);
    window.setGeometry(100, 100, 400, 300);
    FullscreenWrapper wrapper;
    wrapper.SetWindow(&window);
    window.showMaximized();
    wrapper.SetFullscreen(true);
    ASSERT_TRUE(WaitForServer(&window, [&](const ServerView& view) {
      return view.viewable && view.managed && view.fullscreen &&
             view.geometry == screen;
    })) << "the full-screen window is not shown over the screen";

    wrapper.SetFullscreen(false);
    ASSERT_TRUE(WaitForServer(&window, [&](const ServerView& view) {
      return view.viewable && view.managed && !view.fullscreen &&
             view.maximized;
    })) << "the window left full screen is not shown maximised";
  }
}

}  // namespace
