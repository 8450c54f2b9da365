// One socket of a service: a connection, a listener or a datagram endpoint,
// handed to the application's handler and held by reference on the service's
// thread. Connects, sends, receive requests, timers and close go to the
// owning service; options, statistics, dumps and addresses to the socket.
#ifndef CORE_AIO_SESSION_H_
#define CORE_AIO_SESSION_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/time.h"
#include "core/aio/input_warnings.h"
#include "core/aio/packet_buffer.h"
#include "net/host_port_pair.h"
#include "net/ip_address.h"
#include "net/ip_endpoint.h"

class IoESocket;

namespace aio {

class ServiceClock;
class Session;

// Session states, set by the service.
enum SessionState : int32_t {
  kSessionIdle = 0,
  kSessionConnecting = 2,
  kSessionListening = 3,
  kSessionConnected = 5,
};

// Timer ids 0..31 belong to the application; these two to the service.
constexpr int kReceiveTimeoutTimerId = 32;
constexpr int kKeepAliveTimerId = 33;

// Command of a raw send: the bytes go out without a header.
constexpr uint16_t kRawCommand = 0xFFFF;
// The largest datagram send: total length of a packet buffer, and body of
// caller bytes.
constexpr uint32_t kMaxDatagramBufferLength = 962;
constexpr int kMaxDatagramBytesLength = 2048;

// An armed session timer; the service checks `active` when it fires.
class SessionTimer : public base::RefCounted<SessionTimer> {
 public:
  SessionTimer(int id, bool one_shot, base::TimeDelta delay)
      : id(id), one_shot(one_shot), delay(delay) {}

  const int id;
  const bool one_shot;
  bool active = true;
  const base::TimeDelta delay;

 private:
  friend class base::RefCounted<SessionTimer>;
  ~SessionTimer() = default;
};

// The service a session belongs to, as the session forwards to it: connects,
// listens, sends, receive requests, timers, close and the hand-over to
// another service. Implemented by the engine's ServiceImpl; called on the
// service thread only.
class SessionService {
 public:
  // The clock of the service's timers and activity stamps.
  virtual ServiceClock* clock() const = 0;
  virtual int Connect(scoped_refptr<Session> session,
                      const net::IPEndPoint& endpoint,
                      base::TimeDelta timeout) = 0;
  virtual int Connect(scoped_refptr<Session> session,
                      const std::string& host,
                      uint16_t port,
                      base::TimeDelta timeout) = 0;
  virtual int Connect(scoped_refptr<Session> session,
                      const net::IPEndPoint& endpoint,
                      const net::IPEndPoint& local,
                      base::TimeDelta timeout) = 0;
  virtual int Listen(scoped_refptr<Session> session,
                     const net::IPEndPoint& endpoint,
                     int backlog) = 0;
  virtual int ListenOnPort(scoped_refptr<Session> session,
                           uint16_t port,
                           int backlog) = 0;
  virtual int ListenEx(scoped_refptr<Session> session, int a, int b, int c) = 0;
  virtual int SendStream(scoped_refptr<Session> session,
                         scoped_refptr<PacketBuffer> buffer,
                         uint16_t command,
                         int flags,
                         base::TimeDelta delay) = 0;
  virtual int SendDatagram(scoped_refptr<Session> session,
                           scoped_refptr<PacketBuffer> buffer,
                           uint16_t command,
                           int flags,
                           const net::IPEndPoint* address,
                           base::TimeDelta delay) = 0;
  virtual int NeedMoreData(scoped_refptr<Session> session,
                           uint32_t n,
                           int channel) = 0;
  virtual int SetSessionTimer(scoped_refptr<Session> session,
                              scoped_refptr<SessionTimer> timer,
                              bool at_once) = 0;
  virtual void CloseSession(scoped_refptr<Session> session) = 0;
  // Blocks until the target service took the session or refused it.
  virtual bool HandOverSession(scoped_refptr<Session> session,
                               uint16_t command,
                               const uint8_t* body,
                               uint32_t body_length,
                               const net::IPEndPoint* sender,
                               int32_t datagram,
                               uint8_t target_service_id) = 0;

 protected:
  virtual ~SessionService() = default;
};

class Session : public base::RefCounted<Session> {
 public:
  // Takes ownership of `socket`. The serial is the next engine serial.
  Session(SessionService* service, uint32_t id, IoESocket* socket, bool framed);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  virtual scoped_refptr<Session> GetLinkedSession();
  // serial * 2^32 + id.
  virtual uint64_t GetKey();
  virtual int GetSocketType();
  virtual intptr_t GetSocketTag();
  virtual bool IsSocketType2();
  virtual bool IsFramed();
  virtual int GetState();
  virtual bool IsSameSession(const scoped_refptr<Session>& other);
  virtual void SetUnframed();

