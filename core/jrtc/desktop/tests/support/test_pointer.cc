#include "core/jrtc/desktop/tests/support/test_pointer.h"

#include <cstdlib>

namespace jrtc {
namespace testing {

namespace {

// A colour channel of 0xRRGGBB as X's 16-bit value.
uint16_t Channel(uint32_t rgb, int shift) {
  return static_cast<uint16_t>(((rgb >> shift) & 0xff) * 0x101);
}

}  // namespace

void ShowTestPointerAt(xcb_connection_t* connection, int x, int y) {
  const xcb_window_t root =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_font_t font = xcb_generate_id(connection);
  xcb_open_font(connection, font, 6, "cursor");
  const xcb_cursor_t cursor = xcb_generate_id(connection);
  constexpr uint16_t kArrow = 68;  // the cursor font's left pointer
  xcb_create_glyph_cursor(
      connection, cursor, font, font, kArrow, kArrow + 1,
      Channel(kTestPointerBody, 16), Channel(kTestPointerBody, 8),
      Channel(kTestPointerBody, 0), Channel(kTestPointerOutline, 16),
      Channel(kTestPointerOutline, 8), Channel(kTestPointerOutline, 0));
  xcb_change_window_attributes(connection, root, XCB_CW_CURSOR, &cursor);
  // The root keeps its own reference.
  xcb_free_cursor(connection, cursor);
  xcb_close_font(connection, font);
  xcb_warp_pointer(connection, XCB_WINDOW_NONE, root, 0, 0, 0, 0,
                   static_cast<int16_t>(x), static_cast<int16_t>(y));
  // The answer comes after the server has done all of the above.
  free(xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root),
                               nullptr));
}

}  // namespace testing
}  // namespace jrtc
