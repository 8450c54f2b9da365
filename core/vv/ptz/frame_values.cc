/*
 * Turns a preset's name or a speed into the single byte a frame carries.
 */
#include "core/vv/ptz/frame_values.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace vv {

bool ParsePresetNumber(const std::string& name, uint8_t* preset) {
  size_t i = 0;
  if (i < name.size() && (name[i] == '+' || name[i] == '-'))
    ++i;
  if (i == name.size())
    return false;
  for (size_t j = i; j < name.size(); ++j) {
    if (name[j] < '0' || name[j] > '9')
      return false;
  }
  // strtoll leaves errno alone on success, so an old ERANGE would reject a good number.
  errno = 0;
  const long long value = std::strtoll(name.c_str(), nullptr, 10);
  if (errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  *preset = value == 0 ? 7 : static_cast<uint8_t>(value & 0xFF);
  return true;
}

// The mask comes before the limit: with max 63, 100 gives 63, 300 gives 44 and -1 (255) gives 63.
uint8_t LimitSpeedByte(int32_t speed, uint8_t max) {
  return std::min(static_cast<uint8_t>(speed & 0xFF), max);
}

}  // namespace vv
