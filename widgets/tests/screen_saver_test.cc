/*
 * Runs the screen saver functions against a private X server and a private session bus, and checks
 * their effect from outside. X settings are read back over a connection the fixture opens for
 * itself, and D-Bus traffic is taken from the record FakeScreenSaver keeps. A hold taken by
 * KeepDisplayOn outlives the call that took it, so TearDown releases it before the next test. The
 * last test uses no fixture and removes both services.
 */
#include "widgets/screen_saver.h"

#include <stdlib.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>

#include <memory>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"
#include "widgets/tests/support/fake_screen_saver.h"
#include "widgets/tests/support/session_bus.h"
#include "widgets/tests/support/test_app.h"

namespace {

// The -1 defaults keep a failed read apart from a timeout of 0, which means the X screen saver is
// off.
struct XScreenSaver {
  int timeout = -1;
  int interval = -1;
  bool prefer_blanking = false;
  bool allow_exposures = false;
};

XScreenSaver ReadXScreenSaver(xcb_connection_t* connection) {
  XScreenSaver saver;
  // Waiting for the reply also flushes the requests queued earlier on this connection, and the
  // server handles them in order, so the values read include their effect. The reply is allocated
  // by xcb and is the caller's to free.
  xcb_get_screen_saver_reply_t* reply = xcb_get_screen_saver_reply(
      connection, xcb_get_screen_saver(connection), nullptr);
  if (reply != nullptr) {
    saver = {reply->timeout, reply->interval, reply->prefer_blanking != 0,
             reply->allow_exposures != 0};
    free(reply);
  }
  return saver;
}

// One private X server and one private session bus for the suite: Qt keeps
// its session-bus connection for the life of the process.
class ScreenSaverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = new jrtc::testing::XvfbDisplay(320, 240);
    bus_ = new widgets_testing::SessionBus();
  }
  static void TearDownTestSuite() {
    delete bus_;
    delete xvfb_;
  }

  void SetUp() override {
    widgets_testing::TestApp();
    ASSERT_TRUE(xvfb_->ok());
    ASSERT_TRUE(bus_->ok());
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    connection_ = xcb_connect(xvfb_->display().c_str(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for.
    ASSERT_EQ(xcb_connection_has_error(connection_), 0);
  }
  void TearDown() override {
    // A test may end with the display still held, as AHoldWhoseServiceLeftIsSpentOnRelease does;
    // its fake saver is gone by now, and the release must cope with that.
    KeepDisplayOn(false);
    xcb_disconnect(connection_);
  }

  static jrtc::testing::XvfbDisplay* xvfb_;
  static widgets_testing::SessionBus* bus_;
  xcb_connection_t* connection_ = nullptr;
};

jrtc::testing::XvfbDisplay* ScreenSaverTest::xvfb_ = nullptr;
widgets_testing::SessionBus* ScreenSaverTest::bus_ = nullptr;

TEST_F(ScreenSaverTest, StopSwitchesTheXTimeoutOffAndWakesTheDesktopSaver) {
  widgets_testing::FakeScreenSaver saver(bus_->address());
  ASSERT_TRUE(saver.ok());
  struct Case {
    int timeout;
    int interval;
    int blanking;
    int exposures;
  } kCases[] = {
      {600, 30, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED},
      {45, 0, XCB_BLANKING_NOT_PREFERRED, XCB_EXPOSURES_NOT_ALLOWED},
  };
  int activities = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.timeout);
    xcb_set_screen_saver(connection_, c.timeout, c.interval, c.blanking,
                         c.exposures);
    xcb_force_screen_saver(connection_, XCB_SCREEN_SAVER_ACTIVE);
    // Makes sure the server really holds 600, then 45, so that the 0 read later is
    // StopScreenSaver's doing.
    ASSERT_EQ(ReadXScreenSaver(connection_).timeout, c.timeout);

    const base::TimeDelta wait = base::TimeDelta::FromMilliseconds(40);
    QElapsedTimer elapsed;
    elapsed.start();
    StopScreenSaver(wait);
    // StopScreenSaver has to block for at least the 40 ms it was given.
    EXPECT_GE(elapsed.elapsed(), wait.InMilliseconds());

    const XScreenSaver after = ReadXScreenSaver(connection_);
    EXPECT_EQ(after.timeout, 0);
    // Setting the timeout must carry the other three values over unchanged, which is why the two
    // cases use opposite blanking and exposure settings.
    EXPECT_EQ(after.interval, c.interval);
    EXPECT_EQ(after.prefer_blanking, c.blanking == XCB_BLANKING_PREFERRED);
    EXPECT_EQ(after.allow_exposures, c.exposures == XCB_EXPOSURES_ALLOWED);
    EXPECT_EQ(SavedScreenSaverTimeout(), c.timeout);
    // The record adds up over both cases: 1 activity after the first, 2 after the second.
    EXPECT_EQ(saver.calls().activities, ++activities);
  }
  // Nothing switches it on again behind the caller's back.
  StopScreenSaver(base::TimeDelta());
  EXPECT_EQ(ReadXScreenSaver(connection_).timeout, 0);
  // This stop found the timeout already 0, so the saved value is now 0 and no longer the 45 of the
  // last case.
  EXPECT_EQ(SavedScreenSaverTimeout(), 0);
}

