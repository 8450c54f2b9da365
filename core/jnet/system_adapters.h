// What the system tells about its network interfaces, read from getifaddrs,
// /sys/class/net, the kernel's address table (netlink) and /proc/net.
#ifndef CORE_JNET_SYSTEM_ADAPTERS_H_
#define CORE_JNET_SYSTEM_ADAPTERS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "net/ip_address.h"

namespace jnet {

struct SystemAdapter {
  struct Unicast {
    net::IPAddress address;
    uint32_t prefix_length = 0;
    // Seconds; 0xFFFFFFFF means forever.
    uint32_t valid_lifetime = 0;
  };

  // The interface name ("eth0").
  std::string name;
  // A text naming the kind of adapter, standing in for the adapter
  // descriptions other systems keep: "Bluetooth Network Adapter",
  // "VMnet Host Adapter", "Wireless Network Adapter" or "Network Adapter",
  // then a blank and the interface name.
  std::string description;
  uint32_t index = 0;
  // ARPHRD_* link type.
  int link_type = 0;
  bool wireless = false;
  std::vector<uint8_t> hardware_address;
  // RFC 2863 operational status: 1 up, 2 down, 3 testing, 4 unknown,
  // 5 dormant, 6 not present, 7 lower layer down.
  int oper_status = 4;
  // IFF_* flags.
  uint32_t flags = 0;
  std::vector<Unicast> unicast;
  std::vector<net::IPAddress> multicast;
  std::vector<net::IPAddress> dns_servers;
  std::vector<net::IPAddress> gateways;
};

// Every interface in the kernel's order.
std::vector<SystemAdapter> ReadSystemAdapters();

// The adapter description for an interface of that name and kernel device
// type (the DEVTYPE of its uevent file, may be empty).
std::string DescribeAdapter(const std::string& name,
                            const std::string& device_type,
                            bool wireless);

}  // namespace jnet

#endif  // CORE_JNET_SYSTEM_ADAPTERS_H_
