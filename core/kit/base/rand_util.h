// Random numbers from the kernel's cryptographically secure source.
// Safe to use from any thread.
#ifndef BASE_RAND_UTIL_H_
#define BASE_RAND_UTIL_H_

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <string>

namespace base {

uint64_t RandUint64();
// Uniform over [min, max], both included; min <= max.
int RandInt(int min, int max);
// Uniform over [0, range); range > 0.
uint64_t RandGenerator(uint64_t range);
// Uniform over [0, 1).
double RandDouble();
// The top 53 bits of `bits` as a double in [0, 1).
double BitsToOpenEndedUnitInterval(uint64_t bits);
void RandBytes(void* output, size_t output_length);
std::string RandBytesAsString(size_t length);

// A UniformRandomBitGenerator over RandUint64 for <algorithm> and
// <random> (std::shuffle and friends).
class RandomBitGenerator {
 public:
  using result_type = uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() {
    return std::numeric_limits<result_type>::max();
  }
  result_type operator()() const { return RandUint64(); }
};

}  // namespace base

#endif  // BASE_RAND_UTIL_H_
