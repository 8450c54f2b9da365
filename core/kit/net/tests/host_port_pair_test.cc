/*
 * Checks the conversion between "host:port" text and HostPortPair, and how pairs are compared. The
 * central rule is that an IPv6 literal is held without brackets inside the pair and gains them in
 * text, so that its colons cannot be taken for the port separator.
 */
#include "net/host_port_pair.h"

#include <gtest/gtest.h>

#include "net/ip_endpoint.h"

namespace net {
namespace {

TEST(HostPortPairTest, FromString) {
  struct Case {
    const char* text;
    bool valid;
    const char* host;
    uint16_t port;
  };
  const Case cases[] = {
      {"example.com:80", true, "example.com", 80},
      {"10.0.0.1:0", true, "10.0.0.1", 0},
      {"host:65535", true, "host", 65535},
      {"[::1]:443", true, "::1", 443},
      {"[2001:db8::5]:7", true, "2001:db8::5", 7},
      {"host:65536", false, "", 0},
      {"host:", false, "", 0},
      {"host", false, "", 0},
      {"host:8x", false, "", 0},
      {"host:-1", false, "", 0},
      {"host:+1", false, "", 0},
      {"::1:80", false, "", 0},
      {"[::1]", false, "", 0},
      {"[::1]80", false, "", 0},
      {"[1.2.3.4]:80", false, "", 0},
      {"[name]:80", false, "", 0},
      {"[::1:80", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HostPortPair pair = HostPortPair::FromString(c.text);
    // A refused text yields an empty pair, with host "" and port 0, so validity can be read from
    // IsEmpty().
    EXPECT_EQ(c.valid, !pair.IsEmpty());
    EXPECT_EQ(c.host, pair.host());
    EXPECT_EQ(c.port, pair.port());
  }
}

TEST(HostPortPairTest, ToStringBracketsIPv6) {
  EXPECT_EQ("example.com:80", HostPortPair("example.com", 80).ToString());
  EXPECT_EQ("[::1]:443", HostPortPair("::1", 443).ToString());
  EXPECT_EQ("[::1]", HostPortPair("::1", 443).HostForURL());
  EXPECT_EQ("1.2.3.4", HostPortPair("1.2.3.4", 1).HostForURL());
  // The text form parses back.
  EXPECT_EQ(HostPortPair("::1", 443), HostPortPair::FromString("[::1]:443"));
}

TEST(HostPortPairTest, FromEndPointAndComparison) {
  IPAddress v6;
  ASSERT_TRUE(v6.AssignFromIPLiteral("2001:db8::1"));
  const HostPortPair pair = HostPortPair::FromIPEndPoint(IPEndPoint(v6, 9));
  EXPECT_EQ("2001:db8::1", pair.host());
  EXPECT_EQ(9, pair.port());

  HostPortPair a("a", 1), b("b", 1), c("a", 2);
  EXPECT_TRUE(a < b);
  // "b" sorts after "a", yet b comes before c because port 1 is less than port 2.
  EXPECT_TRUE(b < c);  // Port first.
  EXPECT_TRUE(a.Equals(HostPortPair("a", 1)));
  EXPECT_TRUE(HostPortPair().IsEmpty());
  a.set_host("z");
  a.set_port(5);
  EXPECT_EQ("z:5", a.ToString());
}

}  // namespace
}  // namespace net
