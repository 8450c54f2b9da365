#include "core/vv/desktop_capturer/tests/support/desktop_test_windows.h"

#include <cstdlib>
#include <cstring>

namespace vv {
namespace testing {

DesktopTestWindows::DesktopTestWindows(int width, int height)
    : display_(std::make_unique<jrtc::testing::XvfbDisplay>(width, height)) {
  if (!display_->ok())
    return;
  xcb_connection_t* connection =
      xcb_connect(display_->display().c_str(), nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return;
  }
  connection_ = connection;
}

DesktopTestWindows::~DesktopTestWindows() {
  if (connection_)
    xcb_disconnect(connection_);
}

uint32_t DesktopTestWindows::AddWindow(int x,
                                       int y,
                                       int width,
                                       int height,
                                       uint32_t rgb,
                                       const std::string& title,
                                       pid_t pid) {
  xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const xcb_window_t window = xcb_generate_id(connection_);
  const uint32_t values[] = {rgb, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root,
                    static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                      XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
  if (pid != 0) {
    static constexpr char kPidAtom[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, sizeof(kPidAtom) - 1, kPidAtom),
        nullptr);
    if (atom) {
      const uint32_t value = static_cast<uint32_t>(pid);
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                          atom->atom, XCB_ATOM_CARDINAL, 32, 1, &value);
      free(atom);
    }
  }
  xcb_map_window(connection_, window);
  xcb_flush(connection_);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
    const bool exposed =
        (event->response_type & 0x7f) == XCB_EXPOSE &&
        reinterpret_cast<xcb_expose_event_t*>(event)->window == window;
    free(event);
    if (exposed)
      break;
  }
  return window;
}

void DesktopTestWindows::DestroyWindow(uint32_t window) {
  xcb_destroy_window(connection_, window);
  xcb_flush(connection_);
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_),
                                 nullptr));
}

}  // namespace testing
}  // namespace vv
