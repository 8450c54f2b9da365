// A multiplexer owns one UDP socket that many reliable-UDP conversations and
// the engine's speed-test echo traffic share. Every received datagram passes
// one classifier on the multiplexer's thread: speed-test echo requests and
// reflected echo probes are answered in place to their sender, echo replies
// go to the shared-UDP echo sockets, control and conversation packets go to
// the conversation table. In the other direction the multiplexer is the only
// way out for the datagrams of the connections, endpoints and the table.
//
// Two variants (multiplexer_async.h, multiplexer_block.h) put it on a real
// socket; only the factory (multiplexer_factory.h) makes them.
#ifndef CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_H_
#define CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_H_

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/time.h"
#include "core/aio/drive/faketcp/socket_address_ref.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"
#include "net/ip_endpoint.h"
#include "net/sockaddr_storage.h"

namespace aio {

class DelaySendToQueue;
class Multiplexer;
class MultiplexerPacket;

// Service id under which the multiplexers' engine sockets report to the
// factory; every context a multiplexer issues carries it.
constexpr uint8_t kMultiplexerServiceId = 253;

// Socket flags of reliable-UDP sockets and multiplexers.
enum MultiplexerFlags : uint32_t {
  // Never through a proxy.
  kMultiplexerDirect = 1u << 0,
  // A socket of the inter-process channel drive.
  kMultiplexerIpc = 1u << 1,
};

// Highest conversation id a conversation packet may name (bits 30-31 zero).
constexpr uint32_t kMaxConversationId = 0x3FFFFFFF;

// Receiver of control and conversation packets (the conversation table).
// Called on the multiplexer's thread.
class KcpUnitedSink {
 public:
  // `datagram`'s buffer holds the whole datagram, header included; its
  // address is the sender. `listener_id` is the listener conversation id
  // set on this multiplexer's link, -1 when none.
  virtual void OnUdpPacket(scoped_refptr<Multiplexer> multiplexer,
                           scoped_refptr<IoEContext> datagram,
                           int32_t listener_id) = 0;
  // The multiplexer is gone for good; called by the factory on its thread.
  virtual void MultiplexerError(scoped_refptr<Multiplexer> multiplexer) = 0;

 protected:
  virtual ~KcpUnitedSink() = default;
};

// Receiver of speed-test echo replies (the shared-UDP echo sockets).
class SharedUdpUnitedSink {
 public:
  // On the multiplexer's thread.
  virtual void OnEchoReply(scoped_refptr<Multiplexer> multiplexer,
                           scoped_refptr<IoEContext> datagram) = 0;
  // On the factory's thread.
  virtual void MultiplexerError(scoped_refptr<Multiplexer> multiplexer) = 0;

 protected:
  virtual ~SharedUdpUnitedSink() = default;
};

// The multiplexer's link to the conversation table. The listener
// conversation id is set by the table's listen operation (any thread) and
// read by the classifier with every packet.
class KcpUnitedLink : public base::RefCountedThreadSafe<KcpUnitedLink> {
 public:
  explicit KcpUnitedLink(KcpUnitedSink* target) : target_(target) {}
  KcpUnitedLink(const KcpUnitedLink&) = delete;
  KcpUnitedLink& operator=(const KcpUnitedLink&) = delete;

  KcpUnitedSink* target() const { return target_; }
  int32_t listener_id() const {
    return listener_id_.load(std::memory_order_relaxed);
  }
  void set_listener_id(int32_t id) {
    listener_id_.store(id, std::memory_order_relaxed);
  }

 private:
  friend class base::RefCountedThreadSafe<KcpUnitedLink>;
  ~KcpUnitedLink() = default;