TEST_F(ScreenSaverTest, KeepDisplayOnHoldsOneInhibitAndReleasesItsCookie) {
  // No screen saver on the bus yet: nothing is held, nothing fails.
  KeepDisplayOn(true);
  KeepDisplayOn(false);

  widgets_testing::FakeScreenSaver saver(bus_->address());
  ASSERT_TRUE(saver.ok());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    KeepDisplayOn(true);
    KeepDisplayOn(true);  // already held: no second hold
    widgets_testing::FakeScreenSaver::Calls calls = saver.calls();
    // The same fake serves both rounds: round 0 expects 1 inhibit and 0 uninhibits here, round 1
    // expects 2 and 1.
    ASSERT_EQ(calls.inhibits.size(), static_cast<size_t>(round + 1));
    EXPECT_FALSE(calls.inhibits.back().first.isEmpty());
    EXPECT_FALSE(calls.inhibits.back().second.isEmpty());
    EXPECT_EQ(calls.uninhibits.size(), static_cast<size_t>(round));

    KeepDisplayOn(false);
    KeepDisplayOn(false);  // nothing held any more
    // calls() returns a copy, so the record must be fetched again to show the release.
    calls = saver.calls();
    ASSERT_EQ(calls.uninhibits.size(), static_cast<size_t>(round + 1));
    // The fake hands out 7001, then 7002, so a release that reused the first round's cookie would
    // fail in the second.
    EXPECT_EQ(calls.uninhibits.back(), calls.cookies.back());
    EXPECT_EQ(calls.inhibits.size(), static_cast<size_t>(round + 1));
  }
  EXPECT_EQ(saver.calls().activities, 0);
}

TEST_F(ScreenSaverTest, AHoldWhoseServiceLeftIsSpentOnRelease) {
  {
    widgets_testing::FakeScreenSaver saver(bus_->address());
    ASSERT_TRUE(saver.ok());
    KeepDisplayOn(true);
    ASSERT_EQ(saver.calls().inhibits.size(), 1u);
  }
  // The release finds no service; the hold is spent all the same, so the
  // next conference asks the next screen saver afresh.
  KeepDisplayOn(false);
  widgets_testing::FakeScreenSaver saver(bus_->address());
  ASSERT_TRUE(saver.ok());
  KeepDisplayOn(true);
  // The new fake starts with an empty record. A hold still believed to be in place would leave it
  // at 0.
  EXPECT_EQ(saver.calls().inhibits.size(), 1u);
}

// Neither an X display nor a session bus: the calls do nothing and, with
// nothing to wait for, StopScreenSaver does not wait.
TEST(ScreenSaverWithoutDesktopTest, NothingFailsAndNothingWaits) {
  widgets_testing::TestApp();
  unsetenv("DISPLAY");
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brivantel-bus", 1);
  // Earlier tests in the same process may have left a saved timeout, so the test compares with
  // that value rather than with a fixed one.
  const int saved = SavedScreenSaverTimeout();
  // With an hour given, a wait that was not skipped would show as a hanging test.
  StopScreenSaver(base::TimeDelta::FromHours(1));
  KeepDisplayOn(true);
  KeepDisplayOn(false);
  EXPECT_EQ(SavedScreenSaverTimeout(), saved);
}

}  // namespace
