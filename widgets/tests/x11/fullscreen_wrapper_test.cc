/*
 * Checks full screen on a real X server from both sides: what Qt reports for the window, and what
 * the server holds and draws. XServer asks over a connection of its own, so its answers do not
 * depend on Qt's idea of the window. WaitForServer() repeats those questions until they match,
 * since the server catches up with Qt's calls later. VisibilityCounter shows that a switch hides
 * and shows the window exactly once, and that a repeated call does neither.
 */
#include "widgets/fullscreen_wrapper.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "widgets/tests/support/wait.h"
#include "widgets/tests/support/x11_test_app.h"

namespace {

constexpr int kWaitMs = 10000;

// What the X server says of a window: its place on its root, whether it is
// mapped, and whether its _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN.
struct ServerView {
  QRect geometry;
  bool mapped = false;
  bool fullscreen_hint = false;
};

// Reads window state and pixels back from the server. Every question waits for its reply; a reply
// that fails is null and leaves the default value, which WaitForServer() takes as no match yet.
// Replies are allocated by xcb and freed here with free().
class XServer {
 public:
  XServer()
      : connection_(
            xcb_connect(widgets_testing::X11TestDisplay().c_str(), nullptr)) {}
  ~XServer() { xcb_disconnect(connection_); }

  // xcb_connect() does not return null on failure but a connection in an error state, so this is
  // the check to make before any use.
  bool ok() const { return xcb_connection_has_error(connection_) == 0; }

  ServerView View(WId window) {
    const xcb_window_t id = static_cast<xcb_window_t>(window);
    ServerView view;
    if (auto* g = xcb_get_geometry_reply(
            connection_, xcb_get_geometry(connection_, id), nullptr)) {
      view.geometry = QRect(g->x, g->y, g->width, g->height);
      std::free(g);
    }
    if (auto* a = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id), nullptr)) {
      view.mapped = a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
    }
    const xcb_atom_t state = Atom("_NET_WM_STATE");
    const xcb_atom_t fullscreen = Atom("_NET_WM_STATE_FULLSCREEN");
    if (auto* p = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, id, state, XCB_ATOM_ATOM, 0, 64),
            nullptr)) {
      const auto* atoms =
          static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
      // Atoms are 4 bytes each, so a value of 8 bytes holds two. A window without the property
      // gives length 0, and the search then finds nothing.
      const int count = xcb_get_property_value_length(p) / 4;
      view.fullscreen_hint =
          std::find(atoms, atoms + count, fullscreen) != atoms + count;
      std::free(p);
    }
    return view;
  }

  // The colour (0xRRGGBB) the X server shows at (x, y) of an X screen.
  uint32_t PixelAt(int screen, int x, int y) {
    xcb_screen_iterator_t it =
        xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen && it.rem > 0; ++i)
      xcb_screen_next(&it);
    // Wider than any 24-bit colour, so a pixel that could not be read never equals an expected
    // one.
    uint32_t pixel = 0xffffffff;
    // An image of the root includes the windows visible on top of it, so this is the colour on the
    // screen, whichever window drew it.
    if (auto* image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, it.data->root,
                          static_cast<int16_t>(x), static_cast<int16_t>(y), 1,
                          1, ~0u),
            nullptr)) {
      if (xcb_get_image_data_length(image) >= 4) {
        std::memcpy(&pixel, xcb_get_image_data(image), 4);
        // Drops the byte above the 24 colour bits, so that the value compares with 0xRRGGBB.
        pixel &= 0xffffff;
      }
      std::free(image);
    }
    return pixel;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (auto* r = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0,
                            static_cast<uint16_t>(std::strlen(name)), name),
            nullptr)) {
      atom = r->atom;
      std::free(r);
    }
    return atom;
  }

  xcb_connection_t* connection_;
};

// Counts the hides and shows a window goes through.
class VisibilityCounter : public QObject {
 public:
  explicit VisibilityCounter(QWidget* widget) {
    widget->installEventFilter(this);
  }
  int hides = 0;
  int shows = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Hide)
      ++hides;
    if (event->type() == QEvent::Show)
      ++shows;
    // The base class returns false, so the events are only counted and still reach the widget.
    return QObject::eventFilter(object, event);
  }
};

class FullscreenWrapperTest : public ::testing::Test {
 protected:
  // server_ is a member and so is built before this runs; asking for the display name in its
  // constructor is what starts the X server and the application if nothing has yet.
  void SetUp() override {
    ASSERT_NE(widgets_testing::X11TestApp(), nullptr);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_TRUE(server_.ok());
  }

