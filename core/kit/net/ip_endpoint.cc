/*
 * Converts an address and port to and from the kernel's socket address structures, and gives the
 * pair text, ordering and equality. The port is held in host byte order and swapped only in the
 * two sockaddr conversions, while address bytes are copied unchanged. Both conversions check the
 * length first and work through a local struct, so a failure leaves the output or the members as
 * they were.
 */
#include "net/ip_endpoint.h"

#include <netinet/in.h>
#include <string.h>

#include <tuple>

namespace net {

IPEndPoint::IPEndPoint() : port_(0) {}

IPEndPoint::IPEndPoint(const IPAddress& address, uint16_t port)
    : address_(address), port_(port) {}

AddressFamily IPEndPoint::GetFamily() const {
  return GetAddressFamily(address_);
}

int IPEndPoint::GetSockAddrFamily() const {
  return ConvertAddressFamily(GetFamily());
}

bool IPEndPoint::ToSockAddr(struct sockaddr* address,
                            socklen_t* address_length) const {
  if (!address || !address_length)
    return false;
  if (address_.IsIPv4()) {
    if (*address_length < static_cast<socklen_t>(sizeof(sockaddr_in)))
      return false;
    sockaddr_in addr;
    // Clears the padding in sin_zero too, so no stray stack bytes reach the caller's buffer.
    memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    // Port 443 (0x01BB) is stored as bytes 01 BB whatever the host's byte order.
    addr.sin_port = htons(port_);
    memcpy(&addr.sin_addr, address_.bytes().data(),
           IPAddress::kIPv4AddressSize);
    memcpy(address, &addr, sizeof(addr));
    *address_length = sizeof(addr);
    return true;
  }
  if (address_.IsIPv6()) {
    if (*address_length < static_cast<socklen_t>(sizeof(sockaddr_in6)))
      return false;
    sockaddr_in6 addr;
    // Flow info and scope id stay zero, since the endpoint holds neither.
    memset(&addr, 0, sizeof(addr));
    addr.sin6_family = AF_INET6;
    addr.sin6_port = htons(port_);
    memcpy(&addr.sin6_addr, address_.bytes().data(),
           IPAddress::kIPv6AddressSize);
    memcpy(address, &addr, sizeof(addr));
    *address_length = sizeof(addr);
    return true;
  }
  return false;
}

bool IPEndPoint::FromSockAddr(const struct sockaddr* address,
                              socklen_t address_length) {
  // The length must cover the family field before that field can be read; the full size is checked
  // once the family is known.
  if (!address ||
      address_length < static_cast<socklen_t>(sizeof(address->sa_family))) {
    return false;
  }
  // Copy out rather than cast: the caller's buffer need not be aligned.
  sa_family_t family;
  memcpy(&family, &address->sa_family, sizeof(family));
  if (family == AF_INET) {
    if (address_length < static_cast<socklen_t>(sizeof(sockaddr_in)))
      return false;
    sockaddr_in addr;
    memcpy(&addr, address, sizeof(addr));
    address_ = IPAddress(reinterpret_cast<const uint8_t*>(&addr.sin_addr),
                         IPAddress::kIPv4AddressSize);
    port_ = ntohs(addr.sin_port);
    return true;
  }
  if (family == AF_INET6) {
    if (address_length < static_cast<socklen_t>(sizeof(sockaddr_in6)))
      return false;
    sockaddr_in6 addr;
    memcpy(&addr, address, sizeof(addr));
    address_ = IPAddress(reinterpret_cast<const uint8_t*>(&addr.sin6_addr),
                         IPAddress::kIPv6AddressSize);
    // The scope id is dropped, so addresses that differ only in scope give equal endpoints.
    port_ = ntohs(addr.sin6_port);
    return true;
  }
  return false;
}

std::string IPEndPoint::ToString() const {
  return IPAddressToStringWithPort(address_, port_);
}

std::string IPEndPoint::ToStringWithoutPort() const {
  return address_.ToString();
}

bool IPEndPoint::operator<(const IPEndPoint& that) const {
  // The port only breaks ties: on one address, port 80 sorts before 443.
  return std::tie(address_, port_) < std::tie(that.address_, that.port_);
}

bool IPEndPoint::operator==(const IPEndPoint& that) const {
  return address_ == that.address_ && port_ == that.port_;
}

}  // namespace net
