// The X server of the screen-share window tests (one 1280 x 720 screen),
// with plain windows of another program on it. Made before the Qt
// application so that the application runs on it; kept for the program.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_XCB_SCREEN_SHARE_TEST_DISPLAY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_XCB_SCREEN_SHARE_TEST_DISPLAY_H_

#include "core/vv/desktop_capturer/tests/support/desktop_test_windows.h"

namespace conf {

vv::testing::DesktopTestWindows* Desk();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_TESTS_XCB_SCREEN_SHARE_TEST_DISPLAY_H_
