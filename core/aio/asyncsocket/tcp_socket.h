// The stream socket of the native drives. It makes the handle, checks the
// endpoint, sets the TCP options, queues sends while one is in flight and
// counts the traffic; the drive-specific steps of listening and connecting
// (`ListenImpl`, `ConnectImpl`) belong to the drive's subclass. The socket is
// also its session's stream queue: the send queue plus the buffer of
// received bytes not yet taken apart.
#ifndef CORE_AIO_ASYNCSOCKET_TCP_SOCKET_H_
#define CORE_AIO_ASYNCSOCKET_TCP_SOCKET_H_

#include <sys/socket.h>

#include <cstdint>

#include "core/aio/asyncsocket/native_socket_base.h"
#include "core/aio/asyncsocket/socket_queue.h"

class TcpSocket : public NativeSocketBase, public StreamQueue {
 public:
  ~TcpSocket() override;

  int GetType() override;
  int SetNoDelay(bool no_delay) override;
  int GetNoDelay(bool* no_delay) override;
  int AllowAddressReuse() override;
  int AllowBroadcast() override;
  int JoinGroup(const net::IPAddress& group) override;
  int LeaveGroup(const net::IPAddress& group) override;
  int SetMulticastInterface(uint32_t interface_index) override;
  int SetMulticastTimeToLive(int ttl) override;
  int SetMulticastLoopbackMode(bool loopback) override;
  int SetDiffServCodePoint(int dscp) override;
  bool IsReceiveIdle(int channel) override;
  void ClearReceiveRequest(int channel) override;
  bool IsReceiveIdleOn(aio::SocketHandle socket, int channel) override;
  int Listen(uint8_t service_id,
             int session_id,
             int serial,
             const net::IPEndPoint& endpoint,
             int backlog) override;
  int ListenOnPort(uint8_t service_id,
                   int session_id,
                   int serial,
                   uint16_t port,
                   int backlog) override;
  int Connect(uint8_t service_id,
              int session_id,
              int serial,
              const net::IPEndPoint& endpoint) override;
  int Recv(scoped_refptr<aio::IoEContext> context) override;
  int Send(int session_id, scoped_refptr<aio::IoEContext> context) override;
  int DrainDatagramSendQueue(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  int AccountDatagramReceive(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  StreamQueue* GetStreamChannel() override;
  DatagramSendQueue* GetDatagramChannel() override;
  bool UnregisterAll(int session_id) override;

  // The drive-specific step of Listen on a fresh handle: bind, listen and
  // whatever the drive needs to report connections.
  virtual int ListenImpl(aio::SocketHandle handle,
                         const struct sockaddr* address,
                         socklen_t length,
                         uint8_t service_id,
                         int session_id,
                         int serial,
                         int backlog,
                         int family) = 0;
  // The drive-specific step of Connect on a fresh handle.
  virtual int ConnectImpl(aio::SocketHandle handle,
                          uint8_t service_id,
                          int session_id,
                          int serial,
                          const net::IPEndPoint& endpoint) = 0;

 protected:
  explicit TcpSocket(IoEDrive* drive);

  aio::StreamBufferPool* GetStreamBufferPool() override;

 private:
  // A fresh stream handle of the endpoint's family.
  int MakeHandle(const net::IPEndPoint& endpoint,
                 int* family,
                 aio::SocketHandle* handle);
};

// The net error of a failed connect's errno: access denied becomes "network
// access denied", a time-out "connection timed out", a plain failure
// "connection failed", and an unreachable address "internet disconnected"
// when the machine is known to be offline.
int MapConnectError(int os_error, bool offline = false);

// A connected pair of non-blocking TCP handles over the loopback interface:
// 0 with both in `handles`, or -1 with nothing left open.
int CreateSocketPair(aio::SocketHandle handles[2]);

#endif  // CORE_AIO_ASYNCSOCKET_TCP_SOCKET_H_
