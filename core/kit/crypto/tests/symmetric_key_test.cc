/*
 * Checks the three ways to make a SymmetricKey: PBKDF2 against published vectors, import of raw
 * bytes, and random generation. The factories refuse by returning null, so the tests check the
 * pointer before they read key(). Sizes are in bits for derived and random keys but in bytes for
 * imported ones.
 */
#include "crypto/symmetric_key.h"
#include "crypto/tests/support/hex.h"

#include <gtest/gtest.h>

#include <string>

namespace crypto {
namespace {

using test::FromHex;
using test::ToHex;

// RFC 6070 (PBKDF2-HMAC-SHA1). The 16777216-iteration case is left out: it
// takes minutes and adds nothing the others don't check.
TEST(SymmetricKeyTest, Pbkdf2Rfc6070Vectors) {
  struct Case {
    // Strings with a length, not C strings, because the last case has a zero byte inside both
    // password and salt; the 9 and the 5 there count it.
    std::string password;
    std::string salt;
    size_t iterations;
    SymmetricKey::Algorithm algorithm;
    size_t bits;
    const char* hex;
  };
  // The 200-bit case needs 25 bytes, more than the 20 that one HMAC-SHA1 block gives, so the
  // derivation must compute a second block and keep 5 bytes of it.
  const Case cases[] = {
      {"password", "salt", 1, SymmetricKey::HMAC_SHA1, 160,
       "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, SymmetricKey::HMAC_SHA1, 160,
       "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, SymmetricKey::HMAC_SHA1, 160,
       "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       SymmetricKey::HMAC_SHA1, 200,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      // 16 bytes: also a valid AES-128 key.
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
       SymmetricKey::AES, 128, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    std::unique_ptr<SymmetricKey> key =
        SymmetricKey::DeriveKeyFromPasswordUsingPbkdf2(
            c.algorithm, c.password, c.salt, c.iterations, c.bits);
    ASSERT_TRUE(key);
    EXPECT_EQ(c.hex, ToHex(key->key()));
  }
}

TEST(SymmetricKeyTest, Pbkdf2Aes256IsTheLongerDerivation) {
  // The first 20 bytes of a longer PBKDF2 output equal the 20-byte output.
  auto k256 = SymmetricKey::DeriveKeyFromPasswordUsingPbkdf2(
      SymmetricKey::AES, "password", "salt", 2, 256);
  ASSERT_TRUE(k256);
  EXPECT_EQ(32u, k256->key().size());
  // The expected text is the two-iteration vector from the test above. 32 bytes take two blocks,
  // and the first does not depend on the length asked for.
  EXPECT_EQ("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957",
            ToHex(k256->key().substr(0, 20)));
}

TEST(SymmetricKeyTest, Pbkdf2RefusesBadParameters) {
  using A = SymmetricKey;
  // Each call breaks one rule: no iterations, an AES size other than 128 or 256, an empty key, or,
  // in the last one, 12 bits, which is not a whole number of bytes.
  EXPECT_FALSE(A::DeriveKeyFromPasswordUsingPbkdf2(A::AES, "p", "s", 0, 128));
  EXPECT_FALSE(A::DeriveKeyFromPasswordUsingPbkdf2(A::AES, "p", "s", 1, 192));
  EXPECT_FALSE(A::DeriveKeyFromPasswordUsingPbkdf2(A::AES, "p", "s", 1, 0));
  EXPECT_FALSE(
      A::DeriveKeyFromPasswordUsingPbkdf2(A::HMAC_SHA1, "p", "s", 1, 0));
  EXPECT_FALSE(
      A::DeriveKeyFromPasswordUsingPbkdf2(A::HMAC_SHA1, "p", "s", 1, 12));
}

TEST(SymmetricKeyTest, ImportChecksLengths) {
  struct Case {
    SymmetricKey::Algorithm algorithm;
    size_t size;
    bool ok;
  };
  // AES has two allowed lengths, so 24 is refused along with the near misses 15 and 33. HMAC
  // refuses only the empty key.
  const Case cases[] = {
      {SymmetricKey::AES, 16, true},       {SymmetricKey::AES, 32, true},
      {SymmetricKey::AES, 24, false},      {SymmetricKey::AES, 0, false},
      {SymmetricKey::AES, 15, false},      {SymmetricKey::AES, 33, false},
      {SymmetricKey::HMAC_SHA1, 1, true},  {SymmetricKey::HMAC_SHA1, 64, true},
      {SymmetricKey::HMAC_SHA1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string raw(c.size, 'k');
    std::unique_ptr<SymmetricKey> key = SymmetricKey::Import(c.algorithm, raw);
    EXPECT_EQ(c.ok, key != nullptr);
    if (key) {
      EXPECT_EQ(raw, key->key());
    }
  }
}

TEST(SymmetricKeyTest, RandomKeys) {
  auto a = SymmetricKey::GenerateRandomKey(SymmetricKey::AES, 256);
  auto b = SymmetricKey::GenerateRandomKey(SymmetricKey::AES, 256);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(32u, a->key().size());
  // Two random 256-bit keys are equal by chance so rarely that a match means the generator repeats
  // itself.
  EXPECT_NE(a->key(), b->key());
  EXPECT_FALSE(SymmetricKey::GenerateRandomKey(SymmetricKey::AES, 100));
}

}  // namespace
}  // namespace crypto
