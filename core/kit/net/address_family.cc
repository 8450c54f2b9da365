/*
 * Translates between an IPAddress's byte length, the AddressFamily values and the socket API's
 * AF_* numbers, with one unspecified value standing for whatever fits neither family.
 */
#include "net/address_family.h"

#include <sys/socket.h>

#include "net/ip_address.h"

namespace net {

AddressFamily GetAddressFamily(const IPAddress& address) {
  if (address.IsIPv4())
    return ADDRESS_FAMILY_IPV4;
  if (address.IsIPv6())
    return ADDRESS_FAMILY_IPV6;
  return ADDRESS_FAMILY_UNSPECIFIED;
}

int ConvertAddressFamily(AddressFamily address_family) {
  switch (address_family) {
    case ADDRESS_FAMILY_IPV4:
      return AF_INET;
    case ADDRESS_FAMILY_IPV6:
      return AF_INET6;
    case ADDRESS_FAMILY_UNSPECIFIED:
      break;
  }
  // Also reached by a value outside the enumerators, so a bad cast still gives AF_UNSPEC.
  return AF_UNSPEC;
}

AddressFamily ToAddressFamily(int family) {
  switch (family) {
    case AF_INET:
      return ADDRESS_FAMILY_IPV4;
    case AF_INET6:
      return ADDRESS_FAMILY_IPV6;
  }
  return ADDRESS_FAMILY_UNSPECIFIED;
}

}  // namespace net
