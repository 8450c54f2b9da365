/*
 * Turns leading decimal digits into integers with no failure signal; the signed reader strips one
 * minus and reuses the unsigned one.
 */
#include "meeting/conference/ui/include/decimal_text.h"

namespace conf {

uint64_t ParseLeadingUnsigned(std::string_view text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

int64_t ParseLeadingSigned(std::string_view text) {
  if (!text.empty() && text.front() == '-') {
    // Negating in unsigned arithmetic avoids signed overflow: "-9223372036854775808" gives 2^63,
    // which casts to the smallest int64_t.
    return static_cast<int64_t>(uint64_t{0} -
                                ParseLeadingUnsigned(text.substr(1)));
  }
  return static_cast<int64_t>(ParseLeadingUnsigned(text));
}

}  // namespace conf
