/*
 * Checks IPEndPoint, an address with a port, in its text forms, its conversion to and from
 * sockaddr structures and its ordering. SockaddrStorage supplies the buffers: ToSockAddr() fills
 * one through `addr` and sets `addr_len`, and FromSockAddr() reads the same pair back. The refusal
 * tests check that a failed conversion leaves its target as it was. The last test covers the
 * copying of SockaddrStorage itself.
 */
#include "net/ip_endpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string.h>

#include "net/sockaddr_storage.h"
#include "net/tests/support/parse_ip.h"

namespace net {
namespace {

constexpr auto ParseEndpoint = &test::ParseIP;

TEST(IPEndPointTest, TextForms) {
  struct Case {
    const char* address;
    uint16_t port;
    const char* text;
    const char* without_port;
  };
  const Case cases[] = {
      {"192.168.1.5", 0, "192.168.1.5:0", "192.168.1.5"},
      {"10.0.0.3", 65535, "10.0.0.3:65535", "10.0.0.3"},
      {"::1", 80, "[::1]:80", "::1"},
      {"2001:db8::7", 8443, "[2001:db8::7]:8443", "2001:db8::7"},
      {"::ffff:1.2.3.4", 1, "[::ffff:102:304]:1", "::ffff:102:304"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IPEndPoint endpoint(ParseEndpoint(c.address), c.port);
    EXPECT_EQ(c.text, endpoint.ToString());
    EXPECT_EQ(c.without_port, endpoint.ToStringWithoutPort());
  }
  // An endpoint without an address prints as "", with no stray ":0".
  EXPECT_EQ("", IPEndPoint().ToString());
}

TEST(IPEndPointTest, Families) {
  EXPECT_EQ(ADDRESS_FAMILY_IPV4,
            IPEndPoint(ParseEndpoint("1.2.3.4"), 1).GetFamily());
  EXPECT_EQ(AF_INET,
            IPEndPoint(ParseEndpoint("1.2.3.4"), 1).GetSockAddrFamily());
  EXPECT_EQ(ADDRESS_FAMILY_IPV6,
            IPEndPoint(ParseEndpoint("::2"), 1).GetFamily());
  EXPECT_EQ(AF_INET6, IPEndPoint(ParseEndpoint("::2"), 1).GetSockAddrFamily());
  EXPECT_EQ(ADDRESS_FAMILY_UNSPECIFIED, IPEndPoint().GetFamily());
  EXPECT_EQ(AF_UNSPEC, IPEndPoint().GetSockAddrFamily());
}

TEST(IPEndPointTest, SockaddrRoundTrips) {
  const char* addresses[] = {"127.0.0.1", "203.0.113.9", "::1", "fe80::1:2",
                             "::ffff:10.1.2.3"};
  for (const char* text : addresses) {
    SCOPED_TRACE(text);
    const IPEndPoint original(ParseEndpoint(text), 4321);
    SockaddrStorage storage;
    // The length works in both directions: it goes in as the buffer's capacity, 128, and comes
    // back as the size written, 16 for IPv4 or 28 for IPv6.
    ASSERT_TRUE(original.ToSockAddr(storage.addr, &storage.addr_len));
    EXPECT_EQ(original.address().IsIPv4() ? sizeof(sockaddr_in)
                                          : sizeof(sockaddr_in6),
              storage.addr_len);
    EXPECT_EQ(original.GetSockAddrFamily(), storage.addr->sa_family);
    IPEndPoint copy;
    ASSERT_TRUE(copy.FromSockAddr(storage.addr, storage.addr_len));
    EXPECT_EQ(original, copy);
  }
}

TEST(IPEndPointTest, ToSockAddrWritesNetworkOrder) {
  // The two bytes of 0x1234 differ, so a port stored without htons() would show up on a
  // little-endian machine.
  const IPEndPoint endpoint(ParseEndpoint("192.0.2.1"), 0x1234);
  sockaddr_in sin;
  socklen_t len = sizeof(sin);
  ASSERT_TRUE(endpoint.ToSockAddr(reinterpret_cast<sockaddr*>(&sin), &len));
  EXPECT_EQ(htons(0x1234), sin.sin_port);
  EXPECT_EQ(inet_addr("192.0.2.1"), sin.sin_addr.s_addr);

  const IPEndPoint v6(ParseEndpoint("2001:db8::1"), 443);
  // The structure is deliberately not cleared, so the zero scope id expected below has to be
  // written by ToSockAddr().
  sockaddr_in6 sin6;
  len = sizeof(sin6);
  ASSERT_TRUE(v6.ToSockAddr(reinterpret_cast<sockaddr*>(&sin6), &len));
  in6_addr expected;
  ASSERT_EQ(1, inet_pton(AF_INET6, "2001:db8::1", &expected));
  EXPECT_EQ(0, memcmp(&expected, &sin6.sin6_addr, sizeof(expected)));
  EXPECT_EQ(htons(443), sin6.sin6_port);
  EXPECT_EQ(0u, sin6.sin6_scope_id);
}

TEST(IPEndPointTest, ToSockAddrRefusesShortBuffersAndEmptyEndpoints) {
  SockaddrStorage storage;
  // The filler makes a stray write visible: storing a family would replace the first byte, 0xab.
  memset(&storage.addr_storage, 0xab, sizeof(storage.addr_storage));
  // One byte short of sockaddr_in, the closest size that must still be refused. The length is left
  // unchanged too, since it is set only on success.
  socklen_t len = sizeof(sockaddr_in) - 1;
  EXPECT_FALSE(
      IPEndPoint(ParseEndpoint("1.2.3.4"), 5).ToSockAddr(storage.addr, &len));
  EXPECT_EQ(sizeof(sockaddr_in) - 1, len);
  len = sizeof(sockaddr_in6) - 1;
  EXPECT_FALSE(
      IPEndPoint(ParseEndpoint("::1"), 5).ToSockAddr(storage.addr, &len));
  // Nothing was written.
  EXPECT_EQ(0xab, reinterpret_cast<uint8_t*>(&storage.addr_storage)[0]);
  len = sizeof(storage.addr_storage);
  // Here the buffer is big enough, so the refusal comes from the endpoint having no address.
  EXPECT_FALSE(IPEndPoint().ToSockAddr(storage.addr, &len));
  // A null length pointer gives no capacity to check against, so it must be refused and not
  // dereferenced.
  EXPECT_FALSE(
      IPEndPoint(ParseEndpoint("::1"), 5).ToSockAddr(storage.addr, nullptr));
}

TEST(IPEndPointTest, FromSockAddrRefusesShortLengthsAndOtherFamilies) {
  // A recognisable starting value, so that a refused call that had already stored an address or
  // port would be noticed.
  const IPEndPoint before(ParseEndpoint("9.9.9.9"), 9);
  for (const char* text : {"1.2.3.4", "::5"}) {
    SCOPED_TRACE(text);
    SockaddrStorage storage;
    ASSERT_TRUE(IPEndPoint(ParseEndpoint(text), 7)
                    .ToSockAddr(storage.addr, &storage.addr_len));
    // Lengths 0 and 1 do not even cover the two-byte family field, 2 covers just that field, and
    // the last is one byte short of the full structure: 15 for IPv4, 27 for IPv6.
    for (socklen_t len : {socklen_t{0}, socklen_t{1}, socklen_t{2},
                          static_cast<socklen_t>(storage.addr_len - 1)}) {
      IPEndPoint endpoint = before;
      EXPECT_FALSE(endpoint.FromSockAddr(storage.addr, len)) << len;
      EXPECT_EQ(before, endpoint);
    }
  }
  SockaddrStorage unix_storage;
  // The length is the full 128 bytes, so only the family can cause the refusal.
  unix_storage.addr->sa_family = AF_UNIX;
  IPEndPoint endpoint = before;
  EXPECT_FALSE(endpoint.FromSockAddr(unix_storage.addr, unix_storage.addr_len));
  EXPECT_FALSE(endpoint.FromSockAddr(nullptr, 128));
  EXPECT_EQ(before, endpoint);
}

TEST(IPEndPointTest, Ordering) {
  const IPEndPoint a(ParseEndpoint("10.0.0.1"), 80),
      b(ParseEndpoint("10.0.0.1"), 81), c(ParseEndpoint("10.0.0.2"), 1),
      d(ParseEndpoint("::1"), 1);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b < c);
  EXPECT_TRUE(c < d);
  EXPECT_FALSE(d < a);
  EXPECT_NE(a, b);
}

TEST(SockaddrStorageTest, CopiesPointAtTheirOwnStorage) {
  SockaddrStorage first;
  EXPECT_EQ(sizeof(sockaddr_storage), first.addr_len);
  EXPECT_EQ(128u, first.addr_len);
  ASSERT_TRUE(IPEndPoint(ParseEndpoint("::7"), 77)
                  .ToSockAddr(first.addr, &first.addr_len));
  SockaddrStorage second(first);
  // Had the pointer been copied, `second.addr` would still refer to `first`, and later writes
  // through it would change the wrong object.
  EXPECT_EQ(reinterpret_cast<sockaddr*>(&second.addr_storage), second.addr);
  EXPECT_EQ(first.addr_len, second.addr_len);
  SockaddrStorage third;
  // `third` is already constructed here, so this runs the assignment operator and not the copy
  // constructor tested above.
  third = first;
  EXPECT_EQ(reinterpret_cast<sockaddr*>(&third.addr_storage), third.addr);
  IPEndPoint endpoint;
  ASSERT_TRUE(endpoint.FromSockAddr(third.addr, third.addr_len));
  EXPECT_EQ("[::7]:77", endpoint.ToString());
}

}  // namespace
}  // namespace net
