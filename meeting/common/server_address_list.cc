/*
 * Converts between the one-line server list text and groups of hosts with a port and a key. The
 * parser picks one of two forms by looking for "]:" and the port lookup is built on it. The
 * formatters write the bracketed form, so their output can be parsed back, and the comparison
 * finds a group in a parsed list.
 */
#include "meeting/common/server_address_list.h"

#include <algorithm>

#include "base/string_number_conversions.h"
#include "base/string_piece.h"
#include "base/string_split.h"
#include "net/network_interfaces.h"

namespace common {

namespace {

std::vector<std::string> SplitTrimmed(base::StringPiece text, char separator) {
  return base::SplitString(text, base::StringPiece(&separator, 1),
                           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
}

// An optional sign and decimal digits; reading stops at the first other
// character and keeps what was read, clamped to the 32-bit range.
int32_t ReadNumber(const std::string& field) {
  // StringToInt() reports failure for text such as "80x" but still stores 80, so the stored value
  // is used and the result ignored. Text without leading digits gives 0.
  int value = 0;
  base::StringToInt(field, &value);
  return value;
}

}  // namespace

ServerAddressGroup::ServerAddressGroup() = default;
ServerAddressGroup::ServerAddressGroup(const ServerAddressGroup& other) =
    default;
ServerAddressGroup& ServerAddressGroup::operator=(
    const ServerAddressGroup& other) = default;
ServerAddressGroup::~ServerAddressGroup() = default;

std::vector<ServerAddressGroup> ParseServerAddressList(const std::string& text,
                                                       int default_port) {
  std::vector<ServerAddressGroup> groups;
  // Looking for the pair instead of a single colon keeps a plain list of IPv6 addresses such as
  // "::1;::2" in the plain form.
  if (text.find("]:") == std::string::npos) {
    ServerAddressGroup group;
    group.port = default_port;
    group.hosts = SplitTrimmed(text, ';');
    groups.push_back(std::move(group));
    return groups;
  }
  for (const std::string& entry : SplitTrimmed(text, ';')) {
    const size_t close = entry.find("]:");
    if (close == std::string::npos)
      continue;
    base::StringPiece head(entry.data(), close);
    while (!head.empty() && head.front() == '[')
      head.remove_prefix(1);
    while (!head.empty() && head.back() == '[')
      head.remove_suffix(1);
    ServerAddressGroup group;
    group.hosts = SplitTrimmed(head, ',');
    if (group.hosts.empty())
      continue;
    const std::vector<std::string> fields =
        SplitTrimmed(base::StringPiece(entry).substr(close + 2), ':');
    if (!fields.empty())
      group.port = ReadNumber(fields[0]);
    if (fields.size() >= 2)
      group.key = fields[1];
    groups.push_back(std::move(group));
  }
  return groups;
}

int32_t GetServerAddressListPort(const std::string& text) {
  const std::vector<ServerAddressGroup> groups =
      ParseServerAddressList(text, 0);
  return groups.empty() ? 0 : groups.front().port;
}

// An empty address list gives "[]:port", an entry the parser skips because it has no hosts.
std::string FormatAddressList(const std::vector<net::IPAddress>& addresses,
                              int port) {
  std::string text = "[";
  for (size_t i = 0; i < addresses.size(); ++i) {
    if (i)
      text += ',';
    text += addresses[i].ToString();
  }
  return text + "]:" + base::IntToString(port);
}

std::string FormatLocalAddressList(int port) {
  net::NetworkInterfaceList interfaces;
  std::vector<net::IPAddress> addresses;
  // When the interfaces cannot be read, the result is the same text as for a machine without any.
  if (net::GetNetworkList(&interfaces,
                          net::INCLUDE_HOST_SCOPE_VIRTUAL_INTERFACES)) {
    for (const net::NetworkInterface& interface : interfaces)
      addresses.push_back(interface.address);
  }
  return FormatAddressList(addresses, port);
}

bool ContainsServerAddressGroup(const std::vector<ServerAddressGroup>& list,
                                const ServerAddressGroup& group) {
  return std::any_of(
      list.begin(), list.end(), [&group](const ServerAddressGroup& element) {
        // The full 32-bit port is compared, so 80 and 65616 differ although their low 16 bits are
        // equal.
        if (element.port != group.port || element.key != group.key ||
            element.hosts.size() != group.hosts.size()) {
          return false;
        }
        return std::all_of(element.hosts.begin(), element.hosts.end(),
                           [&group](const std::string& host) {
                             // Hosts must match exactly as text; "Host-A" and "host-a" count as
                             // different.
                             return std::find(group.hosts.begin(),
                                              group.hosts.end(),
                                              host) != group.hosts.end();
                           });
      });
}

}  // namespace common
