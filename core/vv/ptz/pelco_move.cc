/*
 * Looks a direction up in a table and builds the move's four command bytes from its entry.
 */
#include "core/vv/ptz/pelco_move.h"

#include "core/vv/ptz/frame_values.h"

namespace vv {

namespace {

constexpr uint8_t kMaxPelcoSpeed = 0x3F;

// The direction bits and which speeds the move carries; a diagonal's bits are those of its two
// directions, as 08 | 04 = 0C for up-left.
struct PelcoMove {
  uint8_t bits;
  bool pan;
  bool tilt;
};

// By PTZDirection.
constexpr PelcoMove kPelcoMoves[] = {
    {0x08, false, true}, {0x10, false, true}, {0x04, true, false},
    {0x02, true, false}, {0x0C, true, true},  {0x0A, true, true},
    {0x14, true, true},  {0x12, true, true},
};

}  // namespace

// Up-right (5) with pan 100 and tilt 20 gives 00 0A 3F 14. On false the output is left untouched.
bool PelcoMoveCommand(int32_t direction,
                      const PTZSpeed& speed,
                      std::array<uint8_t, 4>* command) {
  if (direction < 0 ||
      direction >= static_cast<int32_t>(std::size(kPelcoMoves)))
    return false;
  const PelcoMove& move = kPelcoMoves[direction];
  *command = {
      0x00, move.bits,
      move.pan ? LimitSpeedByte(speed.pan, kMaxPelcoSpeed) : uint8_t{0},
      move.tilt ? LimitSpeedByte(speed.tilt, kMaxPelcoSpeed) : uint8_t{0}};
  return true;
}

}  // namespace vv
