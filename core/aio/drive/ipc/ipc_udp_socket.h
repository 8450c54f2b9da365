// The datagram socket of the IPC drive. A listen opens it for datagrams on a
// server channel of its endpoint; a connect binds it to a local port taken
// from the IPC port table and keeps the remote endpoint as its default
// peer. One receive and one send at a time go to the drive; further sends
// wait in the queue.
#ifndef CORE_AIO_DRIVE_IPC_IPC_UDP_SOCKET_H_
#define CORE_AIO_DRIVE_IPC_IPC_UDP_SOCKET_H_

#include <cstdint>

#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/ipc/ipc_socket_base.h"

class IpcUdpSocket : public IpcSocketBase, public DatagramSendQueue {
 public:
  explicit IpcUdpSocket(IoEDrive* drive);
  ~IpcUdpSocket() override;

  int GetType() override;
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
  int ConnectFrom(uint8_t service_id,
                  int session_id,
                  int serial,
                  const net::IPEndPoint& local,
                  const net::IPEndPoint& remote) override;
  int Connect(uint8_t service_id,
              int session_id,
              int serial,
              const net::IPEndPoint& remote) override;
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
};

#endif  // CORE_AIO_DRIVE_IPC_IPC_UDP_SOCKET_H_
