// A multiplexer on a native UDP socket of its own: the multiplexer's thread
// sits in a blocking receive, sends run synchronously on the callers'
// threads. A second, unbound socket sends one-byte wake-up datagrams to the
// first so that tasks posted to the thread (link changes, termination) get
// to run between two datagrams.
#ifndef CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_BLOCK_H_
#define CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_BLOCK_H_

#include <sys/uio.h>

#include <atomic>

#include "core/aio/drive/faketcp/multiplexer.h"

namespace aio {

class MultiplexerBlock : public Multiplexer {
 public:
  // `network_status` is the engine's network-status monitor switch: when
  // set, a dead socket is reported to the delegate and the loop ends.
  MultiplexerBlock(Delegate* delegate,
                   int32_t id,
                   const net::IPEndPoint& local_endpoint,
                   uint32_t flags,
                   bool listen,
                   bool network_status);

  int SendTo(scoped_refptr<SocketAddressRef> address,
             const uint8_t* data,
             uint32_t length) override;
  int SendTo(const net::SockaddrStorage& address,
             const uint8_t* data,
             uint32_t length) override;
  int SendToBuffer(scoped_refptr<SocketAddressRef> address,
                   scoped_refptr<BufferData> buffer) override;
  int SendToBuffer(const net::SockaddrStorage& address,
                   scoped_refptr<BufferData> buffer) override;
  int SendToPacket(scoped_refptr<SocketAddressRef> address,
                   MultiplexerPacket* packet) override;
  int SendToPacket(const net::SockaddrStorage& address,
                   MultiplexerPacket* packet) override;
  int SendToPacketAndData(scoped_refptr<SocketAddressRef> address,
                          MultiplexerPacket* packet,
                          const uint8_t* data,
                          uint32_t length) override;
  int SendToPacketAndData(const net::SockaddrStorage& address,
                          MultiplexerPacket* packet,
                          const uint8_t* data,
                          uint32_t length) override;
  int SendToPacketAndBuffer(scoped_refptr<SocketAddressRef> address,
                            MultiplexerPacket* packet,
                            scoped_refptr<BufferData> buffer) override;
  int SendToPacketAndBuffer(const net::SockaddrStorage& address,
                            MultiplexerPacket* packet,
                            scoped_refptr<BufferData> buffer) override;

  bool Initializ() override;
  void Close() override;

  // The bound socket's handle, -1 when closed. For tests.
  int native_socket_for_testing() const { return socket_.load(); }

 protected:
  void OnInitKcpUnited() override;
  void OnInitSharedUdpUnited() override;
  void OnTerminate() override;

 private:
  ~MultiplexerBlock() override;

  // One blocking receive; re-posts itself while running.
  void RecvFrom();
  void WakeUp();
  // One gathered send of header, payload, then the byte range or the
  // buffer's pieces; 0 for an empty list.
  int GatherSend(const struct sockaddr* address,
                 socklen_t address_length,
                 MultiplexerPacket* packet,
                 const uint8_t* data,
                 uint32_t length,
                 BufferData* buffer);
  int SendMessage(const struct sockaddr* address,
                  socklen_t address_length,
                  const struct iovec* pieces,
                  size_t count);
  void CloseSockets();

  const bool network_status_;
  std::atomic<bool> running_{false};
  // Written by Initializ before the thread starts and by Close after it has
  // stopped; read concurrently in between.
  std::atomic<int> socket_{-1};
  std::atomic<int> self_check_socket_{-1};
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_BLOCK_H_
