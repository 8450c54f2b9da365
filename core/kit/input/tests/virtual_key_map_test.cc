// The virtual-key table: the start and end of each run and the single keys
// of each group, and codes without a symbol.
#include "input/virtual_key_map.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

TEST(VirtualKeyMapTest, KeysMapToTheirSymbols) {
  struct Case {
    uint8_t virtual_key;
    uint32_t keysym;
  } kCases[] = {
      {'A', XK_a},          {'Z', XK_z},          {'0', XK_0},
      {'9', XK_9},          {0x70, XK_F1},        {0x7B, XK_F12},
      {0x87, XK_F24},       {0x25, XK_Left},      {0x28, XK_Down},
      {0x21, XK_Page_Up},   {0x2E, XK_Delete},    {0x24, XK_Home},
      {0x10, XK_Shift_L},   {0xA1, XK_Shift_R},   {0xA3, XK_Control_R},
      {0xA5, XK_Alt_R},     {0x5B, XK_Super_L},   {0x60, XK_KP_0},
      {0x69, XK_KP_9},      {0x6F, XK_KP_Divide}, {0x6E, XK_KP_Decimal},
      {0xBA, XK_semicolon}, {0xC0, XK_grave},     {0xDE, XK_apostrophe},
      {0xDC, XK_backslash}, {0x0D, XK_Return},    {0x20, XK_space},
      {0x1B, XK_Escape},    {0x08, XK_BackSpace}, {0x09, XK_Tab},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.virtual_key));
    EXPECT_EQ(KeysymForVirtualKey(c.virtual_key), c.keysym);
  }
}

TEST(VirtualKeyMapTest, CodesWithoutSymbolGiveNone) {
  for (const uint8_t code :
       {0x00, 0x01, 0x07, 0x3A, 0x40, 0x5E, 0x88, 0xE0, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_EQ(KeysymForVirtualKey(code), 0u);
  }
}

}  // namespace
