// A drive for socket tests: real non-blocking handles, every handed-in
// context recorded, scripted results per operation, closes performed at
// once. Used on one thread.
#ifndef CORE_AIO_ASYNCSOCKET_TESTS_SUPPORT_FAKE_DRIVE_H_
#define CORE_AIO_ASYNCSOCKET_TESTS_SUPPORT_FAKE_DRIVE_H_

#include <map>
#include <vector>

#include "core/aio/asyncsocket/tcp_socket.h"
#include "core/aio/asyncsocket/udp_socket.h"
#include "core/aio/drive/drive_base.h"

class FakeDrive : public IoEDrive {
 public:
  explicit FakeDrive(IoESharedData* shared_data = nullptr);
  ~FakeDrive() override;

  bool Start() override;
  void Terminate() override;
  int GetDriveIndex() override;
  aio::SocketHandle CreatePlatformSocket(int family,
                                         int type,
                                         int protocol,
                                         int* error) override;
  // Records the context; closes kOperClose handles; answers the scripted
  // result of the operation (OK by default) and marks sends answered with
  // ERR_IO_PENDING as pending, as a real drive does.
  int RegEvent(scoped_refptr<aio::IoEContext> context) override;
  IoESocket* CreateSocket(aio::SocketHandle handle,
                          int socket_type,
                          int family) override;
  IoESocket* CreateSocket(int socket_type) override;

  // Contexts of one operation, in order.
  std::vector<scoped_refptr<aio::IoEContext>> Events(int operation) const;
  size_t CountOf(int operation) const { return Events(operation).size(); }

  std::map<int, int> results;  // operation -> answer
  int create_error = 0;        // non-zero: CreatePlatformSocket fails with it
  int created = 0;
  std::vector<aio::SocketHandle> closed;
  std::vector<scoped_refptr<aio::IoEContext>> events;
};

// A stream socket whose drive steps are plain socket calls: listen binds and
// listens, connect starts a non-blocking connect and registers kOperConnect.
class PlainTcpSocket : public TcpSocket {
 public:
  explicit PlainTcpSocket(IoEDrive* drive) : TcpSocket(drive) {}
  int ListenImpl(aio::SocketHandle handle,
                 const struct sockaddr* address,
                 socklen_t length,
                 uint8_t service_id,
                 int session_id,
                 int serial,
                 int backlog,
                 int family) override;
  int ConnectImpl(aio::SocketHandle handle,
                  uint8_t service_id,
                  int session_id,
                  int serial,
                  const net::IPEndPoint& endpoint) override;
  int connect_impl_result = 0;  // non-zero: ConnectImpl answers it
  using StreamQueue::set_stream_buffer_pool;
};

// A datagram socket whose attach step only binds.
class PlainUdpSocket : public UdpSocket {
 public:
  explicit PlainUdpSocket(IoEDrive* drive) : UdpSocket(drive) {}
  int Attach(aio::SocketHandle handle,
             int family,
             const net::IPEndPoint& endpoint) override;
};

#endif  // CORE_AIO_ASYNCSOCKET_TESTS_SUPPORT_FAKE_DRIVE_H_
