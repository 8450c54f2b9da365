// The socket object of a proxied session. It has no handle of its own: each
// operation goes to the proxy drive, which finds the socket's entry by key
// and forwards to the carrier socket (only once the proxy handshake is over,
// for everything that moves data). It keeps the carriers alive until it is
// destroyed, so bytes a closing callback still reads stay where they are.
#ifndef CORE_AIO_DRIVE_PROXY_PROXY_SOCKET_H_
#define CORE_AIO_DRIVE_PROXY_PROXY_SOCKET_H_

#include <cstdint>
#include <memory>
#include <string>

#include "core/aio/asyncsocket/async_socket.h"

namespace base {
class Lock;
}

namespace aio {

class ProxySocket;

// The socket type every proxied socket reports.
constexpr int kProxiedSocketType = 3;

// The proxy drive as its socket objects reach it: the operations of a
// proxied socket, on its service's thread, and its carrier under the
// drive's lock. The proxy drive implements it.
class ProxySocketDrive {
 public:
  virtual int ConnectSocket(ProxySocket* socket,
                            uint8_t service_id,
                            int session_id,
                            int serial,
                            const net::IPEndPoint& target) = 0;
  virtual int ListenSocket(ProxySocket* socket,
                           uint8_t service_id,
                           int session_id,
                           int serial,
                           uint16_t port,
                           int backlog) = 0;
  virtual int SendDatagram(ProxySocket* socket,
                           int session_id,
                           scoped_refptr<IoEContext> context,
                           const net::IPEndPoint* endpoint,
                           int64_t delay_us) = 0;
  // Session-side receive and send of an open socket: the context gets the
  // carrier's keys and goes to the carrier. Not open: -15.
  virtual int Recv(ProxySocket* socket, scoped_refptr<IoEContext> context) = 0;
  virtual int RecvFrom(ProxySocket* socket,
                       scoped_refptr<IoEContext> context) = 0;
  virtual int Send(ProxySocket* socket,
                   int session_id,
                   scoped_refptr<IoEContext> context) = 0;
  virtual bool IsReceiveIdleOn(ProxySocket* proxysock,
                               SocketHandle handle,
                               int channel) = 0;
  // The handshake's target once open (when it names an address), else the
  // carrier's peer; null before.
  virtual std::unique_ptr<net::IPEndPoint> GetRemoteAddress(
      ProxySocket* socket) = 0;

  // The lock that guards the drive's socket entries and their carriers.
  virtual base::Lock& carrier_lock() = 0;
  // Under carrier_lock(): the carrier of the socket with key `key`; null
  // when it has none, or when `open_only` and it is not open.
  virtual IoESocket* FindCarrierLocked(int key, bool open_only) = 0;

 protected:
  virtual ~ProxySocketDrive() = default;
};

class ProxySocket : public IoESocket {
 public:
  // `proxy` is the same drive as a proxy drive.
  ProxySocket(IoEDrive* drive,
              ProxySocketDrive* proxy,
              int key,
              std::shared_ptr<IoESocket> carrier,
              std::shared_ptr<IoESocket> control);
  // Closes (aborting) when still open.
  ~ProxySocket() override;

  // The key of the drive's entry; -1 once closed.
  int Socket() const { return key_; }

  int GetType() override;
  int SetSendBufferSize(int size) override;
  int GetSendBufferSize(int* size) override;
  int SetReceiveBufferSize(int size) override;
  int GetReceiveBufferSize(int* size) override;
  int SetNoDelay(bool no_delay) override;
  int GetNoDelay(bool* no_delay) override;
  int SetTransportOption1(int value) override;
  int GetTransportOption1(int* value) override;
  int SetTransportOption2(bool value) override;
  int GetTransportOption2(bool* value) override;
  int SetTransportOption3(bool value) override;
  int GetTransportOption3(bool* value) override;
  int SetTransportOption4(bool value) override;
  int GetTransportOption4(bool* value) override;
  int AllowAddressReuse() override;
  int AllowBroadcast() override;
  int JoinGroup(const net::IPAddress& group) override;
  int LeaveGroup(const net::IPAddress& group) override;
  int SetMulticastInterface(uint32_t interface_index) override;
  int SetMulticastTimeToLive(int ttl) override;
  int SetMulticastLoopbackMode(bool loopback) override;
  int SetDiffServCodePoint(int dscp) override;
  int SetTransportFlag(bool value) override;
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
  void Close(bool abort) override;
  int Recv(scoped_refptr<aio::IoEContext> context) override;
  int RecvFrom(scoped_refptr<aio::IoEContext> context) override;
  int Send(int session_id, scoped_refptr<aio::IoEContext> context) override;
  int SendTo(int session_id,
             scoped_refptr<aio::IoEContext> context,
             const net::IPEndPoint* endpoint,
             int64_t delay_us) override;
  int DrainStreamSendQueue(int session_id,
                           scoped_refptr<aio::IoEContext> context) override;
  int DrainDatagramSendQueue(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  int AccountStreamReceive(int session_id,
                           scoped_refptr<aio::IoEContext> context) override;
  int AccountDatagramReceive(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  StreamQueue* GetStreamChannel() override;
  DatagramSendQueue* GetDatagramChannel() override;
  bool UnregisterAll(int session_id) override;
  bool RegisterStatistics(int session_id) override;
  bool UnregisterStatistics(int session_id) override;
  bool RegisterSendDump(int session_id, const std::string& path) override;
  bool RegisterRecvDump(int session_id, const std::string& path) override;
  bool UnregisterSendDump(int session_id) override;
  bool UnregisterRecvDump(int session_id) override;
  bool IsStatisticsRegistered() override;
  bool IsRecvDumpRegistered() override;
  bool IsSendDumpRegistered() override;
  std::unique_ptr<net::IPEndPoint> GetLocalAddress() override;
  std::unique_ptr<net::IPEndPoint> GetRemoteAddress() override;

 private:
  ProxySocketDrive* proxy() const { return proxy_; }
  // The answer of a carrier operation: in every state, or only when open.
  template <typename R, typename Op>
  R AnyState(R closed, Op op);
  template <typename R, typename Op>
  R WhenOpen(R not_open, Op op);

  ProxySocketDrive* const proxy_;
  int key_;
  std::shared_ptr<IoESocket> carrier_;
  std::shared_ptr<IoESocket> control_;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_PROXY_SOCKET_H_
