/*
 * Checks how the system's interface list becomes a NetworkInterfaceList. The conversion is first
 * fed a hand-built ifaddrs chain, where each entry exercises one filter, with FakeType supplying
 * the connection type. The real list is then compared with an independent walk over getifaddrs,
 * and the type lookup is tried on names that have no usable answer.
 */
#include "net/network_interfaces.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <string.h>

#include <algorithm>
#include <set>

#include "net/ip_endpoint.h"
#include "net/sockaddr_storage.h"

namespace net {
namespace {

// A prefix test: rfind from position 0 can match only at the start. "wlan0" gives Wi-Fi; "eth0"
// and "vmnet8" give Ethernet.
NetworkChangeNotifier::ConnectionType FakeType(const std::string& name) {
  return name.rfind("wlan", 0) == 0
             ? NetworkChangeNotifier::CONNECTION_WIFI
             : NetworkChangeNotifier::CONNECTION_ETHERNET;
}

// A getifaddrs-style list built by hand.
class FakeIfaddrs {
 public:
  // A null address leaves ifa_addr null, a literal gives an IPv4 or IPv6 sockaddr, and other text
  // such as "packet" gives an AF_PACKET one. The array holds 16 entries, so no more than 16 calls
  // may be made.
  void Add(const char* name,
           unsigned flags,
           const char* address,
           const char* netmask) {
    Entry& e = entries_[count_++];
    e.name = name;
    // Points into the entry's own string, which stays put because entries live in a fixed array.
    e.ifa.ifa_name = const_cast<char*>(e.name.c_str());
    e.ifa.ifa_flags = flags;
    IPAddress parsed;
    if (address && parsed.AssignFromIPLiteral(address)) {
      EXPECT_TRUE(
          IPEndPoint(parsed, 0).ToSockAddr(e.addr.addr, &e.addr.addr_len));
      e.ifa.ifa_addr = e.addr.addr;
    } else if (address) {
      e.addr.addr->sa_family = AF_PACKET;
      e.ifa.ifa_addr = e.addr.addr;
    }
    if (netmask && parsed.AssignFromIPLiteral(netmask)) {
      EXPECT_TRUE(
          IPEndPoint(parsed, 0).ToSockAddr(e.mask.addr, &e.mask.addr_len));
      e.ifa.ifa_netmask = e.mask.addr;
    }
  }

  // Links the entries afresh on each call, so call it again after a further Add. An empty list
  // gives null.
  const ifaddrs* head() {
    for (size_t i = 0; i < count_; ++i)
      entries_[i].ifa.ifa_next =
          i + 1 < count_ ? &entries_[i + 1].ifa : nullptr;
    return count_ ? &entries_[0].ifa : nullptr;
  }

 private:
  struct Entry {
    // Zeroing leaves the address and netmask pointers null unless Add sets them.
    Entry() { memset(&ifa, 0, sizeof(ifa)); }
    std::string name;
    ifaddrs ifa;
    SockaddrStorage addr;
    SockaddrStorage mask;
  };
  Entry entries_[16];
  size_t count_ = 0;
};

// Both bits are required: an interface can be up yet not running, as eth1 is below.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

// Of ten entries three survive, in list order: eth0, wlan0 and vmnet8. The last depends only on
// the flag for virtual interfaces.
TEST(NetworkInterfacesTest, ConvertsAndFiltersIfaddrs) {
  FakeIfaddrs fake;
  fake.Add("lo", kUp | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0");
  fake.Add("eth0", kUp, "192.168.1.5", "255.255.255.0");
  fake.Add("eth0", kUp, nullptr, nullptr);            // No address.
  fake.Add("eth0", kUp, "packet", nullptr);           // AF_PACKET entry.
  fake.Add("eth1", IFF_UP, "10.9.9.9", "255.0.0.0");  // Not running.
  fake.Add("eth2", 0, "10.8.8.8", "255.0.0.0");       // Down.
  fake.Add("wlan0", kUp, "2001:db8::5", "ffff:ffff:ffff:ffff::");
  fake.Add("eth3", kUp, "0.0.0.0", nullptr);    // Unspecified.
  fake.Add("eth4", kUp, "127.0.0.2", nullptr);  // Loopback address.
  fake.Add("vmnet8", kUp, "172.16.0.1", "255.255.0.0");

  NetworkInterfaceList all;
  ASSERT_TRUE(internal::IfaddrsToNetworkInterfaceList(
      INCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES, fake.head(), &FakeType, &all));
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ("eth0", all[0].name);
  EXPECT_EQ("eth0", all[0].friendly_name);
  EXPECT_EQ("192.168.1.5", all[0].address.ToString());
  EXPECT_EQ(24u, all[0].prefix_length);
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_ETHERNET, all[0].type);
  EXPECT_EQ("wlan0", all[1].name);
  EXPECT_EQ("2001:db8::5", all[1].address.ToString());
  // Four groups of ffff, 4 × 16 = 64.
  EXPECT_EQ(64u, all[1].prefix_length);
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_WIFI, all[1].type);
  EXPECT_EQ("vmnet8", all[2].name);