  // Waits until the X server shows the window mapped at `geometry`, with or
  // without the full-screen hint, and its colour inside the rectangle and
  // not outside it (on screen `screen`).
  bool WaitForServer(QWidget* window,
                     const QRect& geometry,
                     bool hint,
                     int screen) {
    const QSize size = widgets_testing::kX11Screens[screen];
    // The screen's four corners, then two corners of the rectangle and the pixels diagonally just
    // outside them. For (40, 30, 300, 200) the latter are (40, 30) and (339, 229) inside, (39, 29)
    // and (340, 230) outside.
    const QPoint probes[] = {{0, 0},
                             {size.width() - 1, 0},
                             {0, size.height() - 1},
                             {size.width() - 1, size.height() - 1},
                             geometry.topLeft(),
                             geometry.bottomRight(),
                             geometry.topLeft() - QPoint(1, 1),
                             geometry.bottomRight() + QPoint(1, 1)};
    // The server's state changes without telling this process: look again
    // every 10 ms.
    QTimer poll;
    // Nothing is connected to the timer: each tick only wakes the event loop, and RunUntil()
    // checks its condition before the loop sleeps again.
    poll.start(10);
    return widgets_testing::RunUntil(
        [&] {
          // winId() is asked on every look, as a change of window flags can give the widget a new
          // native window.
          const ServerView view = server_.View(window->winId());
          if (!view.mapped || view.geometry != geometry ||
              view.fullscreen_hint != hint) {
            return false;
          }
          for (const QPoint& p : probes) {
            // When the rectangle fills the screen, the two outside probes fall off it, such as
            // (-1, -1) and (800, 600), and there is no pixel to read.
            if (p.x() < 0 || p.y() < 0 || p.x() >= size.width() ||
                p.y() >= size.height()) {
              continue;
            }
            // Outside the window the bare root is expected to be black.
            const uint32_t expected = geometry.contains(p) ? kColour : 0;
            if (server_.PixelAt(screen, p.x(), p.y()) != expected)
              return false;
          }
          return true;
        },
        kWaitMs);
  }

  // The same colour as the palette's QColor(0x20, 0x80, 0xc0) in the test.
  static constexpr uint32_t kColour = 0x2080c0;

  XServer server_;
};

TEST_F(FullscreenWrapperTest, CoversTheScreenItIsOnAndReturns) {
  for (int index = 0; index < 2; ++index) {
    QScreen* screen = QGuiApplication::screens()[index];
    SCOPED_TRACE(index);
    // Both X screens start at (0, 0), so a position alone does not tell them apart; the checks of
    // window.screen() below do.
    ASSERT_EQ(screen->geometry(),
              QRect(QPoint(0, 0), widgets_testing::kX11Screens[index]));

    QWidget window;
    window.setWindowTitle("Conference");
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x80, 0xc0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    // Creates the native window: without it windowHandle() would be null on the next line. The
    // screen is chosen before the window is first shown.
    window.winId();
    window.windowHandle()->setScreen(screen);
    const QRect normal(40, 30, 300, 200);
    window.setGeometry(normal);
    window.show();
    ASSERT_TRUE(WaitForServer(&window, normal, false, index));
    const Qt::WindowFlags flags = window.windowFlags();

    FullscreenWrapper wrapper;
    wrapper.SetWindow(&window);
    EXPECT_FALSE(wrapper.IsFullscreen());
    // Installed after the first show, so both counts start at 0 for the switches.
    VisibilityCounter counter(&window);

    wrapper.SetFullscreen(true);
    EXPECT_TRUE(wrapper.IsFullscreen());
    EXPECT_EQ(window.screen(), screen);
    EXPECT_EQ(window.geometry(), screen->geometry());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(counter.hides, 1);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_TRUE(WaitForServer(&window, screen->geometry(), true, index));

    // Again: nothing changes, nothing is hidden.
    window.setGeometry(10, 10, 100, 100);  // lost on leaving
    // The odd geometry set just before proves that the call does nothing: it is neither replaced
    // by the screen's nor, as the return to `normal` shows, saved as the one to restore.
    wrapper.SetFullscreen(true);
    EXPECT_EQ(window.geometry(), QRect(10, 10, 100, 100));
    EXPECT_EQ(counter.hides, 1);

    wrapper.SetFullscreen(false);
    EXPECT_FALSE(wrapper.IsFullscreen());
    EXPECT_EQ(window.screen(), screen);
    EXPECT_EQ(window.windowFlags(), flags);
    EXPECT_EQ(window.geometry(), normal);
    EXPECT_TRUE(window.isVisible());
    // Totals since the counter was installed: one hide and one show for entering, one of each for
    // leaving.
    EXPECT_EQ(counter.hides, 2);
    EXPECT_EQ(counter.shows, 2);
    EXPECT_TRUE(WaitForServer(&window, normal, false, index));
    EXPECT_FALSE(window.windowHandle()->windowStates() & Qt::WindowFullScreen);

    // Leaving when not in full screen changes nothing.
    wrapper.SetFullscreen(false);
    EXPECT_EQ(counter.hides, 2);
    EXPECT_EQ(window.geometry(), normal);
  }
}

// The state has to follow SetFullscreen() both before a window is set and after the window that
// was set is gone.
TEST_F(FullscreenWrapperTest, AWindowWithoutBindingOnlyFollowsTheState) {
  FullscreenWrapper wrapper;
  wrapper.SetFullscreen(true);
  EXPECT_TRUE(wrapper.IsFullscreen());
  {
    QWidget gone;
    // The window is destroyed at the end of this block while the wrapper still has it set, so the
    // next call must cope with a window that no longer exists.
    wrapper.SetWindow(&gone);
  }
  wrapper.SetFullscreen(false);
  EXPECT_FALSE(wrapper.IsFullscreen());
}

}  // namespace
