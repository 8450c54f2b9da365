/*
 * Makes tokens from two random 64-bit halves and turns them into text and hashes.
 */
#include "base/unguessable_token.h"

#include <ostream>

#include "base/hash.h"
#include "base/rand_util.h"
#include "base/stringprintf.h"

namespace base {

// static
UnguessableToken UnguessableToken::Create() {
  uint64_t halves[2];
  // One zero half is fine; only a draw with both halves zero is repeated, as it would read as
  // empty.
  do {
    RandBytes(halves, sizeof(halves));
  } while (halves[0] == 0 && halves[1] == 0);
  return UnguessableToken(halves[0], halves[1]);
}

// static
UnguessableToken UnguessableToken::Deserialize(uint64_t high, uint64_t low) {
  return UnguessableToken(high, low);
}

std::string UnguessableToken::ToString() const {
  // Padding each half to 16 digits keeps different tokens apart: unpadded, halves 1 and 0x23 would
  // print like 0x12 and 3.
  return StringPrintf("%016llX%016llX", static_cast<unsigned long long>(high_),
                      static_cast<unsigned long long>(low_));
}

std::ostream& operator<<(std::ostream& out, const UnguessableToken& token) {
  return out << "(" << token.ToString() << ")";
}

size_t UnguessableTokenHash::operator()(const UnguessableToken& token) const {
  return HashInts64(token.GetHighForSerialization(),
                    token.GetLowForSerialization());
}

}  // namespace base