  NetworkInterfaceList without_virtual;
  ASSERT_TRUE(internal::IfaddrsToNetworkInterfaceList(
      EXCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES, fake.head(), &FakeType,
      &without_virtual));
  ASSERT_EQ(2u, without_virtual.size());
  EXPECT_EQ("wlan0", without_virtual[1].name);
}

TEST(NetworkInterfacesTest, RealListMatchesGetifaddrs) {
  NetworkInterfaceList list;
  ASSERT_TRUE(GetNetworkList(&list, INCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES));

  // Every usable address getifaddrs reports is listed, and nothing else;
  // the loopback interface, which every machine has, never is.
  ifaddrs* raw = nullptr;
  ASSERT_EQ(0, getifaddrs(&raw));
  std::set<std::string> expected;
  bool saw_loopback_interface = false;
  for (ifaddrs* ifa = raw; ifa; ifa = ifa->ifa_next) {
    if (!ifa->ifa_addr)
      continue;
    if (ifa->ifa_flags & IFF_LOOPBACK) {
      // Noted so that the test can show there was a loopback interface to leave out.
      saw_loopback_interface = true;
      continue;
    }
    // Compared with the whole mask, since a plain nonzero test would accept an interface with just
    // one of the bits.
    if ((ifa->ifa_flags & kUp) != kUp)
      continue;
    const int family = ifa->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6)
      continue;
    IPEndPoint endpoint;
    // ifaddrs carries no address length, so it is derived from the family.
    ASSERT_TRUE(endpoint.FromSockAddr(
        ifa->ifa_addr,
        family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6)));
    if (endpoint.address().IsZero() || endpoint.address().IsLoopback())
      continue;
    expected.insert(std::string(ifa->ifa_name) + " " +
                    endpoint.ToStringWithoutPort());
  }
  freeifaddrs(raw);
  EXPECT_TRUE(saw_loopback_interface);

  std::set<std::string> actual;
  for (const NetworkInterface& nic : list) {
    EXPECT_FALSE(nic.address.IsLoopback());
    EXPECT_TRUE(nic.address.IsValid());
    EXPECT_NE(0u, nic.interface_index);
    EXPECT_EQ(nic.interface_index, if_nametoindex(nic.name.c_str()));
    // At most 32 for IPv4 and 128 for IPv6.
    EXPECT_LE(nic.prefix_length, nic.address.size() * 8);
    actual.insert(nic.name + " " + nic.address.ToString());
  }
  EXPECT_EQ(expected, actual);
}

TEST(NetworkInterfacesTest, InterfaceTypeFromSysfs) {
  // Loopback is not Ethernet-framed; a missing or hostile name is unknown.
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_UNKNOWN,
            GetInterfaceConnectionType("lo"));
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_UNKNOWN,
            GetInterfaceConnectionType("no-such-interface0"));
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_UNKNOWN,
            GetInterfaceConnectionType("../../../etc"));
  EXPECT_EQ(NetworkChangeNotifier::CONNECTION_UNKNOWN,
            GetInterfaceConnectionType(""));
  // A null output list is refused with false.
  EXPECT_FALSE(GetNetworkList(nullptr, 0));
}

}  // namespace
}  // namespace net
