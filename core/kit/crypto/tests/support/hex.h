// Hex text <-> bytes for writing test vectors.
#ifndef CRYPTO_TESTS_SUPPORT_HEX_H_
#define CRYPTO_TESTS_SUPPORT_HEX_H_

#include <string>

namespace crypto {
namespace test {

// "00ff" -> "\x00\xff"; the text must be an even number of hex digits.
std::string FromHex(const std::string& hex);
// Lower-case hex of every byte.
std::string ToHex(const std::string& bytes);

}  // namespace test
}  // namespace crypto

#endif  // CRYPTO_TESTS_SUPPORT_HEX_H_
