// brivantel-close-window: asks every top-level window of one process on the
// X display (DISPLAY) to close, as a window manager's close button does: a
// WM_DELETE_WINDOW message to each window that takes it.
//
//   brivantel-close-window --pid=N
//
// Windows are found by their _NET_WM_PID, among the root window's children
// and, under a window manager that frames them, the frames' children. Exit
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

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return atom;
}

std::vector<xcb_window_t> Children(xcb_connection_t* connection,
                                   xcb_window_t window) {
  std::vector<xcb_window_t> children;
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(
      connection, xcb_query_tree(connection, window), nullptr);
  if (!reply)
    return children;
  const xcb_window_t* list = xcb_query_tree_children(reply);
  children.assign(list, list + xcb_query_tree_children_length(reply));
  free(reply);
  return children;
}

// The 32-bit values of a property; empty without it.
std::vector<uint32_t> Cardinals(xcb_connection_t* connection,
                                xcb_window_t window,
                                xcb_atom_t property) {
  std::vector<uint32_t> values;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                             nullptr);
  if (reply && reply->format == 32) {
    const auto* data =
        static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

}  // namespace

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
  const xcb_window_t root =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t wm_pid = Atom(connection, "_NET_WM_PID");
  const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t delete_window = Atom(connection, "WM_DELETE_WINDOW");

  std::vector<xcb_window_t> candidates;
  for (xcb_window_t top : Children(connection, root)) {
    candidates.push_back(top);
    for (xcb_window_t inner : Children(connection, top))
      candidates.push_back(inner);
  }
  int asked = 0;
  for (xcb_window_t window : candidates) {
    const std::vector<uint32_t> owner = Cardinals(connection, window, wm_pid);
    if (owner.empty() || owner[0] != static_cast<uint32_t>(pid))
      continue;
    bool takes_delete = false;
    for (uint32_t atom : Cardinals(connection, window, protocols))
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
  xcb_flush(connection);
  xcb_disconnect(connection);
  if (asked == 0) {
    std::fprintf(stderr, "brivantel-close-window: process %d has no window\n",
                 pid);
    return 1;
  }
  return 0;
}
