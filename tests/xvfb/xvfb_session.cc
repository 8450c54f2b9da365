#include "tests/xvfb/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QRect>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/xvfb/randr_outputs.h"

namespace conf {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

namespace {

bool RootHasProperty(xcb_connection_t* connection,
                     xcb_window_t root,
                     xcb_atom_t atom) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, atom, XCB_ATOM_WINDOW, 0, 1),
      nullptr);
  const bool present = reply && xcb_get_property_value_length(reply) > 0;
  free(reply);
  return present;
}

bool ListsWindow(xcb_connection_t* connection,
                 xcb_window_t root,
                 xcb_atom_t list,
                 xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, 1024),
      nullptr);
  bool listed = false;
  if (reply) {
    const auto* windows =
        static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) /
                      static_cast<int>(sizeof(xcb_window_t));
    for (int i = 0; i < count && !listed; ++i)
      listed = windows[i] == window;
  }
  free(reply);
  return listed;
}

// Reads `connection`'s events until `ready` holds, asking again at each
// event of `type` (without the sent-event bit) and, when it still does not
// hold, calling `again`; never polls a value. With `quiet_ms` above zero,
// a quiet spell that long counts as such an event too: a request the
// helper passed over while it started would otherwise wait for an event
// that never comes. False once the process `helper` (the program that is
// to make `ready` hold) has ended, or when the connection breaks. No time
// limit: on a busy machine a helper that runs takes what it takes, and the
// test's own time-out bounds a helper that hangs.
bool WaitOnEvents(xcb_connection_t* connection,
                  uint8_t type,
                  pid_t helper,
                  const std::function<bool()>& ready,
                  const std::function<void()>& again,
                  int quiet_ms = -1) {
  // Readable once the helper has ended (it stays unreaped until Stop).
  // Through the system call: this C library's header declares the wrapper
  // without C linkage.
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, helper, 0));
  bool found = ready();
  while (!found) {
    // Events first: reading the replies above may already have taken them
    // off the socket into xcb's queue, and then poll would not wake for them.
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      changed |= (event->response_type & 0x7F) == type;
      free(event);
    }
    if (xcb_connection_has_error(connection))
      break;
    if (changed) {
      found = ready();
      if (!found)
        again();
      continue;
    }
    pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                     {ended, POLLIN, 0}};
    const int polled = poll(fds, ended >= 0 ? 2 : 1, quiet_ms);
    if (polled < 0 && errno == EINTR)
      continue;
    if (polled < 0 || (fds[1].revents & POLLIN) != 0)
      break;
    if (polled == 0) {
      found = ready();
      if (!found)
        again();
    }
  }
  if (ended >= 0)
    close(ended);
  return found;
}

// Waits on the root window's property changes (never polling a value)
// until the window manager manages windows: it names itself on the root
// window (_NET_SUPPORTING_WM_CHECK) and lists a probe window among its
// clients. While it starts up it may pass over a map request, so the probe
// is mapped again at each change of the root's properties, and after each
// quiet second, until it is listed.
bool WaitForWindowManager(pid_t manager) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t root = screen->root;
  const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_atom_t clients = InternAtom(connection, "_NET_CLIENT_LIST");
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_window_t probe = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                    nullptr);
  xcb_map_window(connection, probe);
  xcb_flush(connection);
  const bool found = WaitOnEvents(
      connection, XCB_PROPERTY_NOTIFY, manager,
      [&] {
        return RootHasProperty(connection, root, check) &&
               ListsWindow(connection, root, clients, probe);
      },
      [&] {
        xcb_map_window(connection, probe);
        xcb_flush(connection);
      },
      1000);
  xcb_destroy_window(connection, probe);
  xcb_flush(connection);
  xcb_disconnect(connection);
  return found;
}

