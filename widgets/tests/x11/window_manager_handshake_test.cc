#include "widgets/window_manager_handshake.h"

#include <xcb/xcb.h>

#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "widgets/tests/support/x11_test_app.h"

namespace {

// A client of the test's X server of its own, standing in for a window
// manager and for other clients.
class Client {
 public:
  Client()
      : connection_(
            xcb_connect(widgets_testing::X11TestDisplay().c_str(), nullptr)) {}
  ~Client() { xcb_disconnect(connection_); }
  bool ok() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* connection() { return connection_; }

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)),
                        name),
        nullptr);
    const xcb_atom_t atom =
        reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }
  xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  void SetWords(xcb_window_t window,
                xcb_atom_t property,
                xcb_atom_t type,
                const uint32_t* words,
                uint32_t count) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property,
                        type, 32, count, words);
  }
  void Delete(xcb_window_t window, xcb_atom_t property) {
    xcb_delete_property(connection_, window, property);
  }
  // Returns once the server has done everything asked so far.
  void Sync() {
    std::free(xcb_get_input_focus_reply(
        connection_, xcb_get_input_focus(connection_), nullptr));
  }

 private:
  xcb_connection_t* connection_;
};

// The root names a manager (its check window is the root itself) for the
// life of the object, so that the waits wait; then it names none again.
class NamedManager {
 public:
  explicit NamedManager(Client* client) : client_(client) {
    check_ = client_->Atom("_NET_SUPPORTING_WM_CHECK");
    const uint32_t root = client_->Root();
    client_->SetWords(root, check_, XCB_ATOM_WINDOW, &root, 1);
    client_->Sync();
  }
  ~NamedManager() {
    client_->Delete(client_->Root(), check_);
    client_->Sync();
  }

 private:
  Client* const client_;
  xcb_atom_t check_ = XCB_ATOM_NONE;
};

// A window whose WM_STATE a manager set (or did not): the wait's answer at
// once, without waiting out its time.
TEST(WindowManagerHandshakeTest, ReadsTheStateTheManagerSet) {
  widgets_testing::X11TestApp();
  Client client;
  ASSERT_TRUE(client.ok());
  NamedManager manager(&client);
  const xcb_atom_t wm_state = client.Atom("WM_STATE");
  struct Case {
    const char* what;
    int state;  // -1: no WM_STATE.
    bool held;
    bool answer;
  } const kCases[] = {
      {"held, normal", 1, true, true},
      {"held, iconic", 3, true, true},
      {"let go, withdrawn", 0, false, true},
      {"let go, no state", -1, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QWidget widget;
    const auto window = static_cast<xcb_window_t>(widget.winId());
    ASSERT_TRUE(WindowManagerRuns(widget.winId()));
    if (c.state >= 0) {
      const uint32_t words[2] = {static_cast<uint32_t>(c.state), 0};
      client.SetWords(window, wm_state, wm_state, words, 2);
    }
    client.Sync();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForWindowManager(widget.winId(), c.held, 60000), c.answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(30));
  }
}

// Another client changes a property of the window over and over while the
// wait runs: the wait still ends at its time.
TEST(WindowManagerHandshakeTest, EndlessEventsStillEndTheWaitInTime) {
  widgets_testing::X11TestApp();
  Client client;
  ASSERT_TRUE(client.ok());
  NamedManager manager(&client);
  QWidget widget;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  client.Sync();

  std::atomic<bool> stop{false};
  // Two clients, so that the window's events do not pause while one of
  // them waits for its own requests to go out. They connect here, one after
  // the other: libXau, which the connect reads the authority file with,
  // names that file in a buffer of its own that two connects at once
  // overwrite together.
  Client others[2];
  for (Client& other : others)
    ASSERT_TRUE(other.ok());
  auto busy = [&](Client& other) {
    const xcb_atom_t tick = other.Atom("BRV_TEST_TICK");
    // A guard against a wait that never ends, never a pacing.
    const auto guard =
        std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (uint32_t i = 0; !stop && std::chrono::steady_clock::now() < guard;
         ++i) {
      other.SetWords(window, tick, XCB_ATOM_CARDINAL, &i, 1);
      if (i % 8 == 0)
        xcb_flush(other.connection());
    }
  };
  std::thread first(busy, std::ref(others[0]));
  std::thread second(busy, std::ref(others[1]));
  const auto start = std::chrono::steady_clock::now();
  const bool held = WaitForWindowManager(widget.winId(), true, 300);
  const auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  first.join();
  second.join();
  EXPECT_FALSE(held);
  // Its time and the looks of one round; a wait that took the events as
  // its reason to go on took many times that.
  EXPECT_LT(took, std::chrono::seconds(5));
}

}  // namespace
