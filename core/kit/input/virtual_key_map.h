// The X key symbol of a Windows virtual-key code, as remote viewers on any
// platform write them: letters, digits, F1 to F24, arrows and navigation,
// left and right modifiers, the numeric pad and the punctuation keys of the
// US layout. 0 for a code without a symbol.
#ifndef CORE_KIT_INPUT_VIRTUAL_KEY_MAP_H_
#define CORE_KIT_INPUT_VIRTUAL_KEY_MAP_H_

#include <cstdint>

uint32_t KeysymForVirtualKey(uint8_t virtual_key);

#endif  // CORE_KIT_INPUT_VIRTUAL_KEY_MAP_H_
