/*
 * Checks how the addresses that cameras announce are taken apart, chosen and written back.
 * ParseServiceAddress splits one address or refuses it, PickServiceAddress chooses from a list
 * separated by white space, and HostPort joins host and port again. The address is plain text from
 * the network, so most cases are malformed input.
 */
#include "plugins/onvif/service_address.h"

#include <string>

#include "gtest/gtest.h"

namespace onvif {
namespace {

TEST(ServiceAddressTest, CameraAddressesParseOrAreRefused) {
  struct Case {
    std::string text;
    bool ok;
    bool https;
    const char* host;
    int port;
    const char* path;
  } kCases[] = {
      {"http://10.0.0.5/onvif/device_service", true, false, "10.0.0.5", 80,
       "/onvif/device_service"},
      {"HTTP://cam.local:8080", true, false, "cam.local", 8080, "/"},
      {"https://10.0.0.5/x", true, true, "10.0.0.5", 443, "/x"},
      {"http://[fe80::1]:81/a?b#c", true, false, "fe80::1", 81, "/a?b"},
      {"http://h:65535/", true, false, "h", 65535, "/"},
      {"http://h?x", true, false, "h", 80, "/?x"},
      {"http://h:0/", false, false, "", 0, ""},
      {"http://h:65536/", false, false, "", 0, ""},
      {"http://h:/", false, false, "", 0, ""},
      {"http://h:8o/", false, false, "", 0, ""},
      {"http://h:-1/", false, false, "", 0, ""},
      {"http://user:pw@h/", false, false, "", 0, ""},
      {"rtsp://h/", false, false, "", 0, ""},
      {"http:///path", false, false, "", 0, ""},
      {"http://h/with space", false, false, "", 0, ""},
      {"http://h/\x01", false, false, "", 0, ""},
      {"http://[fe80::1/", false, false, "", 0, ""},
      {"http://[10.0.0.1]/", false, false, "", 0, ""},
      {"http://fe80::1/", false, false, "", 0, ""},
      {"http://h$/", false, false, "", 0, ""},
      {"http://" + std::string(255, 'a') + "/", true, false, "", 80, "/"},
      {"http://" + std::string(256, 'a') + "/", false, false, "", 0, ""},
      {"10.0.0.5", false, false, "", 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    ServiceAddress address;
    ASSERT_EQ(ParseServiceAddress(c.text, &address), c.ok);
    if (!c.ok)
      continue;
    EXPECT_EQ(address.https, c.https);
    // An empty host in an accepted case means that it is not compared; that is the one with 255
    // letters.
    if (*c.host) {
      EXPECT_EQ(address.host, c.host);
    }
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.path, c.path);
  }
}

TEST(ServiceAddressTest, AnHttpAddressIsPreferredToAnHttpsOne) {
  // The first http address wins even behind an https one. With https only, the first of them is
  // taken. Entries that do not parse, such as the ftp one, are skipped, and nothing usable gives
  // false.
  struct Case {
    const char* xaddrs;
    bool ok;
    const char* host;
    bool https;
  } kCases[] = {
      {"https://a/x http://b/x", true, "b", false},
      {"  https://a/x\thttps://b/x ", true, "a", true},
      {"ftp://a/ http://[::1]:80/d", true, "::1", false},
      {"junk more-junk", false, "", false},
      {"", false, "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xaddrs);
    ServiceAddress address;
    ASSERT_EQ(PickServiceAddress(c.xaddrs, &address), c.ok);
    if (c.ok) {
      EXPECT_EQ(address.host, c.host);
      EXPECT_EQ(address.https, c.https);
    }
  }
}

TEST(ServiceAddressTest, HostHeaderBracketsIPv6) {
  // The host is held without brackets, so HostPort has to add them when it is IPv6; otherwise the
  // port could not be told from the address. The port is written even when it is 80.
  ServiceAddress address;
  address.host = "fe80::1";
  address.port = 80;
  EXPECT_EQ(address.HostPort(), "[fe80::1]:80");
  address.host = "10.0.0.5";
  EXPECT_EQ(address.HostPort(), "10.0.0.5:80");
  EXPECT_TRUE(IsValidHostAndPort("10.0.0.5", 1));
  EXPECT_FALSE(IsValidHostAndPort("10.0.0.5", 0));
  EXPECT_FALSE(IsValidHostAndPort("", 80));
  EXPECT_FALSE(IsValidHostAndPort("a b", 80));
}

}  // namespace
}  // namespace onvif
