// The datagram socket of the readiness drives: opening binds the handle,
// makes it non-blocking and announces it to the drive as a datagram socket,
// which the drive treats as open at once.
#ifndef CORE_AIO_ASYNCSOCKET_EVENT_UDP_SOCKET_H_
#define CORE_AIO_ASYNCSOCKET_EVENT_UDP_SOCKET_H_

#include "core/aio/asyncsocket/udp_socket.h"

class EventUdpSocket : public UdpSocket {
 public:
  explicit EventUdpSocket(IoEDrive* drive);
  ~EventUdpSocket() override;

  int Attach(aio::SocketHandle handle,
             int family,
             const net::IPEndPoint& endpoint) override;
};

#endif  // CORE_AIO_ASYNCSOCKET_EVENT_UDP_SOCKET_H_
