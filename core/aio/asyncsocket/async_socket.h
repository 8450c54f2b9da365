// The socket object a session owns: one interface for every kind of drive
// socket (native stream and datagram sockets of each drive, proxied, relayed
// and reliable-UDP sockets). The base keeps the registration switches for
// traffic statistics and dumps, the stored endpoints and the send-queue
// drains; the transport operations belong to the drive sockets. Every
// operation runs on the owning service's thread; only the drive's RegEvent
// and PostControl reach the drive thread.
#ifndef CORE_AIO_ASYNCSOCKET_ASYNC_SOCKET_H_
#define CORE_AIO_ASYNCSOCKET_ASYNC_SOCKET_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/ref_counted.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

class IoEDrive;
class IoESharedData;
class StreamQueue;
class DatagramSendQueue;

// Channels a receive or queue operation is about.
enum SocketChannel : int {
  kStreamChannel = 0,
  kDatagramChannel = 1,
};

// Creation flags (`IoESocket::SetFlags`).
enum SocketCreateFlags : int16_t {
  kSocketWithoutProxy = 1 << 0,
  kSocketOnIpcDrive = 1 << 1,
};

class IoESocket {
 public:
  IoESocket(const IoESocket&) = delete;
  IoESocket& operator=(const IoESocket&) = delete;
  virtual ~IoESocket();

  // 0 stream, 1 datagram, 2 to 7 the reliable-UDP kinds.
  virtual int GetType() = 0;
  // The slots below that a kind does not have answer as their defaults
  // here say, so each socket class declares only what it does.

  // Socket options; native sockets answer -15 while no handle is open. A
  // kind without them takes them as set (0).
  virtual int SetSendBufferSize(int size);
  virtual int GetSendBufferSize(int* size);
  virtual int SetReceiveBufferSize(int size);
  virtual int GetReceiveBufferSize(int* size);
  // TCP_NODELAY; datagram sockets answer -2.
  virtual int SetNoDelay(bool no_delay);
  virtual int GetNoDelay(bool* no_delay);
  // Reliable-UDP transport options; other sockets answer 0.
  // 1: the KCP mode.
  virtual int SetTransportOption1(int value);
  virtual int GetTransportOption1(int* value);
  // 2: flush on the transport's timer instead of at once.
  virtual int SetTransportOption2(bool value);
  virtual int GetTransportOption2(bool* value);
  // 3: acknowledge without delay.
  virtual int SetTransportOption3(bool value);
  virtual int GetTransportOption3(bool* value);
  // 4: stream mode (bytes, not messages).
  virtual int SetTransportOption4(bool value);
  virtual int GetTransportOption4(bool* value);
  // Datagram options; stream sockets answer -2, other kinds 0.
  // Reuse and broadcast only before opening (else -2); the multicast
  // interface, time to live (0..255, else -4) and loopback only before
  // opening (else -23).
  virtual int AllowAddressReuse();
  virtual int AllowBroadcast();
  virtual int JoinGroup(const net::IPAddress& group);
  virtual int LeaveGroup(const net::IPAddress& group);
  virtual int SetMulticastInterface(uint32_t interface_index);
  virtual int SetMulticastTimeToLive(int ttl);
  virtual int SetMulticastLoopbackMode(bool loopback);
  virtual int SetDiffServCodePoint(int dscp);
  // Reliable-UDP only, the transport's high-resolution timer; other
  // sockets answer 0.
  virtual int SetTransportFlag(bool value);
  // True when no receive request is outstanding on the channel.
  virtual bool IsReceiveIdle(int channel) = 0;
  virtual void ClearReceiveRequest(int channel) = 0;
  // Made on every receive completion with the completed context's handle: a
  // completion nobody waits for, or one of an older handle.
  virtual bool IsReceiveIdleOn(aio::SocketHandle socket, int channel) = 0;
  // Every socket answers -2.
  virtual int ListenEx(uint8_t service_id,
                       int session_id,
                       int serial,
                       int a,
                       int b,
                       int c);
  // Stream: bind and listen. Datagram: open and bind. -23 when already
  // open, -108 for an invalid address.
  virtual int Listen(uint8_t service_id,
                     int session_id,
                     int serial,
                     const net::IPEndPoint& endpoint,
                     int backlog) = 0;
  // Listen on the wildcard address of the engine's family.
  virtual int ListenOnPort(uint8_t service_id,
                           int session_id,
                           int serial,
                           uint16_t port,
                           int backlog) = 0;
  // Every socket answers -2.
  virtual int Reserved31();
  // Connect from an explicit local endpoint; relayed sockets only (-2).
  virtual int ConnectFrom(uint8_t service_id,
                          int session_id,
                          int serial,
                          const net::IPEndPoint& local,
                          const net::IPEndPoint& remote);
  // Stream: connect. Datagram: open and connect.
  virtual int Connect(uint8_t service_id,
                      int session_id,
                      int serial,
                      const net::IPEndPoint& endpoint) = 0;
  // Hands the handle to the drive's PostControl and forgets it.
  virtual void Close(bool abort) = 0;
  // Stream receive and send, datagram receive and send: a kind without
  // the channel answers -2.
  virtual int Recv(scoped_refptr<aio::IoEContext> context);
  virtual int RecvFrom(scoped_refptr<aio::IoEContext> context);
  // Queued (answering -1) while another send of the channel is in flight.
  virtual int Send(int session_id, scoped_refptr<aio::IoEContext> context);
  // No endpoint: the stored remote endpoint; none stored is -108.
  virtual int SendTo(int session_id,
                     scoped_refptr<aio::IoEContext> context,
                     const net::IPEndPoint* endpoint,
                     int64_t delay_us);

