#include "base/base64.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

// The test vectors of RFC 4648, section 10.
TEST(Base64Test, RFC4648Vectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } kVectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& v : kVectors) {
    EXPECT_EQ(v.encoded, Base64Encode(v.plain));
    std::string out = "junk";
    EXPECT_TRUE(Base64Decode(v.encoded, &out)) << v.encoded;
    EXPECT_EQ(v.plain, out);
  }
}

TEST(Base64Test, BinaryRoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<char>(i));
  std::string encoded = Base64Encode(all);
  std::string decoded;
  ASSERT_TRUE(Base64Decode(encoded, &decoded));
  EXPECT_EQ(all, decoded);
  EXPECT_NE(std::string::npos, encoded.find('+'));
  EXPECT_NE(std::string::npos, encoded.find('/'));
}

TEST(Base64Test, RejectsMalformedInput) {
  const char* kBad[] = {
      "Zg",      // missing padding
      "Zg=",     // wrong length
      "Z===",    // too much padding
      "Zm9v\n",  // white space
      "Zm 9",
      "Zm9=Zm9v",  // padding in the middle
      "Zm-_",      // URL-safe alphabet
      "====",
  };
  for (const char* bad : kBad) {
    std::string out = "unchanged";
    EXPECT_FALSE(Base64Decode(bad, &out)) << bad;
    EXPECT_EQ("unchanged", out) << bad;
  }
}

}  // namespace
}  // namespace base
