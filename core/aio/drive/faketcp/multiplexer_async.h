// A multiplexer on a UDP socket of the network engine's drives (native,
// proxied or inter-process), so that its datagrams can go through a proxy
// or another process. Its socket events reach the factory as service 253
// and are moved to the multiplexer's thread, which is the only thread that
// uses the engine socket.
#ifndef CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_ASYNC_H_
#define CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_ASYNC_H_

#include <memory>

#include "core/aio/drive/faketcp/multiplexer.h"

class IoESharedData;
class IoESocket;

namespace aio {

class MultiplexerAsync : public Multiplexer {
 public:
  MultiplexerAsync(Delegate* delegate,
                   IoESharedData* shared_data,
                   int32_t id,
                   const net::IPEndPoint& local_endpoint,
                   uint32_t flags,
                   bool listen);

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

  void OnConnect(int result, int key, int second_key) override;
  void OnRecvFromDatagramChannel(scoped_refptr<IoEContext> context) override;
  void OnSendFromDatagramChannel(scoped_refptr<IoEContext> context) override;

 private:
  ~MultiplexerAsync() override;

  // A flat copy of header, payload and buffer bytes; null when there is
  // nothing to send.
  static scoped_refptr<PacketBuffer> Flatten(MultiplexerPacket* packet,
                                             const uint8_t* data,
                                             uint32_t length,
                                             BufferData* buffer);
  // Moves the buffer to the thread and sends it there.
  int PostSend(scoped_refptr<SocketAddressRef> address,
               scoped_refptr<BufferData> buffer);
  // On the thread.
  void EngineSend(scoped_refptr<SocketAddressRef> address,
                  scoped_refptr<BufferData> buffer);
  void PostReceive();
  scoped_refptr<IoEContext> NewContext(int32_t operation) const;
  bool KeysMatch(const IoEContext& context) const;

  IoESharedData* const shared_data_;
  // Set by Initializ before the thread starts, deleted by Close after it
  // stopped; used only on the thread in between.
  std::unique_ptr<IoESocket> socket_;
  std::atomic<bool> open_{false};
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_ASYNC_H_
