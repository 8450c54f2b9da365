#include "widgets/window_manager_handshake.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QX11Info>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// ICCCM's WM_STATE values.
constexpr uint32_t kWithdrawnState = 0;
// Events taken between two looks at the window.
constexpr int kEventsPerLook = 256;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t HandshakeAtom(xcb_connection_t* connection, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

struct Placement {
  bool exists = false;
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_window_t parent = XCB_WINDOW_NONE;
};

Placement PlacementOf(xcb_connection_t* connection, xcb_window_t window) {
  Placement placement;
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(
      connection, xcb_query_tree(connection, window), nullptr));
  if (!tree)
    return placement;
  placement.exists = true;
  placement.root = tree->root;
  placement.parent = tree->parent;
  return placement;
}

bool ManagerNamedOn(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_atom_t check =
      HandshakeAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
    return false;
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  return reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW &&
         xcb_get_property_value_length(reply.get()) >= 4;
}

// Whether the manager holds the window now, or has let it go, as `held`
// asks.
bool InState(xcb_connection_t* connection,
             xcb_window_t window,
             xcb_atom_t wm_state,
             bool held) {
  const Placement placement = PlacementOf(connection, window);
  // A window that is gone is neither held nor waited for.
  if (!placement.exists)
    return true;
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, wm_state, wm_state, 0, 2),
      nullptr));
  bool marked = false;
  // The value's length is the server's word; the reply's own length says
  // how much of it came.
  if (reply && reply->format == 32 &&
      xcb_get_property_value_length(reply.get()) >= 4 && reply->length >= 1) {
    const auto* state =
        static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    marked = state[0] != kWithdrawnState;
  }
  if (held)
    return marked;
  return !marked && placement.parent == placement.root;
}

}  // namespace

bool WindowManagerNamedOn(xcb_connection_t* connection, uint32_t window) {
  const Placement placement = PlacementOf(connection, window);
  return placement.exists && ManagerNamedOn(connection, placement.root);
}

bool WindowManagerRuns(WId window) {
  if (!QX11Info::isPlatformX11() || QX11Info::connection() == nullptr)
    return false;
  return WindowManagerNamedOn(QX11Info::connection(),
                              static_cast<xcb_window_t>(window));
}

bool WaitForWindowManager(WId window, bool held, int timeout_ms) {
  if (!WindowManagerRuns(window))
    return true;
  // Qt's requests for the window (its map or unmap) come before the look.
  xcb_connection_t* qt_connection = QX11Info::connection();
  free(xcb_get_input_focus_reply(qt_connection,
                                 xcb_get_input_focus(qt_connection), nullptr));

  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const auto disconnect = [](xcb_connection_t* c) { xcb_disconnect(c); };
  std::unique_ptr<xcb_connection_t, decltype(disconnect)> own(connection,
                                                              disconnect);
  return WaitForWindowManagerOn(connection, static_cast<xcb_window_t>(window),
                                held, timeout_ms);
}

bool WaitForWindowManagerOn(xcb_connection_t* connection,
                            uint32_t window,
                            bool held,
                            int timeout_ms) {
  if (xcb_connection_has_error(connection))
    return false;
  const xcb_window_t id = window;
  const xcb_atom_t wm_state = HandshakeAtom(connection, "WM_STATE");
  if (wm_state == XCB_ATOM_NONE)
    return false;
  // Told of every change from here on, so that none falls between a look
  // and the wait after it.
  const uint32_t mask =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (InState(connection, id, wm_state, held))
      return true;
    if (xcb_connection_has_error(connection))
      return false;
    // Whatever arrived is only a reason to look again. A window whose
    // events never stop (another client changing its properties over and
    // over) still ends the wait at its time: the events are taken a
    // bounded number at a time and the time is read after each batch.
    bool changed = false;
    for (int taken = 0; taken < kEventsPerLook; ++taken) {
      xcb_generic_event_t* event = xcb_poll_for_event(connection);
      if (!event)
        break;
      changed = true;
      std::free(event);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return InState(connection, id, wm_state, held);
    if (changed)
      continue;
    pollfd fd = {xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()) + 1);
  }
}
