// The relay address record that the proxy drive puts in front of every
// datagram relayed through a relay proxy: version 4, command 1, port, address
// length, address bytes (big-endian fields).
#ifndef CORE_AIO_RELAY_ADDRESS_H_
#define CORE_AIO_RELAY_ADDRESS_H_

#include <cstdint>

#include "net/ip_endpoint.h"

namespace aio {

constexpr int kMaxRelayAddressSize = 22;

// Writes the record at `out` (room for 22 bytes); returns its length, or 0
// for an endpoint without a valid address.
int EncodeRelayAddress(uint8_t* out, const net::IPEndPoint& endpoint);
// Returns the record's length (10 or 22) and fills `endpoint`, or 0 when the
// bytes hold no valid record.
int DecodeRelayAddress(const uint8_t* data,
                       uint32_t length,
                       net::IPEndPoint* endpoint);
// Writes the relay grant {0, 90}; returns 2.
int WriteRelayGrant(uint8_t* out);

}  // namespace aio

#endif  // CORE_AIO_RELAY_ADDRESS_H_
