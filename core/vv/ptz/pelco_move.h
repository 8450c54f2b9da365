// The four command bytes of a move, which Pelco-D and Pelco-P share:
// 00, the direction bits, the pan speed (left and right moves and the
// diagonals) and the tilt speed (up and down moves and the diagonals), with
// speeds limited to 63.
#ifndef VV_PTZ_PELCO_MOVE_H_
#define VV_PTZ_PELCO_MOVE_H_

#include <array>
#include <cstdint>

#include "core/vv/ptz/ptz_interface.h"

namespace vv {

// False for a direction outside PTZDirection.
bool PelcoMoveCommand(int32_t direction,
                      const PTZSpeed& speed,
                      std::array<uint8_t, 4>* command);

}  // namespace vv

#endif  // VV_PTZ_PELCO_MOVE_H_
