#include "meeting/common/server_address_list.h"

#include "gtest/gtest.h"

namespace common {
namespace {

struct Group {
  int32_t port;
  std::string key;
  std::vector<std::string> hosts;
};

struct ParseCase {
  const char* text;
  int default_port;
  std::vector<Group> groups;
};

TEST(ServerAddressList, Parse) {
  const ParseCase cases[] = {
      {"", 7, {{7, "0", {}}}},
      {" \t ;; \r\n", 7, {{7, "0", {}}}},
      {"  a ; b ;; c  ", 5, {{5, "0", {"a", "b", "c"}}}},
      {"10.0.0.5; host-a; 10.0.0.6",
       0,
       {{0, "0", {"10.0.0.5", "host-a", "10.0.0.6"}}}},
      {"a,b;c", 3, {{3, "0", {"a,b", "c"}}}},
      {"Host-A", 1, {{1, "0", {"Host-A"}}}},
      {"[a, b]:8000:east; [c]:9000",
       1,
       {{8000, "east", {"a", "b"}}, {9000, "0", {"c"}}}},
      {"[10.0.0.5,10.0.0.6]:8000:east;[10.1.0.7]:8000",
       0,
       {{8000, "east", {"10.0.0.5", "10.0.0.6"}}, {8000, "0", {"10.1.0.7"}}}},
      {"x;[a]:80", 9, {{80, "0", {"a"}}}},
      {"[]:80", 9, {}},
      {"[ , ]:80", 9, {}},
      {"[a]:", 9, {{0, "0", {"a"}}}},
      {"[[a]:80", 0, {{80, "0", {"a"}}}},
      {"[a[]:80", 0, {{80, "0", {"a"}}}},
      {"[a[b]:80", 0, {{80, "0", {"a[b"}}}},
      {"[::1]:80", 0, {{80, "0", {"::1"}}}},
      {"[a] :80", 4, {{4, "0", {"[a] :80"}}}},
      {"[a]::k", 0, {{0, "0", {"a"}}}},
      {"[a]:80:k:z", 0, {{80, "k", {"a"}}}},
      {"[a]:8000x", 0, {{8000, "0", {"a"}}}},
      {"[a]:x80", 0, {{0, "0", {"a"}}}},
      {"[a]:-5", 0, {{-5, "0", {"a"}}}},
      {"[a]:+6", 0, {{6, "0", {"a"}}}},
      {"[a]:99999999999", 0, {{2147483647, "0", {"a"}}}},
      {"[a]:-99999999999", 0, {{-2147483647 - 1, "0", {"a"}}}},
      {"[a]: 80 : k ", 0, {{80, "k", {"a"}}}},
      {"[a]:80]:90", 0, {{80, "90", {"a"}}}},
  };
  for (const ParseCase& c : cases) {
    const std::vector<ServerAddressGroup> groups =
        ParseServerAddressList(c.text, c.default_port);
    ASSERT_EQ(groups.size(), c.groups.size()) << c.text;
    for (size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].port, c.groups[i].port) << c.text;
      EXPECT_EQ(groups[i].key, c.groups[i].key) << c.text;
      EXPECT_EQ(groups[i].hosts, c.groups[i].hosts) << c.text;
    }
  }
}

TEST(ServerAddressList, FirstPort) {
  EXPECT_EQ(GetServerAddressListPort("[a]:8000;[b]:9000"), 8000);
  EXPECT_EQ(GetServerAddressListPort("a;b"), 0);
  EXPECT_EQ(GetServerAddressListPort("[]:80"), 0);
}

TEST(ServerAddressList, Format) {
  net::IPAddress a, b, c;
  ASSERT_TRUE(a.AssignFromIPLiteral("192.168.1.20"));
  ASSERT_TRUE(b.AssignFromIPLiteral("10.0.0.3"));
  ASSERT_TRUE(c.AssignFromIPLiteral("fe80::1"));
  EXPECT_EQ(FormatAddressList({a, b}, 0), "[192.168.1.20,10.0.0.3]:0");
  EXPECT_EQ(FormatAddressList({c}, 8000), "[fe80::1]:8000");
  EXPECT_EQ(FormatAddressList({}, 5), "[]:5");
  // Whatever this machine has, the text parses back as one group.
  const std::string local = FormatLocalAddressList(4000);
  const std::vector<ServerAddressGroup> groups =
      ParseServerAddressList(local, 0);
  if (local == "[]:4000") {
    EXPECT_TRUE(groups.empty());
  } else {
    ASSERT_EQ(groups.size(), 1u) << local;
    EXPECT_EQ(groups[0].port, 4000);
  }
}

TEST(ServerAddressList, GroupEquality) {
  ServerAddressGroup g;
  g.port = 80;
  g.hosts = {"1.1.1.1", "2.2.2.2"};
  ServerAddressGroup swapped = g;
  swapped.hosts = {"2.2.2.2", "1.1.1.1"};
  EXPECT_TRUE(ContainsServerAddressGroup({swapped}, g));
  ServerAddressGroup other_key = swapped;
  other_key.key = "east";
  EXPECT_FALSE(ContainsServerAddressGroup({other_key}, g));
  ServerAddressGroup other_port = swapped;
  other_port.port = 81;
  EXPECT_FALSE(ContainsServerAddressGroup({other_port}, g));
  ServerAddressGroup fewer = g;
  fewer.hosts = {"1.1.1.1"};
  EXPECT_FALSE(ContainsServerAddressGroup({fewer}, g));
  // The test is one-sided: [x, x] is found in [x, y], not the reverse.
  ServerAddressGroup repeated = g;
  repeated.hosts = {"1.1.1.1", "1.1.1.1"};
  EXPECT_TRUE(ContainsServerAddressGroup({repeated}, g));
  EXPECT_FALSE(ContainsServerAddressGroup({g}, repeated));
  EXPECT_FALSE(ContainsServerAddressGroup({}, g));
  EXPECT_TRUE(ContainsServerAddressGroup({other_port, swapped}, g));
}

}  // namespace
}  // namespace common
