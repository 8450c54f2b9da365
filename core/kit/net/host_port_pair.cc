/*
 * Converts between "host:port" text and a host and port pair. Parsing strips the brackets from an
 * IPv6 host and printing puts them back, so the stored host is always meant to be bare. Each parse
 * failure returns the default pair, which has an empty host and port 0.
 */
#include "net/host_port_pair.h"

#include <tuple>

#include "net/ip_endpoint.h"

namespace net {

namespace {

bool ParsePort(std::string_view text, uint16_t* port) {
  // Five digits reach at most 99999, so the sum cannot overflow; 65536 gets past this test and is
  // stopped by the range check below.
  if (text.empty() || text.size() > 5)
    return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > 65535)
    return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

HostPortPair::HostPortPair() : port_(0) {}

HostPortPair::HostPortPair(std::string_view in_host, uint16_t in_port)
    : host_(in_host), port_(in_port) {}

HostPortPair HostPortPair::FromIPEndPoint(const IPEndPoint& ipe) {
  return HostPortPair(ipe.ToStringWithoutPort(), ipe.port());
}

HostPortPair HostPortPair::FromString(std::string_view str) {
  std::string_view host;
  std::string_view port_text;
  if (!str.empty() && str.front() == '[') {
    const size_t close = str.find(']');
    if (close == std::string_view::npos || close + 1 >= str.size() ||
        str[close + 1] != ':') {
      return HostPortPair();
    }
    // For "[::1]:443" close is 4, so the host is the 3 characters "::1" and the port text starts
    // at index 6.
    host = str.substr(1, close - 1);
    port_text = str.substr(close + 2);
    // Brackets are only for IPv6 literals.
    IPAddress address;
    if (!address.AssignFromIPLiteral(host) || !address.IsIPv6())
      return HostPortPair();
  } else {
    const size_t colon = str.find(':');
    // A second colon means an unbracketed IPv6 literal, where "::1:80" could not be split
    // reliably.
    if (colon == std::string_view::npos ||
        str.find(':', colon + 1) != std::string_view::npos) {
      return HostPortPair();
    }
    host = str.substr(0, colon);
    port_text = str.substr(colon + 1);
  }
  uint16_t port = 0;
  if (!ParsePort(port_text, &port))
    return HostPortPair();
  return HostPortPair(host, port);
}

bool HostPortPair::operator<(const HostPortPair& other) const {
  // Orders by port first, then by host text.
  return std::tie(port_, host_) < std::tie(other.port_, other.host_);
}

std::string HostPortPair::ToString() const {
  return HostForURL() + ":" + std::to_string(port_);
}

std::string HostPortPair::HostForURL() const {
  if (host_.find(':') != std::string::npos)
    return "[" + host_ + "]";
  return host_;
}

}  // namespace net
