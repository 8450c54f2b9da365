// A private Xvfb (or, for tests of screens that come and go, Xorg on its
// dummy video driver) for the life of the object, with DISPLAY pointing at
// it, and on its first screen, when asked, the openbox window manager, ready
// once the root window names it (_NET_SUPPORTING_WM_CHECK) and it manages a
// first window, and beside it, when asked, the xcompmgr compositing
// manager, ready once it owns the screen's compositing selection
// (_NET_WM_CM_S0), so that translucent windows show what lies beneath
// them. For UI test programs (through XvfbEnvironment) and for
// benchmarks that show the real program's windows, so it reports a missing
// program or a failed start as text and asserts nothing.
#ifndef TESTS_XVFB_XVFB_SESSION_H_
#define TESTS_XVFB_XVFB_SESSION_H_

#include <sys/types.h>

#include <memory>
#include <string>

#include <xcb/xcb.h>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "tests/xvfb/xorg_dummy_display.h"

namespace conf {

struct XvfbOptions {
  int width = 1280;
  int height = 720;
  // The first screen's bits per pixel (16 for a screen of 16-bit pixels).
  int depth = 24;
  // A second X screen of this size when both are above 0.
  int second_width = 0;
  int second_height = 0;
  // openbox, on the first screen.
  bool window_manager = false;
  // xcompmgr beside openbox (only with window_manager).
  bool compositing = false;
  // Xorg on its dummy video driver in place of Xvfb: one X screen, whose
  // first output (DUMMY0, see xorg_dummy_display.h) is width x height at
  // 24 bits, and further outputs a test switches on, changes and off
  // (randr_outputs.h), which Qt's xcb platform sees as screens added,
  // changed and removed. Xvfb cannot stand in: its one output per X screen
  // never goes away, and Qt 5 does not read RandR 1.5 monitors. depth and
  // the second X screen do not apply.
  bool switchable_outputs = false;
};

class XvfbSession {
 public:
  explicit XvfbSession(const XvfbOptions& options);
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;
  // Stop().
  ~XvfbSession();

  // Starts the X server with the options' screens; false with the reason
  // (Xvfb, or Xorg and its dummy driver, not installed, or not started) in
  // `error`.
  bool StartServer(std::string* error);
  // Starts openbox on the server and waits until it manages windows (for
  // as long as it takes on a busy machine); false with the reason (openbox
  // not installed, or ended before it was ready).
  bool StartWindowManager(std::string* error);
  // Starts xcompmgr on the server and waits until it owns the first
  // screen's compositing selection (for as long as it takes); false with
  // the reason (not installed, or ended before).
  bool StartCompositor(std::string* error);
  // Ends xcompmgr, then openbox, then the server.
  void Stop();

  const XvfbOptions& options() const { return options_; }
  // ":N", empty while no server runs.
  const std::string& display() const;
  bool window_manager_ready() const { return window_manager_ready_; }
  bool compositor_ready() const { return compositor_ready_; }

 private:
  // StartServer with switchable_outputs.
  bool StartXorg(std::string* error);

  const XvfbOptions options_;
  std::unique_ptr<jrtc::testing::XvfbDisplay> server_;
  std::unique_ptr<XorgDummyDisplay> xorg_;
  pid_t window_manager_ = -1;
  bool window_manager_ready_ = false;
  pid_t compositor_ = -1;
  bool compositor_ready_ = false;
};

// The atom of `name` on `connection` (XCB_ATOM_NONE on a failure).
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

}  // namespace conf

#endif  // TESTS_XVFB_XVFB_SESSION_H_
