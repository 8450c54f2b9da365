/*
 * Converts between bytes and hex text, two digits per byte, reporting text of odd length as a test
 * failure.
 */
#include "crypto/tests/support/hex.h"

#include <gtest/gtest.h>

namespace crypto {
namespace test {

std::string FromHex(const std::string& hex) {
  EXPECT_EQ(0u, hex.size() % 2) << hex;
  std::string out;
  // After an odd length is reported, the last digit is dropped: "abc" gives one byte, 0xab.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that the shift yields an index from 0 to 15.
  for (unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

}  // namespace test
}  // namespace crypto
