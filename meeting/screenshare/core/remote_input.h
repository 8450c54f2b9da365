// The remote-control record a viewer sends to the sharer, and its playing
// into the sharer's desktop. A record is 30 bytes, big-endian:
//   0  u16 kind: 1 mouse, 2 keyboard, others play nothing
//   2  u16, u16 (read, not used)
//   6  u16 event code
//   mouse:    8 u16 x, 10 u16 y (pixels of the shared screen),
//             12 i16 data (wheel distance, 120 a notch)
//   keyboard: 8 byte Windows virtual-key code
//   the rest up to 30 bytes: not used
// Mouse codes: 100 wheel, 101 move, 102/103 left down/up, 104 left double
// click, 105/106 right down/up, 107 right double click, 108/109 middle
// down/up, 110 middle double click; only 101 moves the pointer, the button
// codes act where it is. A wheel record plays at most kMaxWheelNotches
// clicks, however far it says the wheel turned: a hand turns it a few
// notches between two records. Keyboard: 131 and 133 release the key, other
// codes press it.
#ifndef MEETING_SCREENSHARE_CORE_REMOTE_INPUT_H_
#define MEETING_SCREENSHARE_CORE_REMOTE_INPUT_H_

#include <cstddef>
#include <cstdint>

#include "input/input_injector.h"

namespace ss {

inline constexpr size_t kRemoteInputRecordSize = 30;
inline constexpr int kMaxWheelNotches = 5;

enum RemoteInputKind : uint16_t {
  kRemoteInputMouse = 1,
  kRemoteInputKeyboard = 2,
};

// Plays `record` through `injector`. A shared screen of `width` x `height`
// is scaled to the injector's desktop, positions beyond it clamped to its
// edge. -1, with nothing played: a record shorter than 30 bytes, a mouse
// record while the screen's size has a zero side, or an injector that
// cannot play. 0 otherwise, also for kinds and codes that play nothing.
int PlayRemoteInput(const uint8_t* record,
                    size_t size,
                    int width,
                    int height,
                    InputInjector* injector);

// The input events `record` plays at most (a press, a release and a move
// count one each), so that a budget can be charged before it is played: 0
// for a record that plays nothing.
int RemoteInputEventCount(const uint8_t* record, size_t size);

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_REMOTE_INPUT_H_
