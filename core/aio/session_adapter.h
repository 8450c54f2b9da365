// A logical session over a physical one: several conversations share one
// real connection and are told apart by a session key whose bytes go in
// front of every message. The adapter has the whole session interface, so
// a handle module uses it like a real session: it answers with its own
// identity, forwards queries, sends and receive requests to the parent,
// puts the key's bytes before outgoing bodies, and refuses what a logical
// session cannot do (listen, connect, socket options, timers). Used on the
// thread of the service that owns the parent.
#ifndef CORE_AIO_SESSION_ADAPTER_H_
#define CORE_AIO_SESSION_ADAPTER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/ref_counted.h"
#include "core/aio/handle_module.h"
#include "core/aio/session.h"

namespace aio {

class SessionAdapter;

// Receives the close of a logical session; the dispatcher decides whether
// the peer must be told and when the conversation is forgotten.
class SessionForkDispatcher {
 public:
  virtual void CloseLogicalSession(SessionAdapter* session) = 0;

 protected:
  virtual ~SessionForkDispatcher() = default;
};

// State of a logical session closed on this side and waiting for the
// peer's acknowledgement.
constexpr int32_t kLogicalSessionClosed = 6;

class SessionAdapter : public Session {
 public:
  // `key` may be null (sends then go out unchanged); `module` may be null.
  SessionAdapter(SessionForkDispatcher* dispatcher,
                 scoped_refptr<Session> parent,
                 std::unique_ptr<SessionKey> key,
                 HandleModule* module);

  SessionKey* key() const { return key_.get(); }
  HandleModule* module() const { return module_; }
  const scoped_refptr<Session>& parent() const { return parent_; }
  bool IsClosed() const { return state_ == kLogicalSessionClosed; }
  void MarkClosed() { state_ = kLogicalSessionClosed; }
  // The next serial a logical session of this process gets.
  static int64_t PeekNextSerialForTesting();

  // Session:
  scoped_refptr<Session> GetLinkedSession() override;
  uint64_t GetKey() override;
  int GetSocketType() override;
  intptr_t GetSocketTag() override;
  bool IsSocketType2() override;
  bool IsFramed() override;
  int GetState() override;
  bool IsSameSession(const scoped_refptr<Session>& other) override;
  void SetUnframed() override;

  int Listen(const net::IPEndPoint& endpoint, int backlog) override;
  int ListenOnPort(uint16_t port, int backlog) override;
  int ListenEx(int a, int b, int c) override;
  int Connect(const net::IPEndPoint& endpoint,
              base::TimeDelta timeout) override;
  int Connect(const net::HostPortPair& host, base::TimeDelta timeout) override;
  int Connect(const net::IPEndPoint& endpoint,
              const net::IPEndPoint& local,
              base::TimeDelta timeout) override;

  // The convenience forms of the base lead to these four.
  using Session::Send;
  using Session::SendBytes;
  using Session::SendTo;
  using Session::SendToBytes;
  int SendBytes(uint16_t command,
                const void* bytes,
                int length,
                int flags,
                base::TimeDelta delay) override;
  int Send(uint16_t command,
           IoEPacketBuffer* buffer,
           int flags,
           base::TimeDelta delay) override;
  int SendToBytes(const net::IPEndPoint& address,
                  uint16_t command,
                  const void* bytes,
                  int length,
                  int flags,
                  base::TimeDelta delay) override;
  int SendTo(const net::IPEndPoint& address,
             uint16_t command,
             IoEPacketBuffer* buffer,
             int flags,
             base::TimeDelta delay) override;

  int NeedMoreData(uint32_t n, int channel) override;
  int NeedMoreDataOn(int channel) override;

  void GetLocalAddress(std::unique_ptr<net::IPEndPoint>* out) override;
  void GetRemoteAddress(std::unique_ptr<net::IPEndPoint>* out) override;
  int SetSendBufferSize(int size) override;
  int GetSendBufferSize() override;
  int SetReceiveBufferSize(int size) override;
  int GetReceiveBufferSize() override;
  int SetSocketFlag(bool no_delay) override;
  bool GetSocketFlag() override;
  int SetTuning1(int value) override;
  int GetTuning1() override;
  int SetTuning2(bool value) override;
  bool GetTuning2() override;
  int SetTuning3(bool value) override;
  bool GetTuning3() override;
  int SetTuning4(bool value) override;
  bool GetTuning4() override;
  int AllowAddressReuse() override;
  int AllowBroadcast() override;
  int JoinGroup(const net::IPAddress& group) override;
  int LeaveGroup(const net::IPAddress& group) override;
  int SetMulticastInterface(int interface_index) override;
  int SetMulticastTimeToLive(int ttl) override;
  int SetMulticastLoopbackMode(bool loopback) override;
  int SetDiffServCodePoint(int dscp) override;
  int SetSocketOption24(bool value) override;
  int GetPendingCount(int channel) override;

  int SetTimer(int id,
               base::TimeDelta delay,
               bool one_shot,
               bool at_once) override;
  int SetReceiveTimeout(base::TimeDelta delay) override;
  int SetKeepAliveTimer(base::TimeDelta delay) override;
  int KillTimer(int id) override;
  int KillReceiveTimeout() override;
  int KillKeepAliveTimer() override;

  bool RegTrafficStatistics() override;
  void UnregTrafficStatistics() override;
  bool IsTrafficStatisticsRegistered() override;
  int RegSendDump(const std::string& path) override;
  int RegRecvDump(const std::string& path) override;
  void UnregRecvDump() override;
  int UnregSendDump() override;
  bool IsSendDumpRegistered() override;
  bool IsRecvDumpRegistered() override;

 protected:
  ~SessionAdapter() override;
  // The close goes to the dispatcher, never to a service.
  void CloseInternal() override;

 private:
  // The buffer to send in place of `buffer` with the key's bytes in front,
  // or null when the key adds none. `command` is rewritten by the key.
  scoped_refptr<PacketBuffer> Prefix(IoEPacketBuffer* buffer,
                                     uint16_t* command);
  scoped_refptr<PacketBuffer> CopyBytes(const void* bytes, int length);

  SessionForkDispatcher* const dispatcher_;
  const scoped_refptr<Session> parent_;
  std::unique_ptr<SessionKey> key_;
  HandleModule* const module_;
  int32_t state_ = kSessionConnected;
  const int64_t serial_;
};

}  // namespace aio

#endif  // CORE_AIO_SESSION_ADAPTER_H_
