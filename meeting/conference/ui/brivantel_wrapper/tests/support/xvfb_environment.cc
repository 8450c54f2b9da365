/*
 * Runs a private X server for a GoogleTest program and, on request, openbox as a child process on
 * it. SetUp() starts the server first because the window manager needs a display to connect to,
 * then waits for a root window property as the sign of readiness. TearDown() ends them in the
 * opposite order; the destructor calls it too, so it has to bear being run twice.
 */
#include "meeting/conference/ui/brivantel_wrapper/tests/support/xvfb_environment.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>

namespace conf {

namespace {

constexpr auto kWindowManagerLimit = std::chrono::seconds(20);

// The zero argument lets the server create an unknown name, so a wait can begin before the window
// manager has used the atom.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return atom;
}

// Asks for type WINDOW, so a property of another type yields no value and counts as absent.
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

// Waits on the root window's property changes (never polling the value)
// until `atom` is set there or the limit passes.
bool WaitForRootProperty(const char* name) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_window_t root =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t atom = InternAtom(connection, name);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Events are selected before the first check; the other way round, a change between the two
  // would raise no event here.
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  const auto deadline = std::chrono::steady_clock::now() + kWindowManagerLimit;
  bool found = RootHasProperty(connection, root, atom);
  while (!found) {
    // Worked out anew each round, so unrelated property changes cannot stretch the wait past the
    // limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    pollfd fd = {xcb_get_file_descriptor(connection), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
      break;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      // The mask drops the bit that marks sent events. Deleting a property raises this event too,
      // hence the fresh read.
      if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == atom)
        found = RootHasProperty(connection, root, atom);
      free(event);
    }
    // A broken connection could keep poll() returning at once and spin the loop until the limit.
    if (xcb_connection_has_error(connection))
      break;
  }
  xcb_disconnect(connection);
  return found;
}

}  // namespace

XvfbEnvironment::XvfbEnvironment(const XvfbOptions& options)
    : options_(options) {}

XvfbEnvironment::~XvfbEnvironment() {
  TearDown();
}

void XvfbEnvironment::SetUp() {
  server_ = std::make_unique<jrtc::testing::XvfbDisplay>(options_.width,
                                                         options_.height);
  // A failed assertion returns from SetUp(), so no window manager is started without a server.
  ASSERT_TRUE(server_->ok()) << "Xvfb did not start";
  // The Qt application made after this runs on the new display.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (options_.window_manager)
    window_manager_ready_ = StartWindowManager();
}

void XvfbEnvironment::TearDown() {
  // The guard matters: kill() with -1 would signal every process it may reach. Waiting reaps the
  // child before the server goes, and resetting the pid makes a second call skip this.
  if (window_manager_ > 0) {
    kill(window_manager_, SIGTERM);
    waitpid(window_manager_, nullptr, 0);
    window_manager_ = -1;
  }
  window_manager_ready_ = false;
  server_.reset();
}

const std::string& XvfbEnvironment::display() const {
  static const std::string kNone;
  return server_ ? server_->display() : kNone;
}

bool XvfbEnvironment::StartWindowManager() {
  window_manager_ = fork();
  if (window_manager_ == 0) {
    // This setting survives the exec, so openbox gets SIGTERM even if the test program dies
    // without TearDown().
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    // Reached only when the exec fails; _exit() skips the exit handlers inherited from the parent,
    // which notices the failure only by its wait running out.
    _exit(127);
  }
  if (window_manager_ < 0)
    return false;
  return WaitForRootProperty("_NET_SUPPORTING_WM_CHECK");
}

XvfbEnvironment* InstallXvfbEnvironment(const XvfbOptions& options) {
  auto* environment = new XvfbEnvironment(options);
  testing::AddGlobalTestEnvironment(environment);
  return environment;
}

}  // namespace conf