  KcpUnitedSink* const target_;
  std::atomic<int32_t> listener_id_{-1};
};

class SharedUdpUnitedLink
    : public base::RefCountedThreadSafe<SharedUdpUnitedLink> {
 public:
  explicit SharedUdpUnitedLink(SharedUdpUnitedSink* target) : target_(target) {}
  SharedUdpUnitedLink(const SharedUdpUnitedLink&) = delete;
  SharedUdpUnitedLink& operator=(const SharedUdpUnitedLink&) = delete;

  SharedUdpUnitedSink* target() const { return target_; }

 private:
  friend class base::RefCountedThreadSafe<SharedUdpUnitedLink>;
  ~SharedUdpUnitedLink() = default;

  SharedUdpUnitedSink* const target_;
};

class Multiplexer : public base::RefCountedThreadSafe<Multiplexer> {
 public:
  // Implemented by the factory.
  class Delegate {
   public:
    // The multiplexer with this id can no longer receive. Any thread.
    virtual void OnMultiplexerError(int32_t id) = 0;
    // Every multiplexer is to be dropped. Any thread.
    virtual void OnMultiplexerFactoryError() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // Socket buffer sizes of listener and connecting multiplexers.
  static constexpr int kListenBufferSize = 786432;
  static constexpr int kConnectBufferSize = 65536;
  // Receive block size; larger datagrams are lost.
  static constexpr uint32_t kReceiveBlockSize = 2048;

  Multiplexer(const Multiplexer&) = delete;
  Multiplexer& operator=(const Multiplexer&) = delete;

  // Sends. Any thread. 0 when the datagram was sent or handed to the
  // engine; a negative net error when it cannot leave: no socket (closed or
  // never opened), an address that is not IPv4/IPv6, or a failed send call.
  // A packet is sent with its header finished and is unchanged afterwards.
  virtual int SendTo(scoped_refptr<SocketAddressRef> address,
                     const uint8_t* data,
                     uint32_t length) = 0;
  virtual int SendTo(const net::SockaddrStorage& address,
                     const uint8_t* data,
                     uint32_t length) = 0;
  // The buffer's bytes: a packet buffer's own bytes and chunks, another
  // buffer's own bytes.
  virtual int SendToBuffer(scoped_refptr<SocketAddressRef> address,
                           scoped_refptr<BufferData> buffer) = 0;
  virtual int SendToBuffer(const net::SockaddrStorage& address,
                           scoped_refptr<BufferData> buffer) = 0;
  virtual int SendToPacket(scoped_refptr<SocketAddressRef> address,
                           MultiplexerPacket* packet) = 0;
  virtual int SendToPacket(const net::SockaddrStorage& address,
                           MultiplexerPacket* packet) = 0;
  // Header, packet payload, then the byte range, as one datagram.
  virtual int SendToPacketAndData(scoped_refptr<SocketAddressRef> address,
                                  MultiplexerPacket* packet,
                                  const uint8_t* data,
                                  uint32_t length) = 0;
  virtual int SendToPacketAndData(const net::SockaddrStorage& address,
                                  MultiplexerPacket* packet,
                                  const uint8_t* data,
                                  uint32_t length) = 0;
  // Header, packet payload, then the buffer's bytes, as one datagram.
  virtual int SendToPacketAndBuffer(scoped_refptr<SocketAddressRef> address,
                                    MultiplexerPacket* packet,
                                    scoped_refptr<BufferData> buffer) = 0;
  virtual int SendToPacketAndBuffer(const net::SockaddrStorage& address,
                                    MultiplexerPacket* packet,
                                    scoped_refptr<BufferData> buffer) = 0;

  // Opens the socket and starts the thread; true on success.
  virtual bool Initializ() = 0;
  // Stops the thread and closes the socket.
  virtual void Close() = 0;

  // Engine socket events (asynchronous variant; empty here). Any thread.
  virtual void OnConnect(int result, int key, int second_key);
  virtual void OnRecvFromDatagramChannel(scoped_refptr<IoEContext> context);
  virtual void OnSendFromDatagramChannel(scoped_refptr<IoEContext> context);

  // Links to the receivers, at most once each (a later call returns true
  // and changes nothing). Called by the factory under its lock.
  bool InitKcpUnited(KcpUnitedSink* kcp_united);
  bool InitSharedUdpUnited(SharedUdpUnitedSink* shared_udp_united);
  // Unlinks, runs every task posted to the thread so far and closes. After
  // it returns nothing more reaches the receivers. Never on the
  // multiplexer's own thread.
  void Terminate();

