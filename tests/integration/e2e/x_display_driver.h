// The X display (DISPLAY) as an end-to-end test uses it: a user's hands on
// it (keys typed through XTest into the focused window, windows activated
// and closed through the window manager) and its eyes (the windows of a
// process, their geometry, the work area, and waiting for a condition to
// hold, re-checked whenever the server reports a change: a window mapped,
// moved or retitled on the root, a root property changed, or anything
// drawn, which the Damage extension reports for the whole screen). Nothing
// here sleeps. Lives on one thread.
#ifndef TESTS_INTEGRATION_E2E_X_DISPLAY_DRIVER_H_
#define TESTS_INTEGRATION_E2E_X_DISPLAY_DRIVER_H_

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/time.h"
#include "core/vv/video/video_frame_buffer.h"

namespace integration {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect& other) const {
    return x == other.x && y == other.y && width == other.width &&
           height == other.height;
  }
};

std::string ToString(const ScreenRect& rect);

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Key symbols the tests type.
inline constexpr uint32_t kKeyAltLeft = 0xffe9;
inline constexpr uint32_t kKeyReturn = 0xff0d;
inline constexpr uint32_t kKeyEscape = 0xff1b;
inline constexpr uint32_t kKeyB = 0x62;
inline constexpr uint32_t kKeyV = 0x76;

class XDisplayDriver {
 public:
  XDisplayDriver();
  XDisplayDriver(const XDisplayDriver&) = delete;
  XDisplayDriver& operator=(const XDisplayDriver&) = delete;
  ~XDisplayDriver();

  // Connects to DISPLAY and starts watching; false with the reason.
  bool Connect(std::string* error);

  // Whether `ready` holds, checked now and again at each change until
  // `timeout`.
  bool WaitUntil(const std::function<bool()>& ready, base::TimeDelta timeout);

  // The process's mapped top-level windows (the client windows, not the
  // window manager's frames), and of them the first whose title holds
  // `title`.
  std::vector<xcb_window_t> WindowsOf(int pid);
  std::optional<xcb_window_t> WindowOf(int pid, const std::string& title);
  std::string Title(xcb_window_t window);
  // The window's place on the screen (root coordinates).
  std::optional<ScreenRect> Geometry(xcb_window_t window);
  // The window manager's work area (_NET_WORKAREA, first desktop).
  std::optional<ScreenRect> WorkArea();
  // Whether the window manager lists `state` (e.g. "_NET_WM_STATE_HIDDEN")
  // in the window's _NET_WM_STATE.
  bool HasWmState(xcb_window_t window, const char* state);
  // The window the window manager names active (_NET_ACTIVE_WINDOW).
  xcb_window_t ActiveWindow();

  // The part `rect` of the screen as the X server shows it now, read from
  // the root window (screen::GrabRootPart); null when it lies off the
  // screen or the read fails.
  scoped_refptr<vv::I420Buffer> Grab(const ScreenRect& rect);

  // Asks the window manager to activate `window` and waits until it is
  // the active window with the keyboard focus.
  bool Activate(xcb_window_t window, base::TimeDelta timeout);
  // Presses the keys in order and releases them in reverse, through XTest,
  // into whatever window has the focus.
  bool TypeChord(const std::vector<uint32_t>& keysyms);
  // Moves the pointer through XTest to the first of `points` (on the
  // screen), presses the left button, moves through the rest and releases
  // it there: a click for one point, a drag for more. One batch, as for the
  // chords.
  bool DragThrough(const std::vector<ScreenPoint>& points);
  // Moves the pointer through XTest to `point` (on the screen) with no
  // button pressed, as a hand moving the mouse does.
  bool MovePointer(const ScreenPoint& point);
  // Asks the window manager to close `window` (_NET_CLOSE_WINDOW), which
  // sends it WM_DELETE_WINDOW as its close button does.
  void CloseThroughWindowManager(xcb_window_t window);

  // A plain top-level window of this connection, mapped; the window
  // manager manages it like any other.
  xcb_window_t CreatePlainWindow(const std::string& title);

  // Without a window manager: sends `window` the WM_DELETE_WINDOW message a
  // window manager sends when its close button is pressed.
  void SendDeleteWindow(xcb_window_t window);
  // Without a window manager: gives `window` the keyboard focus and waits
  // until the server reports it has it.
  bool Focus(xcb_window_t window, base::TimeDelta timeout);
  // The mapped children of the root window, bottom to top of the stacking
  // order (without a window manager, the top-level windows themselves).
  std::vector<xcb_window_t> MappedStackingOrder();

 private:
  xcb_atom_t Atom(const char* name);
  void SendToRoot(xcb_window_t window,
                  xcb_atom_t type,
                  std::vector<uint32_t> data);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_visualid_t visual_ = 0;
  xcb_damage_damage_t damage_ = XCB_NONE;
  uint8_t damage_event_ = 0;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_E2E_X_DISPLAY_DRIVER_H_
