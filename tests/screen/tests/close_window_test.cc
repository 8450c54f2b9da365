// brivantel-close-window against windows of a private X server: the windows
// of the named process that take WM_DELETE_WINDOW get the message, others
// do not, and a process without windows is an error.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"

extern char** environ;

namespace screen {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr);
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

// The tool's exit status.
int RunTool(const std::string& argument) {
  std::string program = BRV_CLOSE_WINDOW_TOOL;
  std::vector<char*> argv = {program.data(),
                             const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(),
                  environ) != 0)
    return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

class CloseWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.ok());
    connection_ = xcb_connect(display_.display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection_));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    protocols_ = Atom(connection_, "WM_PROTOCOLS");
    delete_window_ = Atom(connection_, "WM_DELETE_WINDOW");
  }
  void TearDown() override { xcb_disconnect(connection_); }

  // A top-level window that claims `pid`, taking WM_DELETE_WINDOW or not.
  xcb_window_t AddWindow(uint32_t pid, bool takes_delete) {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0,
                      50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                        Atom(connection_, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                        1, &pid);
    if (takes_delete) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                          protocols_, XCB_ATOM_ATOM, 32, 1, &delete_window_);
    }
    xcb_map_window(connection_, window);
    // A round trip, so the tool sees the window.
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
    return window;
  }

  // The windows that got a WM_DELETE_WINDOW message; the tool has already
  // ended, so whatever it sent is in the server's queue for us once a round
  // trip returns.
  std::set<xcb_window_t> DeleteRequests() {
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
    std::set<xcb_window_t> windows;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == protocols_ &&
            message->data.data32[0] == delete_window_)
          windows.insert(message->window);
      }
      free(event);
    }
    return windows;
  }

  jrtc::testing::XvfbDisplay display_{320, 240};
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t protocols_ = 0;
  xcb_atom_t delete_window_ = 0;
};

TEST_F(CloseWindowTest, AsksOnlyTheProcessesWindowsThatTakeTheMessage) {
  const uint32_t pid = 4321;
  const xcb_window_t first = AddWindow(pid, true);
  const xcb_window_t second = AddWindow(pid, true);
  AddWindow(pid, false);
  AddWindow(pid + 1, true);
  EXPECT_EQ(RunTool("--pid=" + std::to_string(pid)), 0);
  EXPECT_EQ(DeleteRequests(), (std::set<xcb_window_t>{first, second}));
}

TEST_F(CloseWindowTest, AProcessWithoutWindowsOrBadOptionsFail) {
  AddWindow(99, true);
  struct Case {
    const char* argument;
    int status;
  } const kCases[] = {
      {"--pid=98", 1},
      {"--pid=0", 2},
      {"--pid=x", 2},
      {"--window=1", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(RunTool(c.argument), c.status);
  }
  EXPECT_TRUE(DeleteRequests().empty());
}

}  // namespace
}  // namespace screen