// Waits on XFixes selection notices (never polling a value) until the
// first screen's compositing selection has an owner.
bool WaitForCompositor(pid_t compositor) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  const xcb_query_extension_reply_t* xfixes =
      xcb_get_extension_data(connection, &xcb_xfixes_id);
  if (!xfixes || !xfixes->present) {
    xcb_disconnect(connection);
    return false;
  }
  free(xcb_xfixes_query_version_reply(
      connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
  xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t selection = InternAtom(connection, "_NET_WM_CM_S0");
  xcb_xfixes_select_selection_input(
      connection, screen->root, selection,
      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
  xcb_flush(connection);
  auto owned = [&] {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool has_owner = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return has_owner;
  };
  const bool found = WaitOnEvents(
      connection,
      static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY),
      compositor, owned, [] {});
  xcb_disconnect(connection);
  return found;
}

// Starts `program` with `argument` (or none when null), its standard
// streams on /dev/null, ended with this process.
pid_t SpawnQuiet(const char* program, const char* argument) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp(program, program, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Whether `program` is an executable file in one of PATH's folders.
bool OnPath(const char* program) {
  const char* path = getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    folders = colon == std::string_view::npos ? std::string_view()
                                              : folders.substr(colon + 1);
    const std::string file = (folder.empty() ? "." : folder) + "/" + program;
    struct stat status;
    if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        access(file.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

XvfbSession::XvfbSession(const XvfbOptions& options) : options_(options) {}

XvfbSession::~XvfbSession() {
  Stop();
}

bool XvfbSession::StartServer(std::string* error) {
  if (options_.switchable_outputs)
    return StartXorg(error);
  if (!OnPath("Xvfb")) {
    *error = "Xvfb is not installed (Debian package xvfb)";
    return false;
  }
  std::vector<jrtc::testing::XvfbDisplay::ScreenSize> screens = {
      {options_.width, options_.height, options_.depth}};
  if (options_.second_width > 0 && options_.second_height > 0)
    screens.push_back({options_.second_width, options_.second_height, 24});
  server_ = std::make_unique<jrtc::testing::XvfbDisplay>(screens);
  if (!server_->ok()) {
    server_.reset();
    *error = "Xvfb did not start";
    return false;
  }
  return true;
}

bool XvfbSession::StartXorg(std::string* error) {
  if (!OnPath("Xorg")) {
    *error = "Xorg is not installed (Debian package xserver-xorg-core)";
    return false;
  }
  xorg_ = std::make_unique<XorgDummyDisplay>();
  if (!xorg_->ok()) {
    *error = xorg_->error();
    xorg_.reset();
    return false;
  }
  // The driver starts its first output at a size of its own.
  if (!SetOutputGeometry(std::string(kDummyOutputPrefix) + "0",
                         QRect(0, 0, options_.width, options_.height), error)) {
    xorg_.reset();
    return false;
  }
  return true;
}

bool XvfbSession::StartWindowManager(std::string* error) {
  if (display().empty()) {
    *error = "no Xvfb for the window manager";
    return false;
  }
  if (!OnPath("openbox")) {
    *error = "openbox is not installed (Debian package openbox)";
    return false;
  }
  window_manager_ = SpawnQuiet("openbox", "--sm-disable");
  if (window_manager_ < 0) {
    *error = std::string("openbox could not be started: ") + strerror(errno);
    return false;
  }
  window_manager_ready_ = WaitForWindowManager(window_manager_);
  if (!window_manager_ready_)
    *error =
        "openbox ended (or the display went) before it came to manage windows";
  return window_manager_ready_;
}

bool XvfbSession::StartCompositor(std::string* error) {
  if (display().empty()) {
    *error = "no Xvfb for the compositing manager";
    return false;
  }
  if (!OnPath("xcompmgr")) {
    *error = "xcompmgr is not installed (Debian package xcompmgr)";
    return false;
  }
  compositor_ = SpawnQuiet("xcompmgr", nullptr);
  if (compositor_ < 0) {
    *error = std::string("xcompmgr could not be started: ") + strerror(errno);
    return false;
  }
  compositor_ready_ = WaitForCompositor(compositor_);
  if (!compositor_ready_)
    *error =
        "xcompmgr ended (or the display went) before it came to composite the "
        "screen";
  return compositor_ready_;
}

void XvfbSession::Stop() {
  if (compositor_ > 0) {
    kill(compositor_, SIGTERM);
    waitpid(compositor_, nullptr, 0);
    compositor_ = -1;
  }
  compositor_ready_ = false;
  if (window_manager_ > 0) {
    kill(window_manager_, SIGTERM);
    waitpid(window_manager_, nullptr, 0);
    window_manager_ = -1;
  }
  window_manager_ready_ = false;
  server_.reset();
  xorg_.reset();
}

const std::string& XvfbSession::display() const {
  static const std::string kNone;
  if (server_)
    return server_->display();
  return xorg_ ? xorg_->display() : kNone;
}

}  // namespace conf
