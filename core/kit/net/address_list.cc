/*
 * Builds endpoint lists from single addresses, address lists or a resolver's addrinfo chain,
 * keeping the order of the input. The port is either given, carried by the input or left at 0 to
 * be filled in later by copying the list with a port.
 */
#include "net/address_list.h"

#include <netdb.h>

namespace net {

AddressList::AddressList() = default;

AddressList::AddressList(const IPEndPoint& endpoint) {
  push_back(endpoint);
}

AddressList::AddressList(const AddressList&) = default;
AddressList& AddressList::operator=(const AddressList&) = default;
AddressList::AddressList(AddressList&&) noexcept = default;
AddressList& AddressList::operator=(AddressList&&) noexcept = default;
AddressList::~AddressList() = default;

AddressList AddressList::CreateFromIPAddress(const IPAddress& address,
                                             uint16_t port) {
  return AddressList(IPEndPoint(address, port));
}

AddressList AddressList::CreateFromIPAddressList(
    const IPAddressList& addresses,
    const std::string& canonical_name) {
  AddressList list;
  list.set_canonical_name(canonical_name);
  for (const IPAddress& address : addresses)
    list.push_back(IPEndPoint(address, 0));
  // Every entry has port 0; CopyWithPort turns the list into one that can be connected to.
  return list;
}

AddressList AddressList::CreateFromAddrinfo(const struct addrinfo* head) {
  AddressList list;
  if (!head)
    return list;
  // The chain is only read here, and the caller still has to free it.
  if (head->ai_canonname)
    list.set_canonical_name(head->ai_canonname);
  for (const struct addrinfo* ai = head; ai; ai = ai->ai_next) {
    IPEndPoint endpoint;
    if (endpoint.FromSockAddr(ai->ai_addr, ai->ai_addrlen))
      list.push_back(endpoint);
  }
  return list;
}

AddressList AddressList::CopyWithPort(const AddressList& list, uint16_t port) {
  AddressList out;
  out.set_canonical_name(list.canonical_name());
  for (const IPEndPoint& endpoint : list)
    out.push_back(IPEndPoint(endpoint.address(), port));
  return out;
}

void AddressList::SetDefaultCanonicalName() {
  // An empty list has no front(), so its name stays as it was; otherwise any earlier name is
  // replaced.
  if (!empty())
    set_canonical_name(front().ToStringWithoutPort());
}

}  // namespace net
