// An IP address with a port: the unit the sockets bind, connect and send to.
#ifndef NET_IP_ENDPOINT_H_
#define NET_IP_ENDPOINT_H_

#include <stdint.h>
#include <sys/socket.h>

#include <string>

#include "net/address_family.h"
#include "net/ip_address.h"

namespace net {

class IPEndPoint {
 public:
  // Empty address, port 0.
  IPEndPoint();
  IPEndPoint(const IPAddress& address, uint16_t port);

  const IPAddress& address() const { return address_; }
  uint16_t port() const { return port_; }

  AddressFamily GetFamily() const;
  // AF_INET, AF_INET6, or AF_UNSPEC for an empty endpoint.
  int GetSockAddrFamily() const;

  // Writes a sockaddr_in or sockaddr_in6 into `address`. `*address_length`
  // is the buffer size on entry and the size used on return. False, with
  // nothing written, when the endpoint is empty or the buffer is too small.
  [[nodiscard]] bool ToSockAddr(struct sockaddr* address,
                                socklen_t* address_length) const;

  // Reads a sockaddr_in or sockaddr_in6 of at least its full size. False,
  // leaving this endpoint unchanged, for another family or a short length.
  [[nodiscard]] bool FromSockAddr(const struct sockaddr* address,
                                  socklen_t address_length);

  // "a.b.c.d:port" or "[v6]:port"; empty for an empty endpoint.
  std::string ToString() const;
  // The address text alone.
  std::string ToStringWithoutPort() const;

  bool operator<(const IPEndPoint& that) const;
  bool operator==(const IPEndPoint& that) const;
  bool operator!=(const IPEndPoint& that) const { return !(*this == that); }

 private:
  IPAddress address_;
  uint16_t port_;
};

}  // namespace net

#endif  // NET_IP_ENDPOINT_H_
