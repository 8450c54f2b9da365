// The taskbar's edge under a window manager (openbox on a private Xvfb):
// a dock window's strut makes the window manager shrink the work area,
// which Qt reads as the screen's available geometry.
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "tests/xvfb/xvfb_environment.h"
#include "tests/xvfb/xvfb_session.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

XvfbEnvironment* const kDisplay = InstallXvfbEnvironment([] {
  XvfbOptions options;
  options.window_manager = true;
  return options;
}());

// A dock window of the test's own X connection reserving `thickness`
// pixels at the top or the bottom of the screen.
class DockWindow {
 public:
  DockWindow(bool top, int thickness) {
    connection_ = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const int16_t y =
        static_cast<int16_t>(top ? 0 : screen->height_in_pixels - thickness);
    xcb_create_window(
        connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, y,
        screen->width_in_pixels, static_cast<uint16_t>(thickness), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t dock = InternAtom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                        InternAtom(connection_, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then the start and end of each.
    uint32_t strut[12] = {};
    strut[top ? 2 : 3] = static_cast<uint32_t>(thickness);
    strut[top ? 9 : 11] = screen->width_in_pixels - 1u;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                        InternAtom(connection_, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_,
                        InternAtom(connection_, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
  }
  ~DockWindow() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    xcb_disconnect(connection_);
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
};

TEST(TaskbarEdgeTest, TheWindowManagersWorkAreaNamesTheEdge) {
  ASSERT_TRUE(kDisplay->window_manager_ready()) << "openbox did not start";
  EnsureUiThread();
  ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
  auto edge_becomes = [](int edge) {
    return PumpUntil([edge] { return GetTaskbarEdge() == edge; },
                     base::TimeDelta::FromSeconds(10));
  };
  EXPECT_TRUE(edge_becomes(5)) << "no panel";
  {
    DockWindow bottom(/*top=*/false, 40);
    EXPECT_TRUE(edge_becomes(1)) << "a panel at the bottom";
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().height(),
              720 - 40);
  }
  EXPECT_TRUE(edge_becomes(5)) << "the panel went";
  {
    DockWindow top(/*top=*/true, 30);
    EXPECT_TRUE(edge_becomes(2)) << "a panel at the top";
  }
  EXPECT_TRUE(edge_becomes(5));
}

}  // namespace
}  // namespace conf