  // The classifier; on the multiplexer's thread. The context's buffer holds
  // the datagram, its address is the sender.
  void OnUdpDatagram(scoped_refptr<IoEContext> context);

  // SendToPacketAndBuffer on the delayed-send queue's thread, at once for a
  // zero delay, else after it. The packet is moved into the task. 0 when
  // queued, -15 when the multiplexer is closed.
  int DelaySendToPacketAndBuffer(scoped_refptr<SocketAddressRef> address,
                                 MultiplexerPacket packet,
                                 scoped_refptr<BufferData> buffer,
                                 base::TimeDelta delay);
  int DelaySendToBuffer(scoped_refptr<SocketAddressRef> address,
                        scoped_refptr<BufferData> buffer,
                        base::TimeDelta delay);
  // Any thread.
  void EnableHiResTimer(bool on);

  // The configured address with the current (bound) port.
  net::IPEndPoint GetLocalEndPoint() const;
  // Whether the configured endpoint (address and configured port) equals
  // `endpoint`.
  bool IsLocalEndPoint(const net::IPEndPoint& endpoint) const;
  // Empty before InitKcpUnited and after Terminate.
  scoped_refptr<KcpUnitedLink> GetKcpUnitedLink() const;
  uint32_t GetFlags() const { return flags_; }
  int32_t GetId() const { return id_; }
  bool IsListen() const { return listen_; }

 protected:
  friend class base::RefCountedThreadSafe<Multiplexer>;

  Multiplexer(Delegate* delegate,
              int32_t id,
              const net::IPEndPoint& local_endpoint,
              uint32_t flags,
              bool listen);
  virtual ~Multiplexer();

  // Hooks; empty by default.
  virtual void OnInitKcpUnited();
  virtual void OnInitSharedUdpUnited();
  virtual void OnTerminate();

  int BufferSize() const {
    return listen_ ? kListenBufferSize : kConnectBufferSize;
  }
  // The configured port, below 1 when the system chooses it.
  int32_t configured_port() const { return configured_port_; }
  void set_port(int32_t port) { port_.store(port, std::memory_order_relaxed); }
  const net::IPEndPoint& configured_endpoint() const { return local_endpoint_; }
  base::Thread* thread() { return &thread_; }
  Delegate* delegate() const { return delegate_; }

 private:
  // Thread-side link changes.
  void SetThreadLinks(scoped_refptr<KcpUnitedLink> kcp,
                      scoped_refptr<SharedUdpUnitedLink> shared,
                      bool set_kcp,
                      bool set_shared);
  void PassToKcpUnited(scoped_refptr<IoEContext> context);
  // Logs a dropped datagram: the first few, then every 1000th.
  void LogDrop(const char* reason, uint32_t length);
  void RunDelayedPacketSend(scoped_refptr<SocketAddressRef> address,
                            std::unique_ptr<MultiplexerPacket> packet,
                            scoped_refptr<BufferData> buffer);

  Delegate* const delegate_;
  const int32_t id_;
  const bool listen_;
  const uint32_t flags_;
  const int32_t configured_port_;
  std::atomic<int32_t> port_;
  const net::IPEndPoint local_endpoint_;
  base::Thread thread_;
  std::unique_ptr<DelaySendToQueue> delay_queue_;
  std::atomic<bool> terminated_{false};

  // Caller side: written under the factory's lock, read by any thread.
  mutable base::Lock link_lock_;
  scoped_refptr<KcpUnitedLink> kcp_link_;
  scoped_refptr<SharedUdpUnitedLink> shared_link_;
  // Thread side: the classifier's copies, touched only on the thread.
  scoped_refptr<KcpUnitedLink> thread_kcp_link_;
  scoped_refptr<SharedUdpUnitedLink> thread_shared_link_;
  uint32_t drop_count_ = 0;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_H_
