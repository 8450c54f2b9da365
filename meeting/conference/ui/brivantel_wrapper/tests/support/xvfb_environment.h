// The X display of a UI test program: one private Xvfb for the whole
// program (started before the Qt application, which then runs on the xcb
// platform), and for suites that need a window manager's behaviour openbox
// on it, ready once the root window names it (_NET_SUPPORTING_WM_CHECK) and
// it manages a first window.
//
// A program installs it once, before its tests run:
//   const auto* const kDisplay = conf::InstallXvfbEnvironment({...});
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_XVFB_ENVIRONMENT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_XVFB_ENVIRONMENT_H_

#include <sys/types.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"

namespace conf {

struct XvfbOptions {
  int width = 1280;
  int height = 720;
  // A second X screen of this size when both are above 0.
  int second_width = 0;
  int second_height = 0;
  // openbox, on the first screen.
  bool window_manager = false;
};

class XvfbEnvironment : public testing::Environment {
 public:
  explicit XvfbEnvironment(const XvfbOptions& options);
  ~XvfbEnvironment() override;

  void SetUp() override;
  void TearDown() override;

  // ":N", empty until SetUp started the server.
  const std::string& display() const;
  bool window_manager_ready() const { return window_manager_ready_; }

 private:
  bool StartWindowManager();

  const XvfbOptions options_;
  std::unique_ptr<jrtc::testing::XvfbDisplay> server_;
  pid_t window_manager_ = -1;
  bool window_manager_ready_ = false;
};

// The atom of `name` on `connection` (XCB_ATOM_NONE on a failure).
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// Registers the environment with GoogleTest, which owns it.
XvfbEnvironment* InstallXvfbEnvironment(const XvfbOptions& options);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_XVFB_ENVIRONMENT_H_
