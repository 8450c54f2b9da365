// Byte strings for the proxy tests' expected handshake and datagram bytes.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_PROXY_WIRE_BYTES_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_PROXY_WIRE_BYTES_H_

#include <cstdint>
#include <initializer_list>
#include <string>

#include "net/ip_address.h"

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

// The sender address a UDP ASSOCIATE names: all zeros, since the address the
// datagram socket will send from is not known when it asks.
inline net::IPAddress UdpSource() {
  return net::IPAddress::IPv4AllZeros();
}

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_PROXY_WIRE_BYTES_H_