  // Implemented here; drive sockets may override.
  // After a send completion: clears the in-flight flag when the completed
  // context was pending, then sends queued contexts until one stays pending
  // or fails.
  virtual int DrainStreamSendQueue(int session_id,
                                   scoped_refptr<aio::IoEContext> context);
  virtual int DrainDatagramSendQueue(int session_id,
                                     scoped_refptr<aio::IoEContext> context);
  // Received bytes into the statistics and the receive dump when on.
  virtual int AccountStreamReceive(int session_id,
                                   scoped_refptr<aio::IoEContext> context);
  virtual int AccountDatagramReceive(int session_id,
                                     scoped_refptr<aio::IoEContext> context);
  virtual StreamQueue* GetStreamChannel();
  virtual DatagramSendQueue* GetDatagramChannel();
  virtual bool UnregisterAll(int session_id);
  virtual bool RegisterStatistics(int session_id);
  virtual bool UnregisterStatistics(int session_id);
  virtual bool RegisterSendDump(int session_id, const std::string& path);
  virtual bool RegisterRecvDump(int session_id, const std::string& path);
  virtual bool UnregisterSendDump(int session_id);
  virtual bool UnregisterRecvDump(int session_id);
  virtual bool IsStatisticsRegistered();
  virtual bool IsRecvDumpRegistered();
  virtual bool IsSendDumpRegistered();
  // AF_INET or AF_INET6 for native sockets; 0 here.
  virtual int GetFamily();
  virtual std::unique_ptr<net::IPEndPoint> GetLocalAddress();
  virtual std::unique_ptr<net::IPEndPoint> GetRemoteAddress();
  virtual void SetUserText(const std::string& text);
  virtual void SetUserPort(int port);
  virtual std::string GetUserText();
  virtual int GetUserPort();

  void SetLocalAddress(const net::IPEndPoint& endpoint);
  void SetRemoteAddress(const net::IPEndPoint& endpoint);
  void SetFlags(int16_t flags) { create_flags_ = flags; }
  int16_t flags() const { return create_flags_; }
  // Requests waiting in the channel's send queue; 0 without a queue.
  int GetPendingSendCount(int channel);
  // Close request for an accepted handle that gets no socket object.
  void CloseAccepted(aio::SocketHandle handle, bool abort);
  IoEDrive* GetDrive() const { return drive_; }

 protected:
  explicit IoESocket(IoEDrive* drive);

  // A new context with the caller's ids, the operation and the handle.
  static scoped_refptr<aio::IoEContext> NewContext(uint8_t service_id,
                                                   int session_id,
                                                   int serial,
                                                   int operation,
                                                   aio::SocketHandle handle);
  // Sent bytes into the statistics and the send dump when on, for a send
  // about to start.
  void AccountSend(int session_id,
                   const scoped_refptr<aio::IoEContext>& context);

  // Bit 0 statistics, bit 1 send dump, bit 2 receive dump.
  int16_t registration_flags_ = 0;
  int16_t create_flags_ = 0;
  IoEDrive* const drive_;
  std::unique_ptr<net::IPEndPoint> local_endpoint_;
  std::unique_ptr<net::IPEndPoint> remote_endpoint_;
};

// A socket of `socket_type` on the engine's drive: the IPC drive with flags
// bit 1; otherwise the native drive of the drive model (falling back to the
// other native drive), through the proxy drive when a proxy is configured
// and flags bit 0 is clear. Null when no drive can make it.
IoESocket* CreateAioSocket(IoESharedData* shared_data,
                           int socket_type,
                           int16_t flags);

#endif  // CORE_AIO_ASYNCSOCKET_ASYNC_SOCKET_H_
