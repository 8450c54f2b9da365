// The stream socket of the IPC drive: a relayed connection or listener whose
// handle is a relay socket id. A connect takes its local port from the IPC
// port table (the remote address with the lowest free port from 1024); the
// socket is also its session's stream queue.
#ifndef CORE_AIO_DRIVE_IPC_IPC_TCP_SOCKET_H_
#define CORE_AIO_DRIVE_IPC_IPC_TCP_SOCKET_H_

#include <cstdint>

#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/ipc/ipc_socket_base.h"

class IpcTcpSocket : public IpcSocketBase, public StreamQueue {
 public:
  explicit IpcTcpSocket(IoEDrive* drive);
  ~IpcTcpSocket() override;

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
  int Recv(scoped_refptr<aio::IoEContext> context) override;
  int Send(int session_id, scoped_refptr<aio::IoEContext> context) override;
  int DrainDatagramSendQueue(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  int AccountDatagramReceive(int session_id,
                             scoped_refptr<aio::IoEContext> context) override;
  StreamQueue* GetStreamChannel() override;
  bool UnregisterAll(int session_id) override;

 protected:
  aio::StreamBufferPool* GetStreamBufferPool() override;
};

#endif  // CORE_AIO_DRIVE_IPC_IPC_TCP_SOCKET_H_