  virtual int Listen(const net::IPEndPoint& endpoint, int backlog);
  virtual int ListenOnPort(uint16_t port, int backlog);
  virtual int ListenEx(int a, int b, int c);
  virtual int Connect(const net::IPEndPoint& endpoint, base::TimeDelta timeout);
  virtual int Connect(const net::HostPortPair& host, base::TimeDelta timeout);
  virtual int Connect(const net::IPEndPoint& endpoint,
                      const net::IPEndPoint& local,
                      base::TimeDelta timeout);

  // Framed sends: `bytes` start with 8 bytes of header room (0 on an
  // unframed session) followed by `length` body bytes. 0 when accepted.
  virtual int SendBytes(uint16_t command,
                        const void* bytes,
                        int length,
                        int flags);
  virtual int Send(uint16_t command, IoEPacketBuffer* buffer, int flags);
  virtual int SendBytes(const void* bytes, int length);
  virtual int Send(IoEPacketBuffer* buffer);
  virtual int SendBytes(uint16_t command,
                        const void* bytes,
                        int length,
                        int flags,
                        base::TimeDelta delay);
  virtual int Send(uint16_t command,
                   IoEPacketBuffer* buffer,
                   int flags,
                   base::TimeDelta delay);
  virtual int SendBytes(const void* bytes, int length, base::TimeDelta delay);
  virtual int Send(IoEPacketBuffer* buffer, base::TimeDelta delay);
  virtual int SendToBytes(const net::IPEndPoint& address,
                          uint16_t command,
                          const void* bytes,
                          int length,
                          int flags);
  virtual int SendTo(const net::IPEndPoint& address,
                     uint16_t command,
                     IoEPacketBuffer* buffer,
                     int flags);
  virtual int SendToBytes(const net::IPEndPoint& address,
                          const void* bytes,
                          int length);
  virtual int SendTo(const net::IPEndPoint& address, IoEPacketBuffer* buffer);
  virtual int SendToBytes(const net::IPEndPoint& address,
                          uint16_t command,
                          const void* bytes,
                          int length,
                          int flags,
                          base::TimeDelta delay);
  virtual int SendTo(const net::IPEndPoint& address,
                     uint16_t command,
                     IoEPacketBuffer* buffer,
                     int flags,
                     base::TimeDelta delay);
  virtual int SendToBytes(const net::IPEndPoint& address,
                          const void* bytes,
                          int length,
                          base::TimeDelta delay);
  virtual int SendTo(const net::IPEndPoint& address,
                     IoEPacketBuffer* buffer,
                     base::TimeDelta delay);

  // A framed session asking for 1 to 7 bytes asks for 8 (a header).
  virtual int NeedMoreData(uint32_t n, int channel);
  virtual int NeedMoreDataOn(int channel);

  virtual void GetLocalAddress(std::unique_ptr<net::IPEndPoint>* out);
  virtual void GetRemoteAddress(std::unique_ptr<net::IPEndPoint>* out);
  virtual int SetSendBufferSize(int size);
  virtual int GetSendBufferSize();
  virtual int SetReceiveBufferSize(int size);
  virtual int GetReceiveBufferSize();
  virtual int SetSocketFlag(bool no_delay);
  virtual bool GetSocketFlag();
  virtual int SetTuning1(int value);
  virtual int GetTuning1();
  virtual int SetTuning2(bool value);
  virtual bool GetTuning2();
  virtual int SetTuning3(bool value);
  virtual bool GetTuning3();
  virtual int SetTuning4(bool value);
  virtual bool GetTuning4();
  virtual int AllowAddressReuse();
  virtual int AllowBroadcast();
  virtual int JoinGroup(const net::IPAddress& group);
  virtual int LeaveGroup(const net::IPAddress& group);
  virtual int SetMulticastInterface(int interface_index);
  virtual int SetMulticastTimeToLive(int ttl);
  virtual int SetMulticastLoopbackMode(bool loopback);
  virtual int SetDiffServCodePoint(int dscp);
  virtual int SetSocketOption24(bool value);
  // Channel 1: the datagram channel's queued sends; otherwise the stream
  // channel's plus the sends waiting in the bandwidth controller.
  virtual int GetPendingCount(int channel);

  // -5 without socket, -15 unless connected, -7 when the id is armed.
  virtual int SetTimer(int id,
                       base::TimeDelta delay,
                       bool one_shot,
                       bool at_once);
  virtual int SetReceiveTimeout(base::TimeDelta delay);
  virtual int SetKeepAliveTimer(base::TimeDelta delay);
  virtual int KillTimer(int id);
  virtual int KillReceiveTimeout();
  virtual int KillKeepAliveTimer();

  virtual bool RegTrafficStatistics();
  virtual void UnregTrafficStatistics();
  virtual bool IsTrafficStatisticsRegistered();
  // The dump operations take the path prefix of the dump files.
  virtual int RegSendDump(const std::string& path);
  virtual int RegRecvDump(const std::string& path);
  virtual void UnregRecvDump();
  virtual int UnregSendDump();
  virtual bool IsSendDumpRegistered();
  virtual bool IsRecvDumpRegistered();

