#include "core/jnet/system_adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace jnet {
namespace {

// Reads the first line of a small sysfs or proc file.
std::string ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string DeviceType(const std::string& name) {
  std::ifstream in("/sys/class/net/" + name + "/uevent");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("DEVTYPE=", 0) == 0)
      return line.substr(8);
  }
  return std::string();
}

bool IsWireless(const std::string& name, const std::string& device_type) {
  if (device_type == "wlan")
    return true;
  return access(("/sys/class/net/" + name + "/wireless").c_str(), F_OK) == 0;
}

int OperStatus(const std::string& name) {
  static const std::map<std::string, int> kStates = {
      {"up", 1},      {"down", 2},       {"testing", 3},       {"unknown", 4},
      {"dormant", 5}, {"notpresent", 6}, {"lowerlayerdown", 7}};
  auto it = kStates.find(ReadLine("/sys/class/net/" + name + "/operstate"));
  return it == kStates.end() ? 4 : it->second;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Bytes of a hex text ("fe800000000000000000000000000001"); empty when the
// text is not hex.
std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0)
      return {};
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

// IPv4 addresses in /proc/net are the kernel's 32-bit value (network byte
// order in memory) printed as a host-order number: on this little-endian
// machine the printed bytes come reversed.
net::IPAddress ProcIPv4(const std::string& hex) {
  const std::vector<uint8_t> printed = HexBytes(hex);
  if (printed.size() != 4)
    return net::IPAddress();
  uint32_t value = 0;
  for (uint8_t byte : printed)
    value = (value << 8) | byte;
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  return net::IPAddress(bytes);
}

void AddUnique(std::vector<net::IPAddress>* list,
               const net::IPAddress& address) {
  for (const net::IPAddress& known : *list) {
    if (known == address)
      return;
  }
  list->push_back(address);
}

void ReadMulticast(std::map<std::string, SystemAdapter*>& by_name) {
  {
    std::ifstream in("/proc/net/igmp");
    std::string line, device;
    std::getline(in, line);  // Header.
    while (std::getline(in, line)) {
      if (line.empty())
        continue;
      std::istringstream fields(line);
      if (line[0] != '\t' && line[0] != ' ') {
        std::string index;
        fields >> index >> device;
        continue;
      }
      std::string group;
      fields >> group;
      auto it = by_name.find(device);
      if (it == by_name.end() || group.size() != 8)
        continue;
      const net::IPAddress address = ProcIPv4(group);
      if (address.IsValid())
        it->second->multicast.push_back(address);
    }
  }
  {
    std::ifstream in("/proc/net/igmp6");
    std::string index, device, group;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      if (!(fields >> index >> device >> group) || group.size() != 32)
        continue;
      auto it = by_name.find(device);
      const std::vector<uint8_t> bytes = HexBytes(group);
      if (it != by_name.end() && bytes.size() == 16)
        it->second->multicast.push_back(net::IPAddress(bytes.data(), 16));
    }
  }
}

void ReadGateways(std::map<std::string, SystemAdapter*>& by_name) {
  {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // Header.
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string device, destination, gateway;
      if (!(fields >> device >> destination >> gateway))
        continue;
      auto it = by_name.find(device);
      if (it == by_name.end() || gateway.size() != 8 || gateway == "00000000")
        continue;
      const net::IPAddress address = ProcIPv4(gateway);
      if (address.IsValid())
        AddUnique(&it->second->gateways, address);
    }
  }
  {
    std::ifstream in("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string destination, destination_length, source, source_length,
          next_hop, metric, references, use, flags, device;
      if (!(fields >> destination >> destination_length >> source >>
            source_length >> next_hop >> metric >> references >> use >> flags >>
            device)) {
        continue;
      }
      auto it = by_name.find(device);
      if (it == by_name.end() || next_hop.size() != 32 ||
          next_hop == std::string(32, '0')) {
        continue;
      }
      const std::vector<uint8_t> bytes = HexBytes(next_hop);
      if (bytes.size() == 16)
        AddUnique(&it->second->gateways, net::IPAddress(bytes.data(), 16));
    }
  }
}

