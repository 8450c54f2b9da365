#include "hotkey/x11_key_mapping.h"

#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <Qt>

namespace {

struct KeyRow {
  int qt_key;
  uint32_t keysym;
};

// Keys outside Latin-1, whose Qt codes differ from their X symbols.
constexpr KeyRow kSpecialKeys[] = {
    {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_ISO_Left_Tab},
    {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},
    {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},
    {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req},
    {Qt::Key_Clear, XK_Clear},
    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},
    {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Page_Up},
    {Qt::Key_PageDown, XK_Page_Down},
    {Qt::Key_CapsLock, XK_Caps_Lock},
    {Qt::Key_NumLock, XK_Num_Lock},
    {Qt::Key_ScrollLock, XK_Scroll_Lock},
    {Qt::Key_Menu, XK_Menu},
    {Qt::Key_Help, XK_Help},
};

}  // namespace

X11KeyChord X11KeyChordFor(int combined) {
  X11KeyChord chord;
  const int modifiers = combined & static_cast<int>(Qt::KeyboardModifierMask);
  const int key = combined & ~static_cast<int>(Qt::KeyboardModifierMask);
  if (modifiers & Qt::ShiftModifier)
    chord.modifiers |= XCB_MOD_MASK_SHIFT;
  if (modifiers & Qt::ControlModifier)
    chord.modifiers |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::AltModifier)
    chord.modifiers |= XCB_MOD_MASK_1;
  if (modifiers & Qt::MetaModifier)
    chord.modifiers |= XCB_MOD_MASK_4;

  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Qt names letters by their capitals; the keyboard's key carries the
    // small letter as its first symbol.
    chord.keysym = static_cast<uint32_t>(key - Qt::Key_A + XK_a);
  } else if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) {
    // Latin-1: Qt's codes are the X symbols.
    chord.keysym = static_cast<uint32_t>(key);
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
    chord.keysym = static_cast<uint32_t>(key - Qt::Key_F1 + XK_F1);
  } else {
    for (const KeyRow& row : kSpecialKeys) {
      if (row.qt_key == key) {
        chord.keysym = row.keysym;
        break;
      }
    }
  }
  return chord;
}
