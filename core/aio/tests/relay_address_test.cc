#include <cstring>

#include "core/aio/relay_address.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

TEST(RelayAddressTest, IPv4RoundTrip) {
  const net::IPEndPoint endpoint(net::IPAddress(10, 0, 0, 1), 8000);
  uint8_t out[kMaxRelayAddressSize] = {};
  ASSERT_EQ(10, EncodeRelayAddress(out, endpoint));
  const uint8_t expected[10] = {4, 1, 0x1F, 0x40, 0, 4, 10, 0, 0, 1};
  EXPECT_EQ(0, std::memcmp(out, expected, 10));
  net::IPEndPoint decoded;
  EXPECT_EQ(10, DecodeRelayAddress(out, 10, &decoded));
  EXPECT_EQ(endpoint, decoded);
  EXPECT_EQ(0, DecodeRelayAddress(out, 6, &decoded));
  EXPECT_EQ(0, DecodeRelayAddress(out, 9, &decoded));
}

TEST(RelayAddressTest, IPv6AndBadRecords) {
  uint8_t v6[16] = {0x20, 0x01, 0x0d, 0xb8};
  v6[15] = 1;
  const net::IPEndPoint endpoint(net::IPAddress(v6), 443);
  uint8_t out[kMaxRelayAddressSize] = {};
  ASSERT_EQ(22, EncodeRelayAddress(out, endpoint));
  EXPECT_EQ(0, out[4]);
  EXPECT_EQ(16, out[5]);
  net::IPEndPoint decoded;
  EXPECT_EQ(22, DecodeRelayAddress(out, 22, &decoded));
  EXPECT_EQ(endpoint, decoded);

  const uint8_t length8[14] = {4, 1, 0, 80, 0, 8};
  EXPECT_EQ(0, DecodeRelayAddress(length8, 14, &decoded));
  const uint8_t version5[10] = {5, 1, 0, 80, 0, 4, 1, 2, 3, 4};
  EXPECT_EQ(0, DecodeRelayAddress(version5, 10, &decoded));
  uint8_t grant[2];
  EXPECT_EQ(2, WriteRelayGrant(grant));
  EXPECT_EQ(0, grant[0]);
  EXPECT_EQ(90, grant[1]);
}

}  // namespace
}  // namespace aio
