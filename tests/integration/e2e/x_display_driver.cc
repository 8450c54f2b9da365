/*
 * Sends a test's input to an X server and reads the screen's state back over one xcb connection.
 * Connect must succeed first, since it sets the connection, root window, visual and damage object
 * that the other methods use. Actions queue requests and flush them without waiting for their
 * effect, so Activate and Focus then hand a condition to WaitUntil. That loop sleeps in poll and
 * checks the condition again after the server has sent something. Queries ask the server afresh on
 * each call; no window state is cached here.
 */
#include "tests/integration/e2e/x_display_driver.h"

#include <poll.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/screen/framebuffer_grab.h"
#include "tests/screen/picture_part.h"
#include "tests/screen/process_windows.h"

namespace integration {

namespace {

// _NET_ACTIVE_WINDOW and _NET_CLOSE_WINDOW from a pager, which window
// managers honour without the focus-stealing checks an application's
// request gets.
constexpr uint32_t kSourcePager = 2;

// xcb allocates replies with malloc, so the unique_ptrs that hold them must call free, not delete.
struct FreeDeleter {
  void operator()(void* p) const { free(p); }
};

}  // namespace

std::string ToString(const ScreenRect& rect) {
  // A rect at x 10, y 20 that is 300 wide and 200 high prints as "10,20 300x200".
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
         std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

XDisplayDriver::XDisplayDriver() = default;

XDisplayDriver::~XDisplayDriver() {
  // Null until Connect has run. Disconnecting also makes the server drop what this connection
  // created: the damage object and the windows of CreatePlainWindow.
  if (connection_)
    xcb_disconnect(connection_);
}

bool XDisplayDriver::Connect(std::string* error) {
  connection_ = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even when it fails, never null, so failure shows only here. The
  // failed object stays in connection_ and the destructor releases it.
  if (xcb_connection_has_error(connection_)) {
    *error = "no X display";
    return false;
  }
  const xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  root_ = screen->root;
  visual_ = screen->root_visual;
  // WaitUntil wakes only for events that were asked for; this mask brings those about the root's
  // children and the root's own properties.
  const uint32_t mask =
      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);

  // xcb owns the extension data and keeps it with the connection, so unlike a reply it must not be
  // freed.
  const xcb_query_extension_reply_t* damage =
      xcb_get_extension_data(connection_, &xcb_damage_id);
  const xcb_query_extension_reply_t* xtest =
      xcb_get_extension_data(connection_, &xcb_test_id);
  if (!damage || !damage->present || !xtest || !xtest->present) {
    *error = "the X server lacks the Damage or the XTEST extension";
    return false;
  }
  // The Damage extension expects a client to negotiate the version before its other requests, so
  // this comes ahead of the create below.
  std::unique_ptr<xcb_damage_query_version_reply_t, FreeDeleter> version(
      xcb_damage_query_version_reply(
          connection_,
          xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION,
                                   XCB_DAMAGE_MINOR_VERSION),
          nullptr));
  if (!version) {
    *error = "the Damage extension did not answer";
    return false;
  }
  damage_event_ = damage->first_event + XCB_DAMAGE_NOTIFY;
  damage_ = xcb_generate_id(connection_);
  // One notice whenever the screen goes from untouched to drawn on; the
  // wait takes the damage away again before it looks.
  xcb_damage_create(connection_, damage_, root_,
                    XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  xcb_flush(connection_);
  // This tells of a broken connection only. A request that the server refuses comes back later as
  // an error in the event queue.
  return !xcb_connection_has_error(connection_);
}

bool XDisplayDriver::WaitUntil(const std::function<bool()>& ready,
                               base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  for (;;) {
    // Damage drawn from here on is reported anew.
    xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
    xcb_flush(connection_);
    // The check follows the subtract, so a drawing made while it runs raises a new notice and
    // leads to another check instead of being lost.
    if (ready())
      return true;
    bool changed = false;
    while (!changed) {
      // Empties the queue before sleeping: ready() may have waited for a reply, and xcb then
      // stores events it read on the way, which poll on the socket would not show. What an event
      // says does not matter, and a burst of ten costs one new check.
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        changed = true;
        free(event);
      }
      if (changed)
        break;
      // A null event means either an empty queue or a broken connection; without this test a
      // broken one would be waited on.
      if (xcb_connection_has_error(connection_))
        return false;
      const base::TimeDelta left = deadline - base::TimeTicks::Now();
      // The last check at the deadline catches a condition that came true without any watched
      // event.
      if (left <= base::TimeDelta())
        return ready();
      pollfd fd = {xcb_get_file_descriptor(connection_), POLLIN, 0};
      // Rounding up matters at the end: 0.4 ms left becomes 1, where 0 would make poll return at
      // once and the loop spin.
      poll(&fd, 1, static_cast<int>(left.InMillisecondsRoundedUp()));
    }
  }
}

