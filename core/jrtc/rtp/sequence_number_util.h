// Wrap-around arithmetic for RTP sequence numbers (16 bits) and timestamps
// (32 bits): "newer than" comparison over the half range and unwrappers that
// extend a stream of values to 64 bits. An unwrapper keeps the last value it
// saw; it is not thread-safe, give each stream its own.

#ifndef CORE_JRTC_RTP_SEQUENCE_NUMBER_UTIL_H_
#define CORE_JRTC_RTP_SEQUENCE_NUMBER_UTIL_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace jrtc {

// True when |value| follows |prev| going forward by less than half the range.
// Of two values exactly half the range apart, the numerically larger one is
// newer, so the relation stays antisymmetric.
template <typename T>
bool IsNewer(T value, T prev) {
  static_assert(std::is_unsigned_v<T>);
  constexpr T kBreakpoint = (std::numeric_limits<T>::max() >> 1) + 1;
  if (static_cast<T>(value - prev) == kBreakpoint)
    return value > prev;
  return value != prev && static_cast<T>(value - prev) < kBreakpoint;
}

inline bool IsNewerSequenceNumber(uint16_t value, uint16_t prev) {
  return IsNewer<uint16_t>(value, prev);
}

inline bool IsNewerTimestamp(uint32_t value, uint32_t prev) {
  return IsNewer<uint32_t>(value, prev);
}

inline uint16_t LatestSequenceNumber(uint16_t a, uint16_t b) {
  return IsNewerSequenceNumber(a, b) ? a : b;
}

inline uint32_t LatestTimestamp(uint32_t a, uint32_t b) {
  return IsNewerTimestamp(a, b) ? a : b;
}

// Extends wrapping values to 64 bits: each value is placed as the nearest
// (within half the range) to the last one, forward or backward. The first
// value maps to itself. Going backward from the first value is allowed and
// may give negative results.
template <typename T>
class Unwrapper {
 public:
  static_assert(std::is_unsigned_v<T> && sizeof(T) < sizeof(int64_t));

  // Unwraps |value| and remembers it as the new reference.
  int64_t Unwrap(T value) {
    const int64_t result = PeekUnwrap(value);
    last_ = result;
    return result;
  }

  // Unwraps |value| without changing the reference.
  int64_t PeekUnwrap(T value) const {
    if (!last_)
      return value;
    constexpr int64_t kRange = int64_t{std::numeric_limits<T>::max()} + 1;
    const T last_wrapped = static_cast<T>(*last_);
    const T forward = static_cast<T>(value - last_wrapped);
    if (IsNewer<T>(value, last_wrapped))
      return *last_ + forward;
    if (value == last_wrapped)
      return *last_;
    return *last_ - (kRange - forward);
  }

  std::optional<int64_t> last() const { return last_; }
  void Reset() { last_.reset(); }

 private:
  std::optional<int64_t> last_;
};

using SequenceNumberUnwrapper = Unwrapper<uint16_t>;
using TimestampUnwrapper = Unwrapper<uint32_t>;

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_SEQUENCE_NUMBER_UTIL_H_
