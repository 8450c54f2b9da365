#include "core/jnet/netcard_address.h"

#include <net/if.h>
#include <net/if_arp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

jnet::SystemAdapter Adapter(const std::string& name,
                            const std::string& description,
                            std::vector<uint8_t> mac,
                            int link_type = ARPHRD_ETHER) {
  jnet::SystemAdapter adapter;
  adapter.name = name;
  adapter.description = description;
  adapter.hardware_address = std::move(mac);
  adapter.link_type = link_type;
  adapter.index = 7;
  return adapter;
}

const std::vector<uint8_t> kMac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

TEST(NetcardAddressTest, MacTextFormats) {
  EXPECT_EQ("00-1A-2B-3C-4D-5E", jnet::FormatMacText(kMac));
  EXPECT_EQ("01-02-03-04-05-06-07-AB",
            jnet::FormatMacText({1, 2, 3, 4, 5, 6, 7, 0xAB}));
  EXPECT_EQ(23u, jnet::FormatMacText({1, 2, 3, 4, 5, 6, 7, 8}).size());
  EXPECT_EQ("", jnet::FormatMacText({}));
}

TEST(NetcardAddressTest, CardListSkipsVirtualAndLoopbackAdapters) {
  const struct {
    const char* name;
    std::vector<jnet::SystemAdapter> adapters;
    std::vector<std::string> expected;
  } cases[] = {
      {"VMnet and Bluetooth only",
       {Adapter("vmnet1", "VMnet Host Adapter vmnet1", kMac),
        Adapter("bnep0", "Bluetooth Network Adapter bnep0", kMac)},
       {}},
      {"Wi-Fi Direct virtual adapter skipped, other wireless listed",
       {Adapter("p2p0", "Microsoft Wi-Fi Direct Virtual Adapter", kMac),
        Adapter("wlan0", "Wireless Network Adapter wlan0",
                {0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5})},
       {"A0-B1-C2-D3-E4-F5"}},
      {"loopback and address-less tunnels are no cards",
       {Adapter("lo", "Network Adapter lo", {0, 0, 0, 0, 0, 0},
                ARPHRD_LOOPBACK),
        Adapter("tun0", "Network Adapter tun0", {}, ARPHRD_NONE),
        Adapter("eth0", "Network Adapter eth0", kMac)},
       {"00-1A-2B-3C-4D-5E"}},
      {"down adapters count, in system order",
       {Adapter("eth1", "Network Adapter eth1", {1, 1, 1, 1, 1, 1}),
        Adapter("eth0", "Network Adapter eth0", kMac)},
       {"01-01-01-01-01-01", "00-1A-2B-3C-4D-5E"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> list;
    jnet::AppendMacTexts(c.adapters, &list);
    EXPECT_EQ(c.expected, list) << c.name;
  }
}

TEST(NetcardAddressTest, DescriptionsCarryTheFilterMarks) {
  EXPECT_EQ("Bluetooth Network Adapter bnep0",
            jnet::DescribeAdapter("bnep0", "bluetooth", false));
  EXPECT_EQ("VMnet Host Adapter vmnet8",
            jnet::DescribeAdapter("vmnet8", "", false));
  EXPECT_EQ("Wireless Network Adapter wlp2s0",
            jnet::DescribeAdapter("wlp2s0", "wlan", true));
  EXPECT_EQ("Network Adapter eth0", jnet::DescribeAdapter("eth0", "", false));
}

net::IPAddress V6(uint8_t last) {
  uint8_t bytes[16] = {0x20, 0x01, 0x0d, 0xb8};
  bytes[15] = last;
  return net::IPAddress(bytes);
}

jnet::SystemAdapter WithIPv6Lifetimes(std::vector<uint32_t> lifetimes) {
  jnet::SystemAdapter adapter = Adapter("eth0", "Network Adapter eth0", kMac);
  adapter.unicast.push_back({net::IPAddress(192, 168, 1, 20), 24, 0xFFFFFFFF});
  for (uint32_t lifetime : lifetimes)
    adapter.unicast.push_back(
        {V6(static_cast<uint8_t>(lifetime)), 64, lifetime});
  return adapter;
}

std::vector<int> LastBytesOfIPv6(const NetworkAdapterInfo& info) {
  std::vector<int> bytes;
  for (const NetworkAdapterAddress& address : info.unicast_addresses) {
    if (address.address.IsIPv6())
      bytes.push_back(address.address.bytes()[15]);
  }
  return bytes;
}

TEST(NetcardAddressTest, IPv6LifetimeRule) {
  const struct {
    int policy;
    std::vector<uint32_t> lifetimes;
    std::vector<int> expected;
  } cases[] = {
      {0, {10, 5, 20}, {10, 5, 20}},
      // The shortest-lived address goes last; none is lost.
      {1, {10, 5, 20}, {10, 20, 5}},
      {2, {30, 40}, {40, 30}},
      {1, {7}, {7}},
  };
  for (const auto& c : cases) {
    std::vector<NetworkAdapterInfo> list;
    jnet::AppendAdapterInfos({WithIPv6Lifetimes(c.lifetimes)}, c.policy, &list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(c.expected, LastBytesOfIPv6(list[0])) << "policy " << c.policy;
    ASSERT_FALSE(list[0].unicast_addresses.empty());
    const NetworkAdapterAddress& v4 = list[0].unicast_addresses.front();
    EXPECT_EQ("192.168.1.20", v4.address.ToString());
    EXPECT_EQ(24u, v4.prefix_length);
    EXPECT_EQ(7u, v4.interface_index);
    EXPECT_EQ(0, v4.attributes);
  }
}

TEST(NetcardAddressTest, AdapterRecords) {
  jnet::SystemAdapter wifi =
      Adapter("wlan0", "Wireless Network Adapter wlan0", kMac);
  wifi.wireless = true;
  wifi.oper_status = 1;
  wifi.flags = IFF_UP | IFF_RUNNING;
  wifi.gateways = {net::IPAddress(192, 168, 1, 1), net::IPAddress()};
  const std::vector<jnet::SystemAdapter> adapters = {
      Adapter("lo", "Network Adapter lo", {0, 0, 0, 0, 0, 0}, ARPHRD_LOOPBACK),
      wifi,
      Adapter("ib0", "Network Adapter ib0", std::vector<uint8_t>(20, 0xAA),
              ARPHRD_INFINIBAND),
      Adapter("vmnet8", "VMnet Host Adapter vmnet8", kMac),
  };
  std::vector<NetworkAdapterInfo> all;
  jnet::AppendAdapterInfos(adapters, 0, &all);
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ("wlan0", all[0].adapter_name);
  EXPECT_EQ("00-1A-2B-3C-4D-5E", all[0].mac);
  EXPECT_EQ(2, all[0].connection_type);
  EXPECT_EQ(1, all[0].oper_status);
  EXPECT_EQ(static_cast<uint32_t>(IFF_UP | IFF_RUNNING), all[0].flags);
  ASSERT_EQ(1u, all[0].gateways.size());
  EXPECT_EQ("192.168.1.1", all[0].gateways[0].ToString());
  EXPECT_EQ("", all[1].mac);  // Not a 6-byte address.
  EXPECT_EQ(0, all[1].connection_type);
  EXPECT_EQ(1, all[2].connection_type);

  std::vector<NetworkAdapterInfo> without_vmnet;
  jnet::AppendAdapterInfos(adapters, 1, &without_vmnet);
  ASSERT_EQ(2u, without_vmnet.size());
  EXPECT_EQ("ib0", without_vmnet[1].adapter_name);
}

// The system's own answer agrees with what /sys/class/net shows.
TEST(NetcardAddressTest, ThisMachine) {
  std::set<std::string> sysfs_macs;
  for (const auto& entry : fs::directory_iterator("/sys/class/net")) {
    std::ifstream in(entry.path() / "address");
    std::string address;
    std::getline(in, address);
    std::transform(address.begin(), address.end(), address.begin(),
                   [](char c) { return c == ':' ? '-' : std::toupper(c); });
    sysfs_macs.insert(address);
  }
  std::vector<std::string> list = {"stale"};
  EXPECT_TRUE(GetNetworkCardAddressList(&list));
  for (const std::string& mac : list)
    EXPECT_TRUE(sysfs_macs.count(mac)) << mac;
  EXPECT_EQ(list.empty() ? std::string() : list.front(),
            GetNetworkCardAddresses());

  std::vector<NetworkAdapterInfo> adapters;
  EXPECT_TRUE(GetNetworkAdapterList(&adapters, 0));
  for (const NetworkAdapterInfo& info : adapters) {
    EXPECT_NE("lo", info.adapter_name);
    EXPECT_EQ(if_nametoindex(info.adapter_name.c_str()) != 0, true)
        << info.adapter_name;
    for (const NetworkAdapterAddress& address : info.unicast_addresses) {
      EXPECT_TRUE(address.address.IsValid());
      EXPECT_EQ(if_nametoindex(info.adapter_name.c_str()),
                address.interface_index);
      EXPECT_LE(address.prefix_length, address.address.IsIPv4() ? 32u : 128u);
    }
  }
}

}  // namespace
