#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/x11_session.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"

extern char** environ;

namespace conf {
namespace {

constexpr int kWindowManagerWaitMs = 15000;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr);
  if (!reply)
    return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

bool HasProperty(xcb_connection_t* connection,
                 xcb_window_t window,
                 xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 1),
      nullptr);
  if (!reply)
    return false;
  const bool present = reply->type != XCB_ATOM_NONE;
  std::free(reply);
  return present;
}

}  // namespace

X11Session::X11Session(int screens) {
  std::vector<jrtc::testing::XvfbDisplay::ScreenSize> sizes = {{1280, 720}};
  if (screens > 1)
    sizes.push_back({1024, 768});
  xvfb_ = std::make_unique<jrtc::testing::XvfbDisplay>(sizes);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
}

X11Session::~X11Session() {
  if (window_manager_ > 0) {
    kill(window_manager_, SIGTERM);
    waitpid(window_manager_, nullptr, 0);
  }
}

bool X11Session::ok() const {
  return xvfb_ && xvfb_->ok();
}

bool X11Session::StartWindowManager() {
  if (!ok())
    return false;
  xcb_connection_t* connection = xcb_connect(xvfb_->display().c_str(), nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t root = screen->root;
  // Property changes of the root window wake the wait below.
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");

  char program[] = "openbox";
  char sm[] = "--sm-disable";
  char* argv[] = {program, sm, nullptr};
  if (posix_spawnp(&window_manager_, program, nullptr, nullptr, argv,
                   environ) != 0) {
    window_manager_ = -1;
    xcb_disconnect(connection);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(kWindowManagerWaitMs);
  bool managed = HasProperty(connection, root, check);
  while (!managed) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    pollfd fd = {xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
      std::free(event);
    managed = HasProperty(connection, root, check);
  }
  xcb_disconnect(connection);
  return managed;
}

}  // namespace conf
