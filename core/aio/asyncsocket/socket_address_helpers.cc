#include "core/aio/asyncsocket/socket_address_helpers.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>

#include "base/logging.h"
#include "base/rand_util.h"
#include "net/net_errors.h"
#include "net/sockaddr_storage.h"

namespace aio {

namespace {

int SystemBind(SocketHandle handle,
               const struct sockaddr* address,
               socklen_t length) {
  return bind(static_cast<int>(handle), address, length);
}

// Binds once; OK, -108 when the endpoint cannot be converted, else the
// mapped errno (kept in `*os_error`).
int BindOnce(SocketHandle handle,
             const net::IPEndPoint& endpoint,
             const BindCall& bind_call,
             int* os_error) {
  *os_error = 0;
  net::SockaddrStorage storage;
  if (!endpoint.ToSockAddr(storage.addr, &storage.addr_len))
    return net::ERR_ADDRESS_INVALID;
  if (bind_call(handle, storage.addr, storage.addr_len) != 0) {
    *os_error = errno;
    return net::MapSystemError(*os_error);
  }
  return net::OK;
}

int SetOption(SocketHandle handle,
              int level,
              int name,
              const void* value,
              socklen_t length) {
  if (setsockopt(static_cast<int>(handle), level, name, value, length) != 0)
    return net::MapSystemError(errno);
  return net::OK;
}

int SetIntOption(SocketHandle handle, int level, int name, int value) {
  return SetOption(handle, level, name, &value, sizeof(value));
}

int ChangeMembership(SocketHandle handle,
                     const net::IPAddress& group,
                     int family,
                     uint32_t multicast_interface,
                     bool join) {
  if (!group.IsValid())
    return net::ERR_ADDRESS_INVALID;
  if (family == AF_INET) {
    if (group.size() != net::IPAddress::kIPv4AddressSize)
      return net::ERR_ADDRESS_INVALID;
    struct ip_mreq request;
    memset(&request, 0, sizeof(request));
    memcpy(&request.imr_multiaddr, group.bytes().data(), 4);
    request.imr_interface.s_addr = htonl(multicast_interface);
    return SetOption(handle, IPPROTO_IP,
                     join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &request,
                     sizeof(request));
  }
  if (family == AF_INET6) {
    if (group.size() != net::IPAddress::kIPv6AddressSize)
      return net::ERR_ADDRESS_INVALID;
    struct ipv6_mreq request;
    memset(&request, 0, sizeof(request));
    memcpy(&request.ipv6mr_multiaddr, group.bytes().data(), 16);
    request.ipv6mr_interface = multicast_interface;
    return SetOption(handle, IPPROTO_IPV6,
                     join ? IPV6_ADD_MEMBERSHIP : IPV6_DROP_MEMBERSHIP,
                     &request, sizeof(request));
  }
  DLOG(INFO) << "Invalid address family";
  return net::ERR_ADDRESS_INVALID;
}

}  // namespace

int BindSocketToAddress(SocketHandle handle, const net::IPEndPoint& endpoint) {
  return BindSocketToAddress(handle, endpoint, SystemBind);
}

int BindSocketToAddress(SocketHandle handle,
                        const net::IPEndPoint& endpoint,
                        const BindCall& bind_call) {
  int os_error = 0;
  if (endpoint.port() != kRandomPort)
    return BindOnce(handle, endpoint, bind_call, &os_error);

  for (int attempt = 0; attempt < kRandomPortTries; ++attempt) {
    const uint16_t port =
        static_cast<uint16_t>(base::RandInt(kRandomPortFirst, kRandomPortLast));
    const int result =
        BindOnce(handle, net::IPEndPoint(endpoint.address(), port), bind_call,
                 &os_error);
    if (result == net::OK)
      return net::OK;
    if (result == net::ERR_ADDRESS_INVALID && os_error == 0)
      continue;  // the endpoint did not convert: counts as a try
    if (os_error == EACCES || os_error == EADDRNOTAVAIL ||
        result == net::ERR_ADDRESS_IN_USE) {
      continue;
    }
    // Any other bind failure is reported; the socket stays unbound.
    return result;
  }
  return BindOnce(handle, net::IPEndPoint(endpoint.address(), 0), bind_call,
                  &os_error);
}

int SetUdpConnReset(SocketHandle handle) {
  (void)handle;
  return net::OK;
}

int SetDatagramOptions(SocketHandle handle,
                       int family,
                       int option_bits,
                       uint32_t multicast_interface,
                       int multicast_ttl) {
  int result = net::OK;
  if (option_bits & kDatagramReuseAddress) {
    result = SetIntOption(handle, SOL_SOCKET, SO_REUSEADDR, 1);
    if (result != net::OK)
      return result;
  }
  if (option_bits & kDatagramBroadcast) {
    result = SetIntOption(handle, SOL_SOCKET, SO_BROADCAST, 1);
    if (result != net::OK)
      return result;
  }
  const bool ipv4 = family == AF_INET;
  if (!(option_bits & kDatagramMulticastLoop)) {
    result = ipv4 ? SetIntOption(handle, IPPROTO_IP, IP_MULTICAST_LOOP, 0)
                  : SetIntOption(handle, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, 0);
    if (result != net::OK)
      return result;
  }
  if (multicast_ttl != 1) {
    result =
        ipv4 ? SetIntOption(handle, IPPROTO_IP, IP_MULTICAST_TTL, multicast_ttl)
             : SetIntOption(handle, IPPROTO_IPV6, IPV6_MULTICAST_HOPS,
                            multicast_ttl);
    if (result != net::OK)
      return result;
  }
  if (multicast_interface != 0) {
    if (family == AF_INET) {
      struct in_addr address;
      address.s_addr = htonl(multicast_interface);
      result = SetOption(handle, IPPROTO_IP, IP_MULTICAST_IF, &address,
                         sizeof(address));
    } else if (family == AF_INET6) {
      result = SetIntOption(handle, IPPROTO_IPV6, IPV6_MULTICAST_IF,
                            static_cast<int>(multicast_interface));
    } else {
      DLOG(INFO) << "Invalid address family";
      return net::ERR_ADDRESS_INVALID;
    }
    if (result != net::OK)
      return result;
  }
  return net::OK;
}

int JoinMulticastGroup(SocketHandle handle,
                       const net::IPAddress& group,
                       int family,
                       uint32_t multicast_interface) {
  return ChangeMembership(handle, group, family, multicast_interface, true);
}

int LeaveMulticastGroup(SocketHandle handle,
                        const net::IPAddress& group,
                        int family,
                        uint32_t multicast_interface) {
  return ChangeMembership(handle, group, family, multicast_interface, false);
}

}  // namespace aio
