#include "meeting/conference/common/tests/support/hex.h"

namespace conf {

std::string HexOf(const uint8_t* data, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    if (!out.empty())
      out += ' ';
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

std::string HexOf(const base::ByteStream& stream) {
  return HexOf(stream.buffer(), stream.size());
}

}  // namespace conf
