// Address and option helpers of the native datagram and stream sockets: the
// bind with a random-port search, the switch for reports of unreachable
// datagram peers, the datagram options applied when a handle opens, and the
// multicast group membership calls. Results are net error codes.
#ifndef CORE_AIO_ASYNCSOCKET_SOCKET_ADDRESS_HELPERS_H_
#define CORE_AIO_ASYNCSOCKET_SOCKET_ADDRESS_HELPERS_H_

#include <sys/socket.h>

#include <cstdint>
#include <functional>

#include "core/aio/io_context.h"
#include "net/ip_address.h"
#include "net/ip_endpoint.h"

namespace aio {

// The port that asks BindSocketToAddress for a random one.
constexpr uint16_t kRandomPort = 65535;
constexpr uint16_t kRandomPortFirst = 1024;
constexpr uint16_t kRandomPortLast = 8000;
constexpr int kRandomPortTries = 10;

// Option bits of a datagram socket.
constexpr int kDatagramReuseAddress = 1 << 0;
constexpr int kDatagramBroadcast = 1 << 1;
constexpr int kDatagramMulticastLoop = 1 << 2;

// Binds `handle` to `endpoint`. Port 65535 tries up to ten random ports from
// 1024 to 8000 (the next try after "access denied", "address not available"
// or "address in use") and then lets the system choose.
int BindSocketToAddress(SocketHandle handle, const net::IPEndPoint& endpoint);

// The same over an injectable bind call (answers 0 or -1 with errno set).
using BindCall =
    std::function<int(SocketHandle, const struct sockaddr*, socklen_t)>;
int BindSocketToAddress(SocketHandle handle,
                        const net::IPEndPoint& endpoint,
                        const BindCall& bind_call);

// Keeps an unconnected datagram socket from failing its receives when a peer
// reports itself unreachable. Linux reports such errors only on connected
// datagram sockets (or with IP_RECVERR), so there is nothing to switch.
int SetUdpConnReset(SocketHandle handle);

// Applies the option bits, the multicast time to live (when not 1) and the
// multicast interface (when not 0) to a fresh datagram handle; stops at the
// first failure.
int SetDatagramOptions(SocketHandle handle,
                       int family,
                       int option_bits,
                       uint32_t multicast_interface,
                       int multicast_ttl);

// Joins or leaves `group` on the interface (an IPv4 address in host order
// for AF_INET, an interface index for AF_INET6). -108 for a group of the
// wrong size or an unknown family.
int JoinMulticastGroup(SocketHandle handle,
                       const net::IPAddress& group,
                       int family,
                       uint32_t multicast_interface);
int LeaveMulticastGroup(SocketHandle handle,
                        const net::IPAddress& group,
                        int family,
                        uint32_t multicast_interface);

}  // namespace aio

#endif  // CORE_AIO_ASYNCSOCKET_SOCKET_ADDRESS_HELPERS_H_
