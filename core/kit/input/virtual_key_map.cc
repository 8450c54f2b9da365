#include "input/virtual_key_map.h"

#include <X11/keysym.h>

namespace {

struct KeyRow {
  uint8_t virtual_key;
  uint32_t keysym;
};

// Codes outside the letter, digit, function and numeric-pad runs.
constexpr KeyRow kKeys[] = {
    {0x08, XK_BackSpace},
    {0x09, XK_Tab},
    {0x0C, XK_Clear},
    {0x0D, XK_Return},
    // The generic modifiers play as their left keys.
    {0x10, XK_Shift_L},
    {0x11, XK_Control_L},
    {0x12, XK_Alt_L},
    {0x13, XK_Pause},
    {0x14, XK_Caps_Lock},
    {0x1B, XK_Escape},
    {0x20, XK_space},
    {0x21, XK_Page_Up},
    {0x22, XK_Page_Down},
    {0x23, XK_End},
    {0x24, XK_Home},
    {0x25, XK_Left},
    {0x26, XK_Up},
    {0x27, XK_Right},
    {0x28, XK_Down},
    {0x2C, XK_Print},
    {0x2D, XK_Insert},
    {0x2E, XK_Delete},
    {0x2F, XK_Help},
    {0x5B, XK_Super_L},
    {0x5C, XK_Super_R},
    {0x5D, XK_Menu},
    {0x6A, XK_KP_Multiply},
    {0x6B, XK_KP_Add},
    {0x6C, XK_KP_Separator},
    {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal},
    {0x6F, XK_KP_Divide},
    {0x90, XK_Num_Lock},
    {0x91, XK_Scroll_Lock},
    {0xA0, XK_Shift_L},
    {0xA1, XK_Shift_R},
    {0xA2, XK_Control_L},
    {0xA3, XK_Control_R},
    {0xA4, XK_Alt_L},
    {0xA5, XK_Alt_R},
    // US layout punctuation.
    {0xBA, XK_semicolon},
    {0xBB, XK_equal},
    {0xBC, XK_comma},
    {0xBD, XK_minus},
    {0xBE, XK_period},
    {0xBF, XK_slash},
    {0xC0, XK_grave},
    {0xDB, XK_bracketleft},
    {0xDC, XK_backslash},
    {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe},
};

}  // namespace

uint32_t KeysymForVirtualKey(uint8_t virtual_key) {
  // Letters play as the unshifted key; a viewer sends Shift of its own.
  if (virtual_key >= 'A' && virtual_key <= 'Z')
    return XK_a + (virtual_key - 'A');
  if (virtual_key >= '0' && virtual_key <= '9')
    return XK_0 + (virtual_key - '0');
  if (virtual_key >= 0x60 && virtual_key <= 0x69)
    return XK_KP_0 + (virtual_key - 0x60);
  if (virtual_key >= 0x70 && virtual_key <= 0x87)
    return XK_F1 + (virtual_key - 0x70);
  for (const KeyRow& row : kKeys) {
    if (row.virtual_key == virtual_key)
      return row.keysym;
  }
  return 0;
}