scoped_refptr<vv::I420Buffer> XDisplayDriver::Grab(const ScreenRect& rect) {
  return screen::GrabRootPart(
      connection_,
      screen::PictureRect{rect.x, rect.y, rect.width, rect.height});
}

xcb_atom_t XDisplayDriver::Atom(const char* name) {
  return screen::InternAtom(connection_, name);
}

std::vector<xcb_window_t> XDisplayDriver::WindowsOf(int pid) {
  return screen::WindowsOfProcess(connection_, pid, /*mapped_only=*/true);
}

std::optional<xcb_window_t> XDisplayDriver::WindowOf(int pid,
                                                     const std::string& title) {
  for (xcb_window_t window : WindowsOf(pid)) {
    // A substring match, so an empty title takes the first window listed.
    if (Title(window).find(title) != std::string::npos)
      return window;
  }
  return std::nullopt;
}

std::string XDisplayDriver::Title(xcb_window_t window) {
  return screen::WindowTitle(connection_, window);
}

std::optional<ScreenRect> XDisplayDriver::Geometry(xcb_window_t window) {
  std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window),
                             nullptr));
  // The geometry reply gives a position relative to the parent, which may be a window manager's
  // frame. Translating the window's own corner to the root gives the screen position: a window at
  // 4,24 in a borderless frame at 100,100 yields 104,124.
  std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> origin(
      xcb_translate_coordinates_reply(
          connection_,
          xcb_translate_coordinates(connection_, window, root_, 0, 0),
          nullptr));
  if (!geometry || !origin)
    return std::nullopt;
  return ScreenRect{origin->dst_x, origin->dst_y, geometry->width,
                    geometry->height};
}

std::optional<ScreenRect> XDisplayDriver::WorkArea() {
  const std::vector<uint32_t> area =
      screen::CardinalProperty(connection_, root_, Atom("_NET_WORKAREA"));
  // The property holds four numbers per desktop, x, y, width and height; the first four are used.
  if (area.size() < 4)
    return std::nullopt;
  return ScreenRect{static_cast<int>(area[0]), static_cast<int>(area[1]),
                    static_cast<int>(area[2]), static_cast<int>(area[3])};
}

xcb_window_t XDisplayDriver::ActiveWindow() {
  const std::vector<uint32_t> active =
      screen::CardinalProperty(connection_, root_, Atom("_NET_ACTIVE_WINDOW"));
  return active.empty() ? XCB_NONE : active[0];
}

void XDisplayDriver::SendToRoot(xcb_window_t window,
                                xcb_atom_t type,
                                std::vector<uint32_t> data) {
  // Zeroed first, so words the caller leaves out go as 0. The message has room for five; further
  // ones are dropped.
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  for (size_t i = 0; i < data.size() && i < 5; ++i)
    message.data.data32[i] = data[i];
  // The event goes to the root while message.window names the window meant. The window manager
  // receives it because it selects substructure redirect on the root.
  xcb_send_event(
      connection_, 0, root_,
      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
      reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
}

bool XDisplayDriver::Activate(xcb_window_t window, base::TimeDelta timeout) {
  SendToRoot(window, Atom("_NET_ACTIVE_WINDOW"),
             {kSourcePager, XCB_CURRENT_TIME, XCB_NONE});
  return WaitUntil(
      [&] {
        // Both are checked because the property and the keyboard focus are separate states, and
        // typed keys follow the focus.
        if (ActiveWindow() != window)
          return false;
        std::unique_ptr<xcb_get_input_focus_reply_t, FreeDeleter> focus(
            xcb_get_input_focus_reply(
                connection_, xcb_get_input_focus(connection_), nullptr));
        return focus && focus->focus == window;
      },
      timeout);
}

bool XDisplayDriver::TypeChord(const std::vector<uint32_t>& keysyms) {
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
  if (!symbols)
    return false;
  std::vector<xcb_keycode_t> codes;
  // All keysyms are resolved before any key is pressed, so one that the keyboard lacks fails the
  // call without leaving others held down.
  for (uint32_t keysym : keysyms) {
    std::unique_ptr<xcb_keycode_t, FreeDeleter> found(
        xcb_key_symbols_get_keycode(symbols, keysym));
    if (!found || *found == XCB_NO_SYMBOL) {
      xcb_key_symbols_free(symbols);
      return false;
    }
    // The first keycode is taken and carries no modifier; a chord that needs Shift must list it.
    codes.push_back(*found);
  }
  xcb_key_symbols_free(symbols);
  // The whole chord goes to the server in one batch, so a loaded machine
  // cannot split it.
  for (xcb_keycode_t code : codes) {
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
  }
  // For Alt and B the server gets Alt down, B down, B up, Alt up. XCB_CURRENT_TIME is zero, which
  // XTest takes as no delay.
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
  }
  xcb_flush(connection_);
  return !xcb_connection_has_error(connection_);
}