// The resolver's name servers serve every adapter that routes beyond its
// own link.
void ReadDnsServers(std::vector<SystemAdapter>* adapters) {
  std::vector<net::IPAddress> servers;
  std::ifstream in("/etc/resolv.conf");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string keyword, address;
    if (!(fields >> keyword >> address) || keyword != "nameserver")
      continue;
    uint8_t bytes[16];
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1)
      servers.push_back(net::IPAddress(bytes, 4));
    else if (inet_pton(AF_INET6, address.c_str(), bytes) == 1)
      servers.push_back(net::IPAddress(bytes, 16));
  }
  for (SystemAdapter& adapter : *adapters) {
    if (!adapter.gateways.empty())
      adapter.dns_servers = servers;
  }
}

// The kernel's unicast address table, with prefix lengths and lifetimes.
bool ReadUnicastFromNetlink(std::map<uint32_t, SystemAdapter*>& by_index) {
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0)
    return false;
  struct {
    nlmsghdr header;
    ifaddrmsg message;
  } request;
  std::memset(&request, 0, sizeof(request));
  request.header.nlmsg_len = sizeof(request);
  request.header.nlmsg_type = RTM_GETADDR;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = 1;
  request.message.ifa_family = AF_UNSPEC;
  if (send(fd, &request, sizeof(request), 0) < 0) {
    close(fd);
    return false;
  }
  bool done = false;
  bool ok = true;
  std::vector<char> buffer(64 * 1024);
  while (!done) {
    const ssize_t received = recv(fd, buffer.data(), buffer.size(), 0);
    if (received <= 0) {
      ok = false;
      break;
    }
    int length = static_cast<int>(received);
// The netlink macros compare the header's unsigned length with the
// signed remainder they walk.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wsign-compare"
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data());
         NLMSG_OK(header, length); header = NLMSG_NEXT(header, length)) {
#pragma clang diagnostic pop
      if (header->nlmsg_type == NLMSG_DONE) {
        done = true;
        break;
      }
      if (header->nlmsg_type == NLMSG_ERROR) {
        done = true;
        ok = false;
        break;
      }
      if (header->nlmsg_type != RTM_NEWADDR)
        continue;
      auto* message = static_cast<ifaddrmsg*>(NLMSG_DATA(header));
      if (message->ifa_family != AF_INET && message->ifa_family != AF_INET6)
        continue;
      auto it = by_index.find(message->ifa_index);
      if (it == by_index.end())
        continue;
      const size_t address_size = message->ifa_family == AF_INET ? 4 : 16;
      const uint8_t* address = nullptr;
      const uint8_t* local = nullptr;
      uint32_t valid_lifetime = 0xFFFFFFFFu;
      int attributes_length = static_cast<int>(IFA_PAYLOAD(header));
      for (auto* attribute = IFA_RTA(message);
           RTA_OK(attribute, attributes_length);
           attribute = RTA_NEXT(attribute, attributes_length)) {
        const auto* data = static_cast<const uint8_t*>(RTA_DATA(attribute));
        const size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == IFA_ADDRESS && size == address_size)
          address = data;
        else if (attribute->rta_type == IFA_LOCAL && size == address_size)
          local = data;
        else if (attribute->rta_type == IFA_CACHEINFO &&
                 size >= sizeof(ifa_cacheinfo)) {
          ifa_cacheinfo info;
          std::memcpy(&info, data, sizeof(info));
          valid_lifetime = info.ifa_valid;
        }
      }
      // On point-to-point links IFA_ADDRESS is the peer; IFA_LOCAL is ours.
      const uint8_t* own = local ? local : address;
      if (!own)
        continue;
      SystemAdapter::Unicast unicast;
      unicast.address = net::IPAddress(own, address_size);
      unicast.prefix_length = message->ifa_prefixlen;
      unicast.valid_lifetime = valid_lifetime;
      it->second->unicast.push_back(unicast);
    }
  }
  close(fd);
  return ok;
}

}  // namespace

