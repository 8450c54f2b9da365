// The datagram headers of the proxy drive: the SOCKS5 UDP request header and
// the relay record, added in front of a payload (chunks shared) and taken
// off received datagrams, with the malformed ones dropped.
#include <string>

#include "base/ref_counted.h"
#include "core/aio/drive/proxy/proxy_datagram.h"
#include "core/aio/drive/proxy/tests/support/proxy_wire_bytes.h"
#include "core/aio/engine_options.h"
#include "core/aio/packet_buffer.h"
#include "gtest/gtest.h"
#include "net/ip_address.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using proxy_test::Bytes;

std::string Contents(PacketBuffer* buffer) {
  std::string out;
  for (const GatherPiece& piece : buffer->GetGatherList())
    out.append(reinterpret_cast<const char*>(piece.buf), piece.len);
  return out;
}

const net::IPEndPoint kDatagramTarget(net::IPAddress(10, 1, 2, 3), 0x1234);

TEST(ProxyDatagramTest, Socks5HeaderInFrontOfPayloadAndChunks) {
  auto payload = base::MakeRefCounted<PacketBuffer>("abc", 3);
  auto chunk = base::MakeRefCounted<PacketBuffer>("XYZ", 3);
  ASSERT_TRUE(
      payload->AppendChunk(base::MakeRefCounted<PacketBufferMemory>(chunk, 1)));
  int error = -1;
  scoped_refptr<PacketBuffer> wrapped = WrapProxyDatagram(
      common::kProxySocks5, kDatagramTarget, payload.get(), &error);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(error, net::OK);
  EXPECT_EQ(Contents(wrapped.get()),
            Bytes({0, 0, 0, 1, 10, 1, 2, 3, 0x12, 0x34}) + "abcYZ");
  EXPECT_EQ(wrapped->total_length(), 15u);
}

TEST(ProxyDatagramTest, Socks5NamesIPv4OnlyAndRelayBothFamilies) {
  auto payload = base::MakeRefCounted<PacketBuffer>("p", 1);
  const net::IPEndPoint v6(net::IPAddress::IPv6Localhost(), 7);
  int error = 0;
  EXPECT_FALSE(
      WrapProxyDatagram(common::kProxySocks5, v6, payload.get(), &error));
  EXPECT_EQ(error, net::ERR_ADDRESS_INVALID);
  // An IPv4-mapped destination is named by its IPv4 address.
  const net::IPEndPoint mapped(
      net::ConvertIPv4ToIPv4MappedIPv6(net::IPAddress(1, 2, 3, 4)), 9);
  scoped_refptr<PacketBuffer> socks =
      WrapProxyDatagram(common::kProxySocks5, mapped, payload.get(), &error);
  ASSERT_TRUE(socks);
  EXPECT_EQ(Contents(socks.get()), Bytes({0, 0, 0, 1, 1, 2, 3, 4, 0, 9}) + "p");

  scoped_refptr<PacketBuffer> relay =
      WrapProxyDatagram(common::kProxyRelay, v6, payload.get(), &error);
  ASSERT_TRUE(relay);
  const std::string got = Contents(relay.get());
  ASSERT_EQ(got.size(), 23u);
  EXPECT_EQ(got.substr(0, 6), Bytes({4, 1, 0, 7, 0, 16}));
  EXPECT_EQ(got.back(), 'p');
  EXPECT_FALSE(WrapProxyDatagram(common::kProxyRelay, net::IPEndPoint(),
                                 payload.get(), &error));
  EXPECT_EQ(error, net::ERR_ADDRESS_INVALID);
}

struct ParseCase {
  const char* name;
  int32_t kind;
  std::string bytes;
  uint32_t header;  // 0: dropped
};

TEST(ProxyDatagramTest, ReceivedHeadersAreCheckedAndStripped) {
  const std::string socks = Bytes({0, 0, 0, 1, 10, 1, 2, 3, 0x12, 0x34});
  const std::string record = Bytes({4, 1, 0x12, 0x34, 0, 4, 10, 1, 2, 3});
  const ParseCase cases[] = {
      {"socks5 with payload", common::kProxySocks5, socks + "x", 10},
      {"socks5 header only", common::kProxySocks5, socks, 0},
      {"socks5 fragment", common::kProxySocks5,
       Bytes({0, 0, 1, 1, 10, 1, 2, 3, 0x12, 0x34}) + "x", 0},
      {"socks5 reserved set", common::kProxySocks5,
       Bytes({0, 1, 0, 1, 10, 1, 2, 3, 0x12, 0x34}) + "x", 0},
      {"socks5 short", common::kProxySocks5, Bytes({0, 0, 0}), 0},
      {"relay with payload", common::kProxyRelay, record + "xy", 10},
      {"relay record only", common::kProxyRelay, record, 10},
      {"relay cut short", common::kProxyRelay, record.substr(0, 8), 0},
      {"relay bad version", common::kProxyRelay,
       Bytes({5, 1, 0x12, 0x34, 0, 4, 10, 1, 2, 3}), 0},
      {"relay bad length", common::kProxyRelay,
       Bytes({4, 1, 0x12, 0x34, 0, 5, 10, 1, 2, 3, 4}), 0},
  };
  for (const ParseCase& k : cases) {
    SCOPED_TRACE(k.name);
    net::IPEndPoint sender;
    const uint32_t header = ParseProxyDatagram(
        k.kind, reinterpret_cast<const uint8_t*>(k.bytes.data()),
        static_cast<uint32_t>(k.bytes.size()), &sender);
    EXPECT_EQ(header, k.header);
    if (header) {
      EXPECT_EQ(sender, kDatagramTarget);
    }
  }
}

}  // namespace
}  // namespace aio
