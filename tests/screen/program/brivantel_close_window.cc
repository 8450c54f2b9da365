// brivantel-close-window: asks every top-level window of one process on the
// X display (DISPLAY) to close, as a window manager's close button does: a
// WM_DELETE_WINDOW message to each window that takes it.
//
//   brivantel-close-window --pid=N
//
// Windows are found by their _NET_WM_PID. Exit
// status: 0 when at least one window was asked, 1 when the process has none,
// 2 for bad options or without a display.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/string_number_conversions.h"
#include "tests/screen/process_windows.h"

int main(int argc, char* argv[]) {
  int pid = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--pid=", 0) != 0 ||
        !base::StringToInt(arg.substr(6), &pid) || pid <= 0) {
      std::fprintf(stderr, "usage: brivantel-close-window --pid=N\n");
      return 2;
    }
  }
  if (pid <= 0) {
    std::fprintf(stderr, "usage: brivantel-close-window --pid=N\n");
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "brivantel-close-window: no X display\n");
    xcb_disconnect(connection);
    return 2;
  }
  const xcb_atom_t protocols = screen::InternAtom(connection, "WM_PROTOCOLS");
  const xcb_atom_t delete_window =
      screen::InternAtom(connection, "WM_DELETE_WINDOW");
  int asked = 0;
  for (xcb_window_t window :
       screen::WindowsOfProcess(connection, pid, /*mapped_only=*/false)) {
    bool takes_delete = false;
    for (uint32_t atom :
         screen::CardinalProperty(connection, window, protocols))
      takes_delete = takes_delete || atom == delete_window;
    if (!takes_delete)
      continue;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = delete_window;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    ++asked;
  }
  // A round trip before the connection closes: the X server drops a
  // client that hung up together with the requests it has not read yet,
  // so asks that were only flushed could be lost.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                 nullptr));
  xcb_disconnect(connection);
  if (asked == 0) {
    std::fprintf(stderr, "brivantel-close-window: process %d has no window\n",
                 pid);
    return 1;
  }
  return 0;
}
