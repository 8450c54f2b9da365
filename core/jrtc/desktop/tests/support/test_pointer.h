// Test helper: a mouse pointer of known colours on a test X screen.
#ifndef CORE_JRTC_DESKTOP_TESTS_SUPPORT_TEST_POINTER_H_
#define CORE_JRTC_DESKTOP_TESTS_SUPPORT_TEST_POINTER_H_

#include <xcb/xcb.h>

#include <cstdint>

namespace jrtc {
namespace testing {

// The arrow's colours (0xRRGGBB): its body and its outline.
inline constexpr uint32_t kTestPointerBody = 0x00ff00;
inline constexpr uint32_t kTestPointerOutline = 0x0000ff;

// Gives the screen's root window (and so every window that sets none of its
// own) the cursor font's arrow in the two colours above, and moves the
// pointer to (x, y) of the screen. Returns once the server has done both.
void ShowTestPointerAt(xcb_connection_t* connection, int x, int y);

}  // namespace testing
}  // namespace jrtc

#endif  // CORE_JRTC_DESKTOP_TESTS_SUPPORT_TEST_POINTER_H_