  // Runs the close callback once, then has the service close the session.
  void Close();
  // Closes and drops the holder's reference; 0 for an empty holder.
  static int CloseAndRelease(scoped_refptr<Session>* holder);
  void SetCloseCallback(base::OnceClosure callback);
  void SetUserData(uint64_t value) { user_data_ = value; }
  uint64_t& GetUserData() { return user_data_; }
  // The owner's context pair (an object and a value); the engine never
  // reads it. Owners point it back at their per-session record.
  void SetContext(void* object, int32_t value) {
    context_object_ = object;
    context_value_ = value;
  }
  void* GetContextObject() const { return context_object_; }
  int32_t GetContextValue() const { return context_value_; }
  bool IsValid() const { return socket_ != nullptr; }
  // The socket's stored endpoints; nothing without socket.
  void SetLocalAddress(const net::IPEndPoint& endpoint);
  void SetRemoteAddress(const net::IPEndPoint& endpoint);

  // The service's side.
  uint32_t id() const { return id_; }
  uint32_t serial() const { return serial_; }
  SessionService* service() const { return service_; }
  IoESocket* socket() const { return socket_.get(); }
  // Takes the socket away (a closed session keeps none).
  std::unique_ptr<IoESocket> TakeSocket();
  void set_state(int32_t state) { state_ = state; }
  void set_id(uint32_t id) { id_ = id; }
  void set_service(SessionService* service) { service_ = service; }
  base::TimeTicks last_receive() const { return last_receive_; }
  base::TimeTicks last_send() const { return last_send_; }
  void set_last_receive(base::TimeTicks t) { last_receive_ = t; }
  void set_last_send(base::TimeTicks t) { last_send_ = t; }
  // Each connect attempt gets its own number, so that a time-out armed for
  // an earlier attempt can tell it is stale.
  uint32_t BeginConnectAttempt() { return ++connect_attempt_; }
  uint32_t connect_attempt() const { return connect_attempt_; }
  // Sends held back by bandwidth control, before the socket's queue.
  int32_t queued_sends() const { return queued_sends_; }
  uint64_t queued_send_bytes() const { return queued_send_bytes_; }
  void AddQueuedSend(uint64_t bytes) {
    ++queued_sends_;
    queued_send_bytes_ += bytes;
  }
  void RemoveQueuedSend(uint64_t bytes);
  // The rate limit of this session's warnings about its peer's input.
  InputWarnings* input_warnings();
  // Datagrams dropped as malformed since the session was made.
  uint64_t dropped_datagrams() const { return dropped_datagrams_; }
  void CountDroppedDatagram() { ++dropped_datagrams_; }
  // When the session's send queue last went over its bound; null while
  // under it.
  base::TimeTicks send_queue_full_since() const {
    return send_queue_full_since_;
  }
  void set_send_queue_full_since(base::TimeTicks t) {
    send_queue_full_since_ = t;
  }
  // Marks every armed timer inactive and forgets them.
  void ClearTimers();
  const std::vector<scoped_refptr<SessionTimer>>& timers() const {
    return timers_;
  }

 protected:
  friend class base::RefCounted<Session>;
  virtual ~Session();

  // The service side of Close.
  virtual void CloseInternal();

  // The service thread, bound at the first checked call; a logical session
  // checks its own operations with it too.
  SEQUENCE_CHECKER(sequence_checker_);

 private:
  int SendCopy(uint16_t command,
               const void* bytes,
               int length,
               int flags,
               const net::IPEndPoint* address,
               base::TimeDelta delay);
  int SendBuffer(uint16_t command,
                 IoEPacketBuffer* buffer,
                 int flags,
                 const net::IPEndPoint* address,
                 base::TimeDelta delay);
  int HeaderRoom() const { return framed_ ? 8 : 0; }
  // Deactivates and forgets the timers.
  void DropTimers();

  uint64_t user_data_ = 0;
  void* context_object_ = nullptr;
  int32_t context_value_ = 0;
  base::OnceClosure close_callback_;
  const uint32_t serial_;
  bool framed_;
  uint32_t id_;
  int32_t state_ = kSessionIdle;
  int32_t queued_sends_ = 0;
  uint64_t queued_send_bytes_ = 0;
  uint32_t connect_attempt_ = 0;
  std::unique_ptr<IoESocket> socket_;
  base::TimeTicks last_receive_;
  base::TimeTicks last_send_;
  SessionService* service_;
  std::vector<scoped_refptr<SessionTimer>> timers_;
  std::unique_ptr<InputWarnings> input_warnings_;
  uint64_t dropped_datagrams_ = 0;
  base::TimeTicks send_queue_full_since_;
};

// Bits of a session id.
inline int SessionSlotIndex(uint32_t id) {
  return static_cast<int>(id & 0xFFFF);
}
inline int SessionSocketType(uint32_t id) {
  return static_cast<int>((id >> 16) & 0xF);
}
inline int SessionDriveIndex(uint32_t id) {
  return static_cast<int>((id >> 20) & 0xF);
}
inline uint8_t SessionServiceId(uint32_t id) {
  return static_cast<uint8_t>(id >> 24);
}

}  // namespace aio

#endif  // CORE_AIO_SESSION_H_
