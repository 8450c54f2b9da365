// The machine's network interfaces and their addresses, over getifaddrs().
#ifndef NET_NETWORK_INTERFACES_H_
#define NET_NETWORK_INTERFACES_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "net/ip_address.h"
#include "net/network_change_notifier.h"

struct ifaddrs;

namespace net {

// Address attributes (IPv6 privacy and duplicate-address states). getifaddrs
// does not report them, so interfaces listed here carry NONE.
enum IPAddressAttributes {
  IP_ADDRESS_ATTRIBUTE_NONE = 0,
  IP_ADDRESS_ATTRIBUTE_TEMPORARY = 1 << 0,
  IP_ADDRESS_ATTRIBUTE_DEPRECATED = 1 << 1,
  IP_ADDRESS_ATTRIBUTE_ANYCAST = 1 << 2,
  IP_ADDRESS_ATTRIBUTE_TENTATIVE = 1 << 3,
  IP_ADDRESS_ATTRIBUTE_DUPLICATED = 1 << 4,
  IP_ADDRESS_ATTRIBUTE_DETACHED = 1 << 5,
};

// One address of one interface.
struct NetworkInterface {
  NetworkInterface();
  NetworkInterface(const std::string& name,
                   const std::string& friendly_name,
                   uint32_t interface_index,
                   NetworkChangeNotifier::ConnectionType type,
                   const IPAddress& address,
                   uint32_t prefix_length,
                   int ip_address_attributes);
  NetworkInterface(const NetworkInterface& other);
  NetworkInterface& operator=(const NetworkInterface& other);
  ~NetworkInterface();

  std::string name;
  std::string friendly_name;  // The same as `name` on Linux.
  uint32_t interface_index;   // if_nametoindex(); 0 when unknown.
  NetworkChangeNotifier::ConnectionType type;
  IPAddress address;
  uint32_t prefix_length;
  int ip_address_attributes;  // IPAddressAttributes bits.
};

using NetworkInterfaceList = std::vector<NetworkInterface>;

// Policy bits for GetNetworkList.
enum HostAddressSelectionPolicy {
  INCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES = 0x0,
  // Leaves out host-only virtual interfaces (VMware's vmnet*, vnic*).
  EXCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES = 0x1,
};

// Fills `networks` (cleared first) with every IPv4 and IPv6 address of the
// interfaces that are up and running, in the system's order. Loopback
// interfaces and loopback or all-zero addresses are left out: the list is
// what other machines could reach. False when the system call fails.
bool GetNetworkList(NetworkInterfaceList* networks, int policy);

// The connection type of one interface, from /sys/class/net: wireless
// interfaces are CONNECTION_WIFI, Bluetooth network devices
// CONNECTION_BLUETOOTH, other Ethernet-framed devices CONNECTION_ETHERNET,
// anything else CONNECTION_UNKNOWN.
NetworkChangeNotifier::ConnectionType GetInterfaceConnectionType(
    const std::string& ifname);

namespace internal {

using InterfaceTypeFunction =
    NetworkChangeNotifier::ConnectionType (*)(const std::string& ifname);

// The conversion behind GetNetworkList, for a list the caller got (or
// built); `get_type` classifies each interface.
bool IfaddrsToNetworkInterfaceList(int policy,
                                   const struct ifaddrs* interfaces,
                                   InterfaceTypeFunction get_type,
                                   NetworkInterfaceList* networks);

}  // namespace internal

}  // namespace net

#endif  // NET_NETWORK_INTERFACES_H_
