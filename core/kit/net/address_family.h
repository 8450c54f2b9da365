// The address family of an IP address, independent of the socket API's AF_*
// numbers.
#ifndef NET_ADDRESS_FAMILY_H_
#define NET_ADDRESS_FAMILY_H_

namespace net {

class IPAddress;

enum AddressFamily {
  ADDRESS_FAMILY_UNSPECIFIED,
  ADDRESS_FAMILY_IPV4,
  ADDRESS_FAMILY_IPV6,
  ADDRESS_FAMILY_LAST = ADDRESS_FAMILY_IPV6
};

// By size: 4 bytes IPv4, 16 bytes IPv6, anything else unspecified.
AddressFamily GetAddressFamily(const IPAddress& address);

// AF_INET, AF_INET6 or AF_UNSPEC.
int ConvertAddressFamily(AddressFamily address_family);

// The reverse; unknown AF_* values give ADDRESS_FAMILY_UNSPECIFIED.
AddressFamily ToAddressFamily(int family);

}  // namespace net

#endif  // NET_ADDRESS_FAMILY_H_
