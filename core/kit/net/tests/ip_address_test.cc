/*
 * Checks IPAddress and the free functions around it: parsing and printing, classification,
 * IPv4-mapped conversion, ordering, CIDR matching and URL host names. Most tests run a table of
 * texts through the parser and compare the outcome, with SCOPED_TRACE naming the row that failed.
 * An address holds 4 or 16 bytes, or none when it is invalid, and many checks pin down how that
 * empty state behaves.
 */
#include "net/ip_address.h"

#include <gtest/gtest.h>

#include <string>

namespace net {
namespace {

struct LiteralCase {
  const char* text;
  bool valid;
  size_t size;
  const char* formatted;  // ToString() of the parsed address.
};

constexpr LiteralCase kLiteralCases[] = {
    {"192.168.1.5", true, 4, "192.168.1.5"},
    {"0.0.0.0", true, 4, "0.0.0.0"},
    {"255.255.255.255", true, 4, "255.255.255.255"},
    {"127.0.0.1", true, 4, "127.0.0.1"},
    {"::1", true, 16, "::1"},
    {"::", true, 16, "::"},
    {"2001:db8::1", true, 16, "2001:db8::1"},
    {"2001:DB8:0:0:0:0:0:1", true, 16, "2001:db8::1"},
    {"2001:0db8:0000:0000:0001:0000:0000:0001", true, 16, "2001:db8::1:0:0:1"},
    {"fe80::fc:ff:fe00:1", true, 16, "fe80::fc:ff:fe00:1"},
    {"1:0:0:2:0:0:0:3", true, 16, "1:0:0:2::3"},
    {"1:0:2:3:4:5:6:7", true, 16, "1:0:2:3:4:5:6:7"},  // One zero: no "::".
    {"1::", true, 16, "1::"},
    {"::ffff:192.0.2.1", true, 16, "::ffff:c000:201"},
    {"::ffff:c000:201", true, 16, "::ffff:c000:201"},
    // Invalid text.
    {"", false, 0, ""},
    {"1.2.3", false, 0, ""},
    {"1.2.3.4.5", false, 0, ""},
    {"256.1.1.1", false, 0, ""},
    {"01.2.3.4", false, 0, ""},
    {"1.2.3.4 ", false, 0, ""},
    {" 1.2.3.4", false, 0, ""},
    {"1.2.3.-4", false, 0, ""},
    {"a.b.c.d", false, 0, ""},
    {"example.com", false, 0, ""},
    {"[::1]", false, 0, ""},
    {"::1%eth0", false, 0, ""},
    {"1::2::3", false, 0, ""},
    {"12345::1", false, 0, ""},
    {"1:2:3:4:5:6:7:8:9", false, 0, ""},
    {":::", false, 0, ""},
    {"::g", false, 0, ""},
};

TEST(IPAddressTest, ParsesAndFormatsLiterals) {
  for (const LiteralCase& c : kLiteralCases) {
    SCOPED_TRACE(c.text);
    // Starting from a valid address shows that a failed parse clears the old value: size() must
    // then be 0, not 4.
    IPAddress address(1, 2, 3, 4);
    EXPECT_EQ(c.valid, address.AssignFromIPLiteral(c.text));
    EXPECT_EQ(c.size, address.size());
    EXPECT_EQ(c.valid, address.IsValid());
    EXPECT_EQ(c.formatted, address.ToString());
    if (c.valid) {
      // The printed form parses back to the same bytes.
      IPAddress again;
      ASSERT_TRUE(again.AssignFromIPLiteral(address.ToString()));
      EXPECT_EQ(address, again);
    }
  }
}

TEST(IPAddressTest, EmbeddedNulDoesNotCutTheText) {
  // The explicit length of 12 counts 7 characters of address, the NUL and "junk". Without it the
  // string would end at the NUL and hold a valid literal.
  const std::string text("1.2.3.4\0junk", 12);
  IPAddress address;
  EXPECT_FALSE(address.AssignFromIPLiteral(text));
  // An address that was empty beforehand stays empty after the refusal.
  EXPECT_TRUE(address.empty());
}

TEST(IPAddressTest, OverlongTextIsRefused) {
  IPAddress address;
  // Ten thousand digits are far longer than any address literal, so the parser must cope with
  // input that would not fit a small fixed buffer.
  EXPECT_FALSE(address.AssignFromIPLiteral(std::string(10000, '1')));
}

TEST(IPAddressTest, Predicates) {
  struct Case {
    const char* text;
    bool zero, loopback, link_local, mapped;
  };
  const Case cases[] = {
      {"0.0.0.0", true, false, false, false},
      {"::", true, false, false, false},
      {"127.0.0.1", false, true, false, false},
      {"127.255.0.9", false, true, false, false},
      {"::1", false, true, false, false},
      {"::ffff:127.0.0.1", false, true, false, true},
      {"169.254.3.4", false, false, true, false},
      {"fe80::1", false, false, true, false},
      {"febf::1", false, false, true, false},
      {"fec0::1", false, false, false, false},
      {"::ffff:169.254.1.1", false, false, true, true},
      {"192.0.2.1", false, false, false, false},
      {"2001:db8::1", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IPAddress address;
    ASSERT_TRUE(address.AssignFromIPLiteral(c.text));
    EXPECT_EQ(c.zero, address.IsZero());
    EXPECT_EQ(c.loopback, address.IsLoopback());
    EXPECT_EQ(c.link_local, address.IsLinkLocal());
    EXPECT_EQ(c.mapped, address.IsIPv4MappedIPv6());
  }
  // An empty address is not the all-zero address: it has no bytes, is invalid and prints as "".
  EXPECT_FALSE(IPAddress().IsZero());
  EXPECT_FALSE(IPAddress().IsValid());
  EXPECT_EQ("", IPAddress().ToString());
}

TEST(IPAddressTest, ConstructorsAndConstants) {
  EXPECT_EQ("127.0.0.1", IPAddress::IPv4Localhost().ToString());
  EXPECT_EQ("::1", IPAddress::IPv6Localhost().ToString());
  EXPECT_EQ("0.0.0.0", IPAddress::IPv4AllZeros().ToString());
  EXPECT_EQ("::", IPAddress::IPv6AllZeros().ToString());
  // 17 is neither 4 nor 16, so the result is not a valid address.
  EXPECT_FALSE(IPAddress::AllZeros(17).IsValid());
  const uint8_t bytes[] = {10, 0, 0, 3};
  EXPECT_EQ("10.0.0.3", IPAddress(bytes).ToString());
  // Wrong sizes give an invalid address, never a partial one.
  const uint8_t five[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(IPAddress(five).IsValid());
  const uint8_t seventeen[17] = {};
  EXPECT_TRUE(IPAddress(seventeen).empty());
  EXPECT_EQ((std::vector<uint8_t>{10, 0, 0, 3}),
            IPAddress(10, 0, 0, 3).CopyBytesToVector());
}

TEST(IPAddressTest, MappedConversions) {
  IPAddress v4(192, 0, 2, 33);
  IPAddress mapped = ConvertIPv4ToIPv4MappedIPv6(v4);
  EXPECT_TRUE(mapped.IsIPv4MappedIPv6());
  EXPECT_EQ("::ffff:c000:221", mapped.ToString());
  EXPECT_EQ(v4, ConvertIPv4MappedIPv6ToIPv4(mapped));
  // Each conversion accepts one kind of input only. ::1 lacks the ::ffff:0:0/96 prefix, and an
  // address that is already mapped is not IPv4, so both calls return an invalid address.
  EXPECT_FALSE(
      ConvertIPv4MappedIPv6ToIPv4(IPAddress::IPv6Localhost()).IsValid());
  EXPECT_FALSE(ConvertIPv4ToIPv4MappedIPv6(mapped).IsValid());
}

TEST(IPAddressTest, OrderingPutsIPv4First) {
  IPAddress a(10, 0, 0, 1), b(10, 0, 0, 2);
  IPAddress v6 = IPAddress::IPv6AllZeros();
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  // Even the lowest IPv6 address sorts after an IPv4 one, so the family decides before the byte
  // values do.
  EXPECT_TRUE(b < v6);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == IPAddress(10, 0, 0, 1));
}

TEST(IPAddressTest, StringWithPortAndPacked) {
  EXPECT_EQ("192.168.1.5:0",
            IPAddressToStringWithPort(IPAddress(192, 168, 1, 5), 0));
  EXPECT_EQ("[::1]:443",
            IPAddressToStringWithPort(IPAddress::IPv6Localhost(), 443));
  EXPECT_EQ("", IPAddressToStringWithPort(IPAddress(), 80));
  // The length 4 is passed because the packed bytes contain zeros, at which a plain C string would
  // be cut to one byte.
  EXPECT_EQ(std::string("\x7f\x00\x00\x01", 4),
            IPAddressToPackedString(IPAddress::IPv4Localhost()));
}

TEST(IPAddressTest, CidrBlocksAndPrefixes) {
  struct Case {
    const char* text;
    bool valid;
    size_t prefix;
  };
  // The prefix may run from 0 up to the address width, so /32 and /128 pass while /33 and /129
  // fail. A prefix that is absent, empty, negative or followed by a second slash is refused, as is
  // a block with no address.
  const Case cases[] = {
      {"192.168.0.0/16", true, 16}, {"10.0.0.0/0", true, 0},
      {"10.0.0.1/32", true, 32},    {"10.0.0.0/33", false, 0},
      {"2001:db8::/32", true, 32},  {"::/128", true, 128},
      {"::/129", false, 0},         {"10.0.0.0", false, 0},
      {"10.0.0.0/", false, 0},      {"10.0.0.0/-1", false, 0},
      {"10.0.0.0/1/2", false, 0},   {"/8", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IPAddress address;
    size_t prefix = 999;
    EXPECT_EQ(c.valid, ParseCIDRBlock(c.text, &address, &prefix));
    // The prefix is checked for valid rows only, so nothing is required of the output value after
    // a refusal.
    if (c.valid) {
      EXPECT_EQ(c.prefix, prefix);
    }
  }

  IPAddress net, addr;
  size_t bits = 0;
  ASSERT_TRUE(ParseCIDRBlock("192.168.0.0/16", &net, &bits));
  ASSERT_TRUE(addr.AssignFromIPLiteral("192.168.77.1"));
  EXPECT_TRUE(IPAddressMatchesPrefix(addr, net, bits));
  ASSERT_TRUE(addr.AssignFromIPLiteral("192.169.0.1"));
  EXPECT_FALSE(IPAddressMatchesPrefix(addr, net, bits));
  // Mixed families compare through the mapped form.
  ASSERT_TRUE(addr.AssignFromIPLiteral("::ffff:192.168.9.9"));
  EXPECT_TRUE(IPAddressMatchesPrefix(addr, net, bits));
  EXPECT_FALSE(IPAddressMatchesPrefix(IPAddress(), net, bits));

  EXPECT_EQ(24u, MaskPrefixLength(IPAddress(255, 255, 255, 0)));
  EXPECT_EQ(0u, MaskPrefixLength(IPAddress(0, 0, 0, 0)));
  EXPECT_EQ(32u, MaskPrefixLength(IPAddress(255, 255, 255, 255)));
  // The first byte agrees in all 8 bits. Then 64 is 01000000 and 0 is 00000000, which share one
  // more bit before they differ, giving 9.
  EXPECT_EQ(
      9u, CommonPrefixLength(IPAddress(10, 64, 0, 0), IPAddress(10, 0, 0, 0)));
}

TEST(IPAddressTest, UrlHostnames) {
  IPAddress address;
  EXPECT_TRUE(ParseURLHostnameToAddress("[2001:db8::1]", &address));
  EXPECT_EQ("2001:db8::1", address.ToString());
  EXPECT_TRUE(ParseURLHostnameToAddress("10.1.2.3", &address));
  EXPECT_EQ("10.1.2.3", address.ToString());
  // In a URL host the brackets mark IPv6 and nothing else: a bare IPv6 literal, a bracketed IPv4
  // one and empty brackets are refused, and a name is not looked up.
  EXPECT_FALSE(ParseURLHostnameToAddress("2001:db8::1", &address));
  EXPECT_FALSE(ParseURLHostnameToAddress("[10.1.2.3]", &address));
  EXPECT_FALSE(ParseURLHostnameToAddress("[]", &address));
  EXPECT_FALSE(ParseURLHostnameToAddress("host.example", &address));
}

TEST(IPAddressTest, StartsWith) {
  const uint8_t prefix[] = {192, 168};
  EXPECT_TRUE(IPAddressStartsWith(IPAddress(192, 168, 3, 4), prefix));
  EXPECT_FALSE(IPAddressStartsWith(IPAddress(192, 169, 3, 4), prefix));
  // An empty address has fewer bytes than the prefix, so it cannot match.
  EXPECT_FALSE(IPAddressStartsWith(IPAddress(), prefix));
}

}  // namespace
}  // namespace net
