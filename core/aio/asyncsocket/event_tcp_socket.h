// The stream socket of the readiness drives (select and event-select): the
// handle turns non-blocking, is announced to the drive, and a listen or
// connect then waits on the drive thread for readiness; accepted connections
// and connect outcomes come back as drive events.
#ifndef CORE_AIO_ASYNCSOCKET_EVENT_TCP_SOCKET_H_
#define CORE_AIO_ASYNCSOCKET_EVENT_TCP_SOCKET_H_

#include "core/aio/asyncsocket/tcp_socket.h"

class EventTcpSocket : public TcpSocket {
 public:
  explicit EventTcpSocket(IoEDrive* drive);
  ~EventTcpSocket() override;

  int ListenImpl(aio::SocketHandle handle,
                 const struct sockaddr* address,
                 socklen_t length,
                 uint8_t service_id,
                 int session_id,
                 int serial,
                 int backlog,
                 int family) override;
  // ERR_IO_PENDING (or OK) once the drive waits for the outcome, which
  // comes as OnConnect; a refusal known at once is returned as it is.
  int ConnectImpl(aio::SocketHandle handle,
                  uint8_t service_id,
                  int session_id,
                  int serial,
                  const net::IPEndPoint& endpoint) override;
};

// Switches `handle` to non-blocking: OK or the mapped errno.
int SetSocketNonBlocking(aio::SocketHandle handle);

// Announces `handle` to `drive` with the kind the event drives open it by
// (0 listening, 1 stream being connected, 2 datagram).
int AttachToEventDrive(IoEDrive* drive, aio::SocketHandle handle, int kind);

#endif  // CORE_AIO_ASYNCSOCKET_EVENT_TCP_SOCKET_H_
