#include "core/jbase/internet_checksum.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

struct ChecksumCase {
  const char* name;
  std::vector<uint8_t> bytes;
  uint16_t expected;
};

TEST(InternetChecksumTest, KnownValues) {
  const ChecksumCase cases[] = {
      {"empty", {}, 0xFFFF},
      {"one byte 0x01", {0x01}, 0xFFFE},
      {"abc", {'a', 'b', 'c'}, 0x9D3B},
      {"one zero byte", {0x00}, 0xFFFF},
      {"all-zero 64 bytes", std::vector<uint8_t>(64, 0), 0xFFFF},
      {"all-zero 65 bytes", std::vector<uint8_t>(65, 0), 0xFFFF},
      // RFC 1071, section 3: the big-endian sum is 0xDDF2, so the sum of the
      // little-endian words is 0xF2DD and its complement 0x0D22 (stored as
      // the bytes 22 0D, i.e. 0x220D in network order).
      {"RFC 1071 example",
       {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7},
       0x0D22},
      // Carries out of bit 15 are folded back: 0xFFFF + 0x0001 = 0x0001.
      {"end-around carry", {0xFF, 0xFF, 0x01, 0x00}, 0xFFFE},
  };
  for (const ChecksumCase& c : cases) {
    EXPECT_EQ(c.expected, InternetChecksum(c.bytes.data(), c.bytes.size()))
        << c.name;
  }
}

TEST(InternetChecksumTest, NullPointerWithZeroLength) {
  EXPECT_EQ(0xFFFF, InternetChecksum(nullptr, 0));
}

TEST(InternetChecksumTest, AppendedChecksumVerifiesToZero) {
  std::vector<uint8_t> bytes = {0x45, 0x00, 0x00, 0x73, 0x00, 0x00, 0x40,
                                0x00, 0x40, 0x11, 0x12, 0x34, 0xC0, 0xA8,
                                0x00, 0x01, 0xC0, 0xA8, 0x00, 0xC7};
  const uint16_t sum = InternetChecksum(bytes.data(), bytes.size());
  uint8_t stored[2];
  std::memcpy(stored, &sum, sizeof(sum));
  bytes.push_back(stored[0]);
  bytes.push_back(stored[1]);
  EXPECT_EQ(0, InternetChecksum(bytes.data(), bytes.size()));
}

TEST(InternetChecksumTest, UnalignedStartGivesSameResult) {
  std::vector<uint8_t> storage(1 + 8);
  const uint8_t rfc[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
  std::memcpy(storage.data() + 1, rfc, sizeof(rfc));
  EXPECT_EQ(0x0D22, InternetChecksum(storage.data() + 1, sizeof(rfc)));
}

// 65538 words of 0xFFFF sum to more than 32 bits can hold; the one's-
// complement sum of all-ones words is 0xFFFF, so the checksum is 0.
TEST(InternetChecksumTest, LargeBufferDoesNotWrap) {
  std::vector<uint8_t> ones(2 * 65538, 0xFF);
  EXPECT_EQ(0, InternetChecksum(ones.data(), ones.size()));

  // 1 MiB of the byte 0x01 (524288 words of 0x0101), checked against a sum
  // that folds after every addition and so can never overflow.
  std::vector<uint8_t> pattern(1 << 20, 0x01);
  uint32_t slow = 0;
  for (size_t i = 0; i < pattern.size(); i += 2) {
    slow += 0x0101;
    slow = (slow & 0xFFFF) + (slow >> 16);
  }
  EXPECT_EQ(static_cast<uint16_t>(~slow),
            InternetChecksum(pattern.data(), pattern.size()));
}

}  // namespace
}  // namespace base
