// The values the serial protocols' frames carry: preset numbers read from a
// preset's name, and speed bytes.
#ifndef VV_PTZ_FRAME_VALUES_H_
#define VV_PTZ_FRAME_VALUES_H_

#include <cstdint>
#include <string>

namespace vv {

// The preset byte of `name`: the whole name must be a decimal int32 (an
// optional sign and digits, nothing else, not even blanks). 0 becomes
// preset 7; any other value gives its low byte (300 gives 44, -1 gives 255).
// False for any other name.
bool ParsePresetNumber(const std::string& name, uint8_t* preset);

// The low byte of `speed`, taken as unsigned, limited to at most `max`.
uint8_t LimitSpeedByte(int32_t speed, uint8_t max);

}  // namespace vv

#endif  // VV_PTZ_FRAME_VALUES_H_
