#include "base/rand_util.h"

#include <errno.h>
#include <sys/random.h>

#include "base/logging.h"

namespace base {

uint64_t RandUint64() {
  uint64_t number;
  RandBytes(&number, sizeof(number));
  return number;
}

int RandInt(int min, int max) {
  DCHECK_LE(min, max);
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) -
                                         static_cast<int64_t>(min)) +
                   1;
  int64_t result =
      static_cast<int64_t>(min) + static_cast<int64_t>(RandGenerator(range));
  return static_cast<int>(result);
}

uint64_t RandGenerator(uint64_t range) {
  DCHECK_GT(range, 0u);
  // Drop values from the top that would make the modulo uneven.
  uint64_t max_acceptable_value =
      (std::numeric_limits<uint64_t>::max() / range) * range - 1;
  uint64_t value;
  do {
    value = RandUint64();
  } while (value > max_acceptable_value);
  return value % range;
}

double RandDouble() {
  return BitsToOpenEndedUnitInterval(RandUint64());
}

double BitsToOpenEndedUnitInterval(uint64_t bits) {
  static_assert(std::numeric_limits<double>::radix == 2);
  constexpr int kBits = std::numeric_limits<double>::digits;
  uint64_t random_bits = bits & ((UINT64_C(1) << kBits) - 1);
  return static_cast<double>(random_bits) /
         static_cast<double>(UINT64_C(1) << kBits);
}

void RandBytes(void* output, size_t output_length) {
  char* out = static_cast<char*>(output);
  while (output_length > 0) {
    ssize_t n = getrandom(out, output_length, 0);
    if (n < 0) {
      PCHECK(errno == EINTR) << "getrandom";
      continue;
    }
    out += n;
    output_length -= static_cast<size_t>(n);
  }
}

std::string RandBytesAsString(size_t length) {
  std::string result(length, '\0');
  RandBytes(result.data(), length);
  return result;
}

}  // namespace base
