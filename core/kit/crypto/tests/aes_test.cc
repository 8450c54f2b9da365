/*
 * Checks the raw block cipher against published vectors in both directions, then in place on one
 * block, then with input it must refuse. Init comes before any work, since a cipher without a key
 * refuses to encrypt. Keys, blocks and expected results are written as hex and turned into bytes
 * by FromHex.
 */
#include "crypto/aes.h"
#include "crypto/tests/support/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace crypto {
namespace {

using test::FromHex;
using test::ToHex;

// FIPS-197 appendix C and NIST SP 800-38A F.1 (ECB).
TEST(AesTest, KnownVectors) {
  struct Case {
    const char* key;
    const char* plaintext;
    const char* ciphertext;
  };
  // The second row has a 24-byte key, which the cipher takes although SymmetricKey does not. The
  // last two rows hold two blocks each, so they also show that ECB blocks are handled without
  // chaining.
  const Case cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617",
       "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
      {"2b7e151628aed2a6abf7158809cf4f3c",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ciphertext);
    Aes aes;
    ASSERT_TRUE(aes.Init(FromHex(c.key)));
    std::string out;
    ASSERT_TRUE(aes.Encrypt(FromHex(c.plaintext), &out));
    EXPECT_EQ(FromHex(c.ciphertext), out);
    std::string back;
    ASSERT_TRUE(aes.Decrypt(out, &back));
    EXPECT_EQ(FromHex(c.plaintext), back);
  }
}

TEST(AesTest, SingleBlockInPlace) {
  Aes aes;
  ASSERT_TRUE(aes.Init(FromHex("000102030405060708090a0b0c0d0e0f")));
  std::string block = FromHex("00112233445566778899aabbccddeeff");
  auto* p = reinterpret_cast<uint8_t*>(block.data());
  // Input and output are one buffer, so the cipher must not overwrite bytes it still has to read.
  ASSERT_TRUE(aes.EncryptBlock(p, p));
  EXPECT_EQ(FromHex("69c4e0d86a7b0430d8cdb78070b4c55a"), block);
  ASSERT_TRUE(aes.DecryptBlock(p, p));
  EXPECT_EQ(FromHex("00112233445566778899aabbccddeeff"), block);
}

TEST(AesTest, RefusesBadKeysAndPartialBlocks) {
  Aes aes;
  uint8_t block[16] = {};
  EXPECT_FALSE(aes.EncryptBlock(block, block));  // No key yet.
  // Lengths just beside 16 and 32, plus empty and one byte; 24 is missing because it is valid.
  for (size_t size : {0u, 1u, 15u, 17u, 31u, 33u})
    EXPECT_FALSE(aes.Init(std::string(size, 'k'))) << size;
  ASSERT_TRUE(aes.Init(std::string(32, 'k')));
  std::string out = "untouched";
  // Empty input is refused like a partial block: this mode adds no padding, so it needs at least
  // one whole block.
  EXPECT_FALSE(aes.Encrypt("", &out));
  EXPECT_FALSE(aes.Encrypt(std::string(15, 'x'), &out));
  EXPECT_FALSE(aes.Decrypt(std::string(17, 'x'), &out));
  EXPECT_EQ("untouched", out);
}

}  // namespace
}  // namespace crypto
