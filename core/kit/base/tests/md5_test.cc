/*
 * Checks the MD5 functions against known digests and checks that hashing in pieces gives the same
 * result as hashing in one call. Digests are compared as lowercase hex text.
 */
#include "base/md5.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

// The test suite of RFC 1321, appendix A.5.
TEST(MD5Test, RFC1321Vectors) {
  const struct {
    const char* input;
    const char* digest;
  } kVectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890"
       "1234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : kVectors)
    EXPECT_EQ(v.digest, MD5String(v.input)) << v.input;
}

TEST(MD5Test, IncrementalEqualsOneShot) {
  std::string data(100000, '\0');
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i * 31);
  MD5Digest one_shot;
  MD5Sum(data.data(), data.size(), &one_shot);

  MD5Context ctx;
  MD5Init(&ctx);
  // 777 is not a multiple of MD5's 64-byte block, so pieces start and end inside blocks and the
  // context has to carry the remainder over. The 129th and last piece is short: 100000 - 128 * 777
  // = 544 bytes, where substr stops at the end of the data.
  for (size_t offset = 0; offset < data.size(); offset += 777)
    MD5Update(&ctx, StringPiece(data).substr(offset, 777));
  MD5Digest incremental;
  MD5Final(&incremental, &ctx);
  EXPECT_EQ(MD5DigestToBase16(one_shot), MD5DigestToBase16(incremental));

  // A context can start over.
  MD5Init(&ctx);
  MD5Update(&ctx, "abc");
  MD5Final(&incremental, &ctx);
  EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", MD5DigestToBase16(incremental));
  MD5Digest empty;
  // A null pointer is accepted with length 0 and gives the digest of the empty string.
  MD5Sum(nullptr, 0, &empty);
  EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", MD5DigestToBase16(empty));
}

}  // namespace
}  // namespace base
