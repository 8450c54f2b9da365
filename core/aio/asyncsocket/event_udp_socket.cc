#include "core/aio/asyncsocket/event_udp_socket.h"

#include "core/aio/asyncsocket/event_tcp_socket.h"
#include "core/aio/asyncsocket/socket_address_helpers.h"
#include "net/net_errors.h"

EventUdpSocket::EventUdpSocket(IoEDrive* drive) : UdpSocket(drive) {}

EventUdpSocket::~EventUdpSocket() = default;

int EventUdpSocket::Attach(aio::SocketHandle handle,
                           int,
                           const net::IPEndPoint& endpoint) {
  const int bound = aio::BindSocketToAddress(handle, endpoint);
  if (!IsAcceptedResult(bound))
    return bound;
  const int non_blocking = SetSocketNonBlocking(handle);
  if (non_blocking != net::OK)
    return non_blocking;
  return AttachToEventDrive(drive_, handle, 2);
}
