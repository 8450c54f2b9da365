// The IPv4 form of an address, for the proxy records that carry IPv4 only.
#ifndef CORE_AIO_DRIVE_PROXY_IPV4_FORM_H_
#define CORE_AIO_DRIVE_PROXY_IPV4_FORM_H_

#include "net/ip_address.h"

namespace aio {

// The address itself when it is IPv4, the address inside an IPv4-mapped
// IPv6 one, or an invalid address.
net::IPAddress IPv4Form(const net::IPAddress& address);

}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_IPV4_FORM_H_
