// The datagram socket of the native drives. Options that need a closed
// socket (address reuse, broadcast, the multicast settings) are kept until
// the handle opens on Listen or Connect; then one receive and one send at a
// time go to the drive, further sends waiting in the queue. A connected
// datagram socket only keeps a default peer. The drive-specific step of
// opening a handle (`Attach`) belongs to the drive's subclass.
#ifndef CORE_AIO_ASYNCSOCKET_UDP_SOCKET_H_
#define CORE_AIO_ASYNCSOCKET_UDP_SOCKET_H_

#include <cstdint>

#include "core/aio/asyncsocket/native_socket_base.h"
#include "core/aio/asyncsocket/socket_queue.h"

class UdpSocket : public NativeSocketBase, public DatagramSendQueue {
 public:
  ~UdpSocket() override;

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
  int RecvFrom(scoped_refptr<aio::IoEContext> context) override;
  int SendTo(int session_id,
             scoped_refptr<aio::IoEContext> context,
             const net::IPEndPoint* endpoint,
             int64_t delay_us) override;
  int DrainStreamSendQueue(int session_id,
                           scoped_refptr<aio::IoEContext> context) override;
  int AccountStreamReceive(int session_id,
                           scoped_refptr<aio::IoEContext> context) override;
  int AccountDatagramReceive(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  DatagramSendQueue* GetDatagramChannel() override;
  bool UnregisterAll(int session_id) override;

  // The drive-specific step of opening: binds `handle` to `endpoint`.
  virtual int Attach(aio::SocketHandle handle,
                     int family,
                     const net::IPEndPoint& endpoint) = 0;

  int option_bits() const { return option_bits_; }
  uint32_t multicast_interface() const { return multicast_interface_; }
  int multicast_ttl() const { return multicast_ttl_; }

 protected:
  explicit UdpSocket(IoEDrive* drive);

  // Makes a handle of the endpoint's family, applies the kept options and
  // attaches it; the socket keeps the handle when every step succeeded.
  int Open(const net::IPEndPoint& endpoint);

 private:
  int option_bits_ = 4;
  uint32_t multicast_interface_ = 0;
  int multicast_ttl_ = 1;
  // The socket's traffic-class flow (see qos_flow.h).
  intptr_t qos_handle_ = 0;
  uint32_t flow_id_ = 0;
};

#endif  // CORE_AIO_ASYNCSOCKET_UDP_SOCKET_H_
