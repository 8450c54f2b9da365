// Byte strings for the proxy tests' expected handshake and datagram bytes.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_PROXY_WIRE_BYTES_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_PROXY_WIRE_BYTES_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/aio/shared_data.h"
#include "net/ip_address.h"
#include "net/ip_endpoint.h"

namespace aio {
namespace proxy_test {

// The bytes of `values`, each taken as one byte.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

// A port in network byte order.
inline std::string Port(uint16_t port) {
  return Bytes({port >> 8, port & 0xFF});
}

// The sender address a UDP ASSOCIATE names: the host's first IPv4 address.
inline net::IPAddress UdpSource() {
  const std::unique_ptr<net::IPEndPoint> local = GetSocketLocalEndpoint(-1);
  return local ? local->address() : net::IPAddress::IPv4AllZeros();
}

// The same address as the bytes a request carries.
inline std::string UdpSourceBytes() {
  const net::IPAddress address = UdpSource();
  return std::string(reinterpret_cast<const char*>(address.bytes().data()),
                     address.size());
}

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_PROXY_WIRE_BYTES_H_
