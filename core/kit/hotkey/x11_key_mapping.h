// The X key symbol and modifier mask of a Qt key chord.
#ifndef CORE_KIT_HOTKEY_X11_KEY_MAPPING_H_
#define CORE_KIT_HOTKEY_X11_KEY_MAPPING_H_

#include <cstdint>

struct X11KeyChord {
  uint32_t keysym = 0;     // 0: the key has no X symbol
  uint16_t modifiers = 0;  // Shift, Control, Mod1 (Alt), Mod4 (Meta)
};

// |combined| is one chord of a QKeySequence: a Qt::Key with its
// Qt::KeyboardModifiers or'ed in.
X11KeyChord X11KeyChordFor(int combined);

#endif  // CORE_KIT_HOTKEY_X11_KEY_MAPPING_H_