bool XDisplayDriver::HasWmState(xcb_window_t window, const char* state) {
  const std::vector<uint32_t> states =
      screen::CardinalProperty(connection_, window, Atom("_NET_WM_STATE"));
  return std::find(states.begin(), states.end(), Atom(state)) != states.end();
}

bool XDisplayDriver::DragThrough(const std::vector<ScreenPoint>& points) {
  if (points.empty())
    return false;
  constexpr uint8_t kLeftButton = 1;
  // Detail 0 makes the motion absolute, in coordinates of root_. The protocol carries 16-bit
  // coordinates, hence the casts.
  auto move = [this](const ScreenPoint& p) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME,
                        root_, static_cast<int16_t>(p.x),
                        static_cast<int16_t>(p.y), 0);
  };
  // The move precedes the press so that the button goes down at the first point. Points A, B, C
  // give: move A, press, move B, move C, release.
  move(points.front());
  xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, kLeftButton,
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  for (size_t i = 1; i < points.size(); ++i)
    move(points[i]);
  xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, kLeftButton,
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection_);
  return !xcb_connection_has_error(connection_);
}

bool XDisplayDriver::MovePointer(const ScreenPoint& point) {
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME,
                      root_, static_cast<int16_t>(point.x),
                      static_cast<int16_t>(point.y), 0);
  xcb_flush(connection_);
  return !xcb_connection_has_error(connection_);
}

void XDisplayDriver::CloseThroughWindowManager(xcb_window_t window) {
  // The time comes before the source here, the reverse of the _NET_ACTIVE_WINDOW message.
  SendToRoot(window, Atom("_NET_CLOSE_WINDOW"),
             {XCB_CURRENT_TIME, kSourcePager});
}

xcb_window_t XDisplayDriver::CreatePlainWindow(const std::string& title) {
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 200,
                    100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, 0, nullptr);
  // The title is set before mapping, so it is already there when a window manager first sees the
  // window.
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                      XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
  xcb_map_window(connection_, window);
  xcb_flush(connection_);
  return window;
}

void XDisplayDriver::SendDeleteWindow(xcb_window_t window) {
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom("WM_PROTOCOLS");
  message.data.data32[0] = Atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
}

bool XDisplayDriver::Focus(xcb_window_t window, base::TimeDelta timeout) {
  // The server refuses focus to a window that is not viewable; the focus then stays where it was
  // and the wait below decides the result.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window,
                      XCB_CURRENT_TIME);
  xcb_flush(connection_);
  return WaitUntil(
      [&] {
        std::unique_ptr<xcb_get_input_focus_reply_t, FreeDeleter> focus(
            xcb_get_input_focus_reply(
                connection_, xcb_get_input_focus(connection_), nullptr));
        return focus && focus->focus == window;
      },
      timeout);
}

std::vector<xcb_window_t> XDisplayDriver::MappedStackingOrder() {
  std::vector<xcb_window_t> mapped;
  std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter> tree(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_),
                           nullptr));
  if (!tree)
    return mapped;
  // Points into the reply, so tree must outlive the loop.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> attributes(
        xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]),
            nullptr));
    // A window destroyed since the tree was read has no attributes reply and is skipped.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
      mapped.push_back(children[i]);
  }
  return mapped;
}

}  // namespace integration
