// A host (name or address literal) with a port, as a connect request names
// its destination before any lookup.
#ifndef NET_HOST_PORT_PAIR_H_
#define NET_HOST_PORT_PAIR_H_

#include <stdint.h>

#include <string>
#include <string_view>

namespace net {

class IPEndPoint;

class HostPortPair {
 public:
  HostPortPair();
  HostPortPair(std::string_view in_host, uint16_t in_port);

  // The host is the address text without brackets.
  static HostPortPair FromIPEndPoint(const IPEndPoint& ipe);

  // "host:port", "a.b.c.d:port" or "[v6]:port"; the port is required and
  // must be decimal 0-65535. Anything else gives an empty pair.
  static HostPortPair FromString(std::string_view str);

  bool Equals(const HostPortPair& other) const {
    return host_ == other.host_ && port_ == other.port_;
  }
  bool operator==(const HostPortPair& other) const { return Equals(other); }
  bool operator!=(const HostPortPair& other) const { return !Equals(other); }
  bool operator<(const HostPortPair& other) const;

  bool IsEmpty() const { return host_.empty() && port_ == 0; }

  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }
  void set_host(std::string_view in_host) { host_ = std::string(in_host); }
  void set_port(uint16_t in_port) { port_ = in_port; }

  // "host:port", with an IPv6 host in brackets.
  std::string ToString() const;
  // The host, in brackets when it is an IPv6 literal.
  std::string HostForURL() const;

 private:
  std::string host_;
  uint16_t port_;
};

}  // namespace net

#endif  // NET_HOST_PORT_PAIR_H_