std::string DescribeAdapter(const std::string& name,
                            const std::string& device_type,
                            bool wireless) {
  std::string kind = "Network Adapter";
  if (device_type == "bluetooth")
    kind = "Bluetooth Network Adapter";
  else if (name.rfind("vmnet", 0) == 0)
    kind = "VMnet Host Adapter";  // VMware's host-only and NAT networks.
  else if (wireless)
    kind = "Wireless Network Adapter";
  return kind + " " + name;
}

std::vector<SystemAdapter> ReadSystemAdapters() {
  std::vector<SystemAdapter> adapters;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0)
    return adapters;
  // Link-layer entries come first and in the kernel's interface order.
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
      continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    SystemAdapter adapter;
    adapter.name = entry->ifa_name;
    adapter.index = static_cast<uint32_t>(link->sll_ifindex);
    adapter.link_type = link->sll_hatype;
    adapter.flags = entry->ifa_flags;
    const size_t length =
        std::min<size_t>(link->sll_halen, sizeof(link->sll_addr));
    adapter.hardware_address.assign(link->sll_addr, link->sll_addr + length);
    const std::string device_type = DeviceType(adapter.name);
    adapter.wireless = IsWireless(adapter.name, device_type);
    adapter.description =
        DescribeAdapter(adapter.name, device_type, adapter.wireless);
    adapter.oper_status = OperStatus(adapter.name);
    adapters.push_back(std::move(adapter));
  }

  std::map<uint32_t, SystemAdapter*> by_index;
  std::map<std::string, SystemAdapter*> by_name;
  for (SystemAdapter& adapter : adapters) {
    by_index[adapter.index] = &adapter;
    by_name[adapter.name] = &adapter;
  }
  if (!ReadUnicastFromNetlink(by_index)) {
    // Without netlink: getifaddrs' addresses, with prefixes from the masks.
    for (SystemAdapter& adapter : adapters)
      adapter.unicast.clear();
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || (entry->ifa_addr->sa_family != AF_INET &&
                               entry->ifa_addr->sa_family != AF_INET6)) {
        continue;
      }
      auto it = by_name.find(entry->ifa_name);
      if (it == by_name.end())
        continue;
      SystemAdapter::Unicast unicast;
      const bool v4 = entry->ifa_addr->sa_family == AF_INET;
      const uint8_t* bytes =
          v4 ? reinterpret_cast<const uint8_t*>(
                   &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr)
             : reinterpret_cast<const uint8_t*>(
                   &reinterpret_cast<sockaddr_in6*>(entry->ifa_addr)
                        ->sin6_addr);
      unicast.address = net::IPAddress(bytes, v4 ? 4 : 16);
      if (entry->ifa_netmask) {
        const uint8_t* mask =
            v4 ? reinterpret_cast<const uint8_t*>(
                     &reinterpret_cast<sockaddr_in*>(entry->ifa_netmask)
                          ->sin_addr)
               : reinterpret_cast<const uint8_t*>(
                     &reinterpret_cast<sockaddr_in6*>(entry->ifa_netmask)
                          ->sin6_addr);
        for (size_t i = 0; i < (v4 ? 4u : 16u); ++i)
          unicast.prefix_length +=
              static_cast<uint32_t>(__builtin_popcount(mask[i]));
      }
      unicast.valid_lifetime = 0xFFFFFFFFu;
      it->second->unicast.push_back(unicast);
    }
  }
  freeifaddrs(list);
  ReadMulticast(by_name);
  ReadGateways(by_name);
  ReadDnsServers(&adapters);
  return adapters;
}

}  // namespace jnet
