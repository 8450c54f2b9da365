// Conversions into int that saturate at the int range instead of overflowing.
// NaN converts to 0.
#ifndef GFX_SAFE_INTEGER_CONVERSIONS_H_
#define GFX_SAFE_INTEGER_CONVERSIONS_H_

#include <cmath>
#include <cstdint>
#include <limits>

namespace gfx {

constexpr int ClampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

inline int ClampToInt(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Truncation toward zero, as a static_cast would do inside the int range.
inline int ToTruncatedInt(float value) {
  return ClampToInt(static_cast<double>(value));
}
inline int ToFlooredInt(float value) {
  return ClampToInt(std::floor(static_cast<double>(value)));
}
inline int ToCeiledInt(float value) {
  return ClampToInt(std::ceil(static_cast<double>(value)));
}
inline int ToRoundedInt(float value) {
  double v = static_cast<double>(value);
  return ClampToInt(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

constexpr int SaturatedAdd(int a, int b) {
  return ClampToInt(static_cast<int64_t>(a) + b);
}
constexpr int SaturatedSub(int a, int b) {
  return ClampToInt(static_cast<int64_t>(a) - b);
}

}  // namespace gfx

#endif  // GFX_SAFE_INTEGER_CONVERSIONS_H_
