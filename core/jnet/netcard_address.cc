#include "core/jnet/netcard_address.h"

#include <net/if_arp.h>

#include <cstdio>

namespace jnet {
namespace {

// Adapters that are no network card of the machine itself.
constexpr const char* kSkippedDescriptions[] = {"Bluetooth", "Microsoft Wi-Fi",
                                                "VMnet"};
constexpr char kVirtualMachineNet[] = "VMnet";

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

bool IsSkippedCard(const SystemAdapter& adapter) {
  if (adapter.link_type == ARPHRD_LOOPBACK)
    return true;
  for (const char* part : kSkippedDescriptions) {
    if (Contains(adapter.description, part))
      return true;
  }
  return false;
}

int ConnectionType(const SystemAdapter& adapter) {
  if (adapter.link_type != ARPHRD_ETHER)
    return 0;
  return adapter.wireless ? 2 : 1;
}

}  // namespace

std::string FormatMacText(const std::vector<uint8_t>& hardware_address) {
  std::string text;
  for (size_t i = 0; i < hardware_address.size(); ++i) {
    char pair[4];
    std::snprintf(pair, sizeof(pair),
                  i + 1 < hardware_address.size() ? "%02X-" : "%02X",
                  hardware_address[i]);
    text += pair;
  }
  return text;
}

void AppendMacTexts(const std::vector<SystemAdapter>& adapters,
                    std::vector<std::string>* list) {
  for (const SystemAdapter& adapter : adapters) {
    if (IsSkippedCard(adapter))
      continue;
    const std::string text = FormatMacText(adapter.hardware_address);
    if (!text.empty())
      list->push_back(text);
  }
}

void AppendAdapterInfos(const std::vector<SystemAdapter>& adapters,
                        int policy,
                        std::vector<NetworkAdapterInfo>* list) {
  for (const SystemAdapter& adapter : adapters) {
    if (adapter.link_type == ARPHRD_LOOPBACK)
      continue;
    // Interface names are lower case here ("vmnet8"); the description
    // carries the VMnet mark.
    if (policy == 1 && (Contains(adapter.name, kVirtualMachineNet) ||
                        Contains(adapter.description, kVirtualMachineNet))) {
      continue;
    }
    NetworkAdapterInfo info;
    info.adapter_name = adapter.name;
    info.friendly_name = adapter.name;
    info.description = adapter.description;
    if (adapter.hardware_address.size() == 6)
      info.mac = FormatMacText(adapter.hardware_address);

    bool holding = false;
    NetworkAdapterAddress held;
    uint32_t held_lifetime = 0;
    for (const SystemAdapter::Unicast& unicast : adapter.unicast) {
      if (!unicast.address.IsValid())
        continue;
      NetworkAdapterAddress address;
      address.interface_index = adapter.index;
      address.address = unicast.address;
      address.prefix_length = unicast.prefix_length;
      if (unicast.address.IsIPv6() && policy != 0 &&
          (held_lifetime == 0 || unicast.valid_lifetime < held_lifetime)) {
        // The address held so far is listed, not dropped.
        if (holding)
          info.unicast_addresses.push_back(held);
        held = address;
        held_lifetime = unicast.valid_lifetime;
        holding = true;
        continue;
      }
      info.unicast_addresses.push_back(address);
    }
    if (holding)
      info.unicast_addresses.push_back(held);

    for (const net::IPAddress& address : adapter.multicast) {
      if (address.IsValid())
        info.multicast_addresses.push_back(address);
    }
    for (const net::IPAddress& address : adapter.dns_servers) {
      if (address.IsValid())
        info.dns_servers.push_back(address);
    }
    for (const net::IPAddress& address : adapter.gateways) {
      if (address.IsValid())
        info.gateways.push_back(address);
    }
    info.connection_type = ConnectionType(adapter);
    info.oper_status = adapter.oper_status;
    info.flags = adapter.flags;
    list->push_back(std::move(info));
  }
}

}  // namespace jnet

std::string GetNetworkCardAddresses() {
  std::vector<std::string> list;
  GetNetworkCardAddressList(&list);
  return list.empty() ? std::string() : list.front();
}

bool GetNetworkCardAddressList(std::vector<std::string>* list) {
  list->clear();
  jnet::AppendMacTexts(jnet::ReadSystemAdapters(), list);
  return true;
}

bool GetNetworkAdapterList(std::vector<NetworkAdapterInfo>* list, int policy) {
  jnet::AppendAdapterInfos(jnet::ReadSystemAdapters(), policy, list);
  return true;
}
