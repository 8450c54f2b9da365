// The headers a proxy puts in front of relayed datagrams: the SOCKS5 UDP
// request header {0, 0, fragment, address type, IPv4 address, port} and the
// relay address record. The proxy drive adds one to every datagram a
// session sends and strips it from every datagram that comes back.
#ifndef CORE_AIO_DRIVE_PROXY_PROXY_DATAGRAM_H_
#define CORE_AIO_DRIVE_PROXY_PROXY_DATAGRAM_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/aio/packet_buffer.h"
#include "net/ip_endpoint.h"

namespace aio {

// Length of the SOCKS5 UDP request header with an IPv4 address.
constexpr uint32_t kSocks5UdpHeaderSize = 10;

// The header length of a datagram that arrived through a proxy of
// `proxy_kind`, with its original sender in `sender`; 0 for a datagram to
// drop (no valid header, a fragment, nothing behind a SOCKS5 header).
uint32_t ParseProxyDatagram(int32_t proxy_kind,
                            const uint8_t* data,
                            uint32_t length,
                            net::IPEndPoint* sender);

// A send buffer that carries the header for `destination` and then the bytes
// of `payload` (its own bytes copied, its chunks shared). Null with `*error`
// set when the destination cannot be named in the header.
scoped_refptr<PacketBuffer> WrapProxyDatagram(
    int32_t proxy_kind,
    const net::IPEndPoint& destination,
    BufferData* payload,
    int* error);

}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_PROXY_DATAGRAM_H_
