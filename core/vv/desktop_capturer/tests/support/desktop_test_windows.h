// Test helper: a private Xvfb screen with plain-coloured windows on it.
#ifndef CORE_VV_DESKTOP_CAPTURER_TESTS_SUPPORT_DESKTOP_TEST_WINDOWS_H_
#define CORE_VV_DESKTOP_CAPTURER_TESTS_SUPPORT_DESKTOP_TEST_WINDOWS_H_

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"

namespace vv {
namespace testing {

class DesktopTestWindows {
 public:
  // A black screen of the given size; DISPLAY points at it.
  DesktopTestWindows(int width, int height);
  ~DesktopTestWindows();

  bool ok() const { return connection_ != nullptr; }

  // A mapped window filled with |rgb| (0xRRGGBB), titled |title|, owned by
  // process |pid| (none when 0). Returns once it is on the screen.
  uint32_t AddWindow(int x,
                     int y,
                     int width,
                     int height,
                     uint32_t rgb,
                     const std::string& title,
                     pid_t pid);
  // Returns once the server has destroyed it.
  void DestroyWindow(uint32_t window);

 private:
  std::unique_ptr<jrtc::testing::XvfbDisplay> display_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace testing
}  // namespace vv

#endif  // CORE_VV_DESKTOP_CAPTURER_TESTS_SUPPORT_DESKTOP_TEST_WINDOWS_H_
