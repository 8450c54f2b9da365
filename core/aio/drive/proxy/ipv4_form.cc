/*
 * Reduces an address to IPv4; callers detect any other IPv6 address by the invalid result.
 */
#include "core/aio/drive/proxy/ipv4_form.h"

namespace aio {

net::IPAddress IPv4Form(const net::IPAddress& address) {
  if (address.IsIPv4())
    return address;
  if (address.IsIPv4MappedIPv6())
    return net::ConvertIPv4MappedIPv6ToIPv4(address);
  return net::IPAddress();
}

}  // namespace aio
