// Big-endian loads and stores of fixed-width values at unaligned addresses.
#ifndef CORE_JBASE_BYTE_ORDER_H_
#define CORE_JBASE_BYTE_ORDER_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace base {
namespace byte_order {

// Unsigned integer of the same width as T.
template <typename T>
using UnsignedOf = std::conditional_t<
    sizeof(T) == 1,
    uint8_t,
    std::conditional_t<sizeof(T) == 2,
                       uint16_t,
                       std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

template <typename U>
constexpr U ToBigEndian(U value) {
  static_assert(std::is_unsigned_v<U>);
  if constexpr (std::endian::native == std::endian::big || sizeof(U) == 1) {
    return value;
  } else if constexpr (sizeof(U) == 2) {
    return __builtin_bswap16(value);
  } else if constexpr (sizeof(U) == 4) {
    return __builtin_bswap32(value);
  } else {
    static_assert(sizeof(U) == 8);
    return __builtin_bswap64(value);
  }
}

// Writes |value| (an integer, float or double) big-endian at |dst|.
template <typename T>
inline void StoreBigEndian(void* dst, T value) {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
  UnsignedOf<T> bits = ToBigEndian(std::bit_cast<UnsignedOf<T>>(value));
  std::memcpy(dst, &bits, sizeof(bits));
}

// Reads a big-endian value of type T at |src|.
template <typename T>
inline T LoadBigEndian(const void* src) {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
  UnsignedOf<T> bits;
  std::memcpy(&bits, src, sizeof(bits));
  return std::bit_cast<T>(ToBigEndian(bits));
}

}  // namespace byte_order
}  // namespace base

#endif  // CORE_JBASE_BYTE_ORDER_H_
