/*
 * Builds the 1280 x 720 display on the first call; later calls return the same object.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/xcb/screen_share_test_display.h"

namespace conf {

vv::testing::DesktopTestWindows* Desk() {
  static auto* desk = new vv::testing::DesktopTestWindows(1280, 720);
  return desk;
}

}  // namespace conf
