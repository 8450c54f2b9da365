/*
 * Checks how an AddressList is built and edited: from a getaddrinfo chain, from single addresses
 * or a vector of them, and by copying with another port. One chain is assembled by hand on the
 * stack so that entries a resolver would hardly return can be linked in; another comes from the
 * real getaddrinfo(). Results are compared mostly as text, so address, port and order are checked
 * together.
 */
#include "net/address_list.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <string.h>

#include "net/sockaddr_storage.h"
#include "net/tests/support/parse_ip.h"

namespace net {
namespace {

constexpr auto Parse = &test::ParseIP;

TEST(AddressListTest, CreateFromAddrinfoKeepsOrderPortsAndCanonicalName) {
  // A hand-built getaddrinfo answer: IPv4, an entry of another family, IPv6,
  // and an entry whose length is too short to be trusted.
  SockaddrStorage s1, s2, s3, s4;
  ASSERT_TRUE(
      IPEndPoint(Parse("192.0.2.1"), 80).ToSockAddr(s1.addr, &s1.addr_len));
  // Only the family is set, and `addr_len` keeps its full 128 bytes, so this entry can be dropped
  // only for its family.
  s2.addr->sa_family = AF_UNIX;
  ASSERT_TRUE(
      IPEndPoint(Parse("2001:db8::2"), 81).ToSockAddr(s3.addr, &s3.addr_len));
  ASSERT_TRUE(
      IPEndPoint(Parse("192.0.2.9"), 82).ToSockAddr(s4.addr, &s4.addr_len));

  addrinfo ai[4];
  memset(ai, 0, sizeof(ai));
  char canon[] = "canonical.example";
  ai[0].ai_canonname = canon;
  const SockaddrStorage* storages[] = {&s1, &s2, &s3, &s4};
  for (int i = 0; i < 4; ++i) {
    ai[i].ai_addr = storages[i]->addr;
    ai[i].ai_addrlen = storages[i]->addr_len;
    ai[i].ai_next = i < 3 ? &ai[i + 1] : nullptr;
  }
  ai[3].ai_addrlen = 4;

  const AddressList list = AddressList::CreateFromAddrinfo(&ai[0]);
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ("192.0.2.1:80", list[0].ToString());
  EXPECT_EQ("[2001:db8::2]:81", list[1].ToString());
  EXPECT_EQ("canonical.example", list.canonical_name());
  EXPECT_TRUE(AddressList::CreateFromAddrinfo(nullptr).empty());
}

TEST(AddressListTest, RealLookupOfLiteral) {
  addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_UNSPEC;
  // Without a socket type getaddrinfo() returns one entry per type for the same address, and the
  // size check of 1 below would fail.
  hints.ai_socktype = SOCK_STREAM;
  // Both flags keep the lookup to pure text conversion, so the test needs neither a DNS server nor
  // a services file.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* result = nullptr;
  ASSERT_EQ(0, getaddrinfo("127.0.0.1", "8080", &hints, &result));
  const AddressList list = AddressList::CreateFromAddrinfo(result);
  // The chain is released before the list is read, so the list has to hold its own copies of the
  // addresses.
  freeaddrinfo(result);
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ("127.0.0.1:8080", list.front().ToString());
}

TEST(AddressListTest, FactoriesAndPorts) {
  const AddressList single =
      AddressList::CreateFromIPAddress(Parse("10.0.0.1"), 443);
  ASSERT_EQ(1u, single.size());
  EXPECT_EQ("10.0.0.1:443", single.front().ToString());

  AddressList list = AddressList::CreateFromIPAddressList(
      {Parse("10.0.0.1"), Parse("::1")}, "name");
  EXPECT_EQ("name", list.canonical_name());
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(0, list[1].port());

  const AddressList with_port = AddressList::CopyWithPort(list, 99);
  EXPECT_EQ("10.0.0.1:99", with_port[0].ToString());
  EXPECT_EQ("[::1]:99", with_port[1].ToString());
  EXPECT_EQ("name", with_port.canonical_name());

  list.set_canonical_name("");
  list.SetDefaultCanonicalName();
  // The default name is the first endpoint's address without its port.
  EXPECT_EQ("10.0.0.1", list.canonical_name());

  list.push_back(IPEndPoint(Parse("10.0.0.2"), 1));
  EXPECT_EQ(3u, list.size());
  EXPECT_EQ("10.0.0.2:1", list.back().ToString());
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace net
