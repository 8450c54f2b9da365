// The stream socket of the completion-port drive: a listening handle is bound
// to the drive's port and keeps backlog-many accepts posted on it; a connect
// runs on the process-wide connect watcher thread, whose outcome reaches the
// drive as a connect completion.
#ifndef CORE_AIO_ASYNCSOCKET_TCP_SOCKET_IOCP_H_
#define CORE_AIO_ASYNCSOCKET_TCP_SOCKET_IOCP_H_

#include "core/aio/asyncsocket/tcp_socket.h"

class TcpSocketIocp : public TcpSocket {
 public:
  explicit TcpSocketIocp(IoEDrive* drive);
  // Forgets a connect still waiting on the watcher thread, then closes.
  ~TcpSocketIocp() override;

  // A handle whose connect went to the watcher thread is closed behind the
  // cancel on that thread.
  void Close(bool abort) override;

  int ListenImpl(aio::SocketHandle handle,
                 const struct sockaddr* address,
                 socklen_t length,
                 uint8_t service_id,
                 int session_id,
                 int serial,
                 int backlog,
                 int family) override;
  // ERR_IO_PENDING: the outcome comes as OnConnect from the drive.
  int ConnectImpl(aio::SocketHandle handle,
                  uint8_t service_id,
                  int session_id,
                  int serial,
                  const net::IPEndPoint& endpoint) override;

  // The size of the block each posted accept carries.
  static constexpr uint32_t kAcceptBlockSize = 512;

 private:
  // Cancels the watcher's connect of the held handle and closes the handle
  // on the watcher thread after it, so that the handle's number cannot be
  // reused while the watcher may still touch it. False (nothing done) when
  // no connect went to the watcher.
  bool CloseBehindWatcher(bool abort);

  // Set once a connect went to the watcher; never cleared, so a socket that
  // ever connected always asks for the cancel (which then finds nothing).
  bool connect_pending_ = false;
};

#endif  // CORE_AIO_ASYNCSOCKET_TCP_SOCKET_IOCP_H_
