// The entry proof against vectors computed outside this code base:
//   printf %s PASSWORD | md5sum
//   printf %s 0123456789abcdef |
//     openssl enc -aes-256-ecb -nopad -K $(printf %s DIGEST | xxd -p -c 64)
#include "meeting/conference/common/business/entry_proof.h"

#include <string>

#include <gtest/gtest.h>
#include "base/string_number_conversions.h"

namespace conf {
namespace {

TEST(BusinessEntryProofTest, MatchesOpensslVectors) {
  struct Case {
    const char* password;
    const char* digest;
    const char* proof_hex;
  } kCases[] = {
      {"secret", "5ebe2294ecd0e0f08eab7690d2a6ee69",
       "B4B1154407BFA22D5328B334617E2433"},
      {"", "d41d8cd98f00b204e9800998ecf8427e",
       "B8C41F109FE5623D48F670BF9C41AA5C"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(PasswordDigest(c.password), c.digest) << c.password;
    std::string proof;
    ASSERT_TRUE(ComputeEntryProof("0123456789abcdef", c.digest, &proof));
    EXPECT_EQ(base::HexEncode(proof.data(), proof.size()), c.proof_hex)
        << c.password;
    // Bytes past the first 16 of the token do not count.
    std::string longer;
    ASSERT_TRUE(ComputeEntryProof("0123456789abcdefEXTRA", c.digest, &longer));
    EXPECT_EQ(longer, proof);
  }
}

TEST(BusinessEntryProofTest, ShortTextsAreRefused) {
  struct Case {
    std::string token;
    std::string digest;
  } kCases[] = {
      {"0123456789abcde", PasswordDigest("x")},
      {"", PasswordDigest("x")},
      {"0123456789abcdef", "5ebe2294ecd0e0f08eab7690d2a6ee6"},
      {"0123456789abcdef", ""},
  };
  for (const Case& c : kCases) {
    std::string proof = "stale";
    EXPECT_FALSE(ComputeEntryProof(c.token, c.digest, &proof));
    EXPECT_TRUE(proof.empty());
  }
}

}  // namespace
}  // namespace conf
