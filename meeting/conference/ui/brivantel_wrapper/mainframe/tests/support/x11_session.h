// The X side of the main-window tests on the xcb platform: a private Xvfb
// (one 1280 x 720 screen, or that and a 1024 x 768 second X screen) made
// before the Qt application, and the openbox window manager on it where
// the tests need window-manager behaviour (without one, Qt reports the
// asked window state but the geometry never changes).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_TESTS_SUPPORT_X11_SESSION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_TESTS_SUPPORT_X11_SESSION_H_

#include <sys/types.h>

#include <memory>
#include <string>

namespace jrtc {
namespace testing {
class XvfbDisplay;
}
}  // namespace jrtc

namespace conf {

class X11Session {
 public:
  // Starts the X server with |screens| (1 or 2) and points Qt's platform
  // at it; call before the Qt application is made.
  explicit X11Session(int screens);
  ~X11Session();

  bool ok() const;
  // Starts openbox and waits (bounded, on the X server's property events)
  // until it manages the first screen.
  bool StartWindowManager();

 private:
  std::unique_ptr<jrtc::testing::XvfbDisplay> xvfb_;
  pid_t window_manager_ = -1;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_TESTS_SUPPORT_X11_SESSION_H_
