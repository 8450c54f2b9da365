// The machine's network adapters: the hardware (MAC) addresses of its
// physical adapters, the first of them as the machine's address, and a
// detailed adapter list with state and IPv4/IPv6 addresses.
//
// Plain function calls without shared state; any thread may call them.
#ifndef CORE_JNET_NETCARD_ADDRESS_H_
#define CORE_JNET_NETCARD_ADDRESS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/jnet/system_adapters.h"
#include "net/ip_address.h"

struct NetworkAdapterAddress {
  // The adapter's interface index (one index serves IPv4 and IPv6 here).
  uint32_t interface_index = 0;
  net::IPAddress address;
  // Length of the on-link prefix.
  uint32_t prefix_length = 0;
  // Always 0.
  int attributes = 0;
};

struct NetworkAdapterInfo {
  std::string adapter_name;
  std::string friendly_name;
  std::string description;
  // "%02X-%02X-%02X-%02X-%02X-%02X" for a 6-byte hardware address, else empty.
  std::string mac;
  // 0 unknown, 1 Ethernet, 2 Wi-Fi.
  int connection_type = 0;
  // 1 up, 2 down, 3 testing, 4 unknown, 5 dormant, 6 not present,
  // 7 lower layer down.
  int oper_status = 0;
  // The interface's flags word.
  uint32_t flags = 0;
  std::vector<NetworkAdapterAddress> unicast_addresses;
  std::vector<net::IPAddress> multicast_addresses;
  std::vector<net::IPAddress> dns_servers;
  std::vector<net::IPAddress> gateways;
};

// The first MAC text of GetNetworkCardAddressList, or "".
std::string GetNetworkCardAddresses();
// Clears `list` and appends the MAC text ("00-1A-2B-3C-4D-5E") of every
// adapter that has a hardware address, in the system's order. Loopback and
// adapters described as "Bluetooth", "Microsoft Wi-Fi" or "VMnet" are left
// out. Always true.
bool GetNetworkCardAddressList(std::vector<std::string>* list);
// Appends one record per adapter except loopback. `policy` 1 also drops
// "VMnet" adapters; any non-zero policy keeps each adapter's IPv6 address
// with the shortest valid lifetime back to the end of its list.
bool GetNetworkAdapterList(std::vector<NetworkAdapterInfo>* list, int policy);

namespace jnet {

// The pure parts of the functions above, over adapters already read.
std::string FormatMacText(const std::vector<uint8_t>& hardware_address);
void AppendMacTexts(const std::vector<SystemAdapter>& adapters,
                    std::vector<std::string>* list);
void AppendAdapterInfos(const std::vector<SystemAdapter>& adapters,
                        int policy,
                        std::vector<NetworkAdapterInfo>* list);

}  // namespace jnet

#endif  // CORE_JNET_NETCARD_ADDRESS_H_
