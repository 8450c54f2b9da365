// What a program module sees of the network engine: it implements a
// Handler, registers it under a one-byte service id, receives the service
// interface and fills the callback table through which every event of its
// service reaches it on the service thread. Sessions are made through the
// per-drive session factories that the free getters hand out.
#ifndef CORE_AIO_HANDLER_H_
#define CORE_AIO_HANDLER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "net/ip_endpoint.h"

namespace aio {

class IoEService;
class ServiceImpl;
// The records of the speed test; they belong to the speed-test manager.
struct TestAddress;
struct TestResult;

// The thirteen callbacks of a service, in their fixed order. Any may be
// empty; an empty one drops its event. All run on the service thread.
struct ServiceCallbacks {
  using SessionRef = scoped_refptr<Session>;

  // 0: (timer id, user value given to SetTimer).
  base::RepeatingCallback<void(int32_t, const uint64_t&)> on_timer;
  // 1: (request id, results, user data).
  base::RepeatingCallback<
      void(int32_t, const std::vector<ResolvedHost>&, const uint64_t&)>
      on_host_resolved;
  // 2: (task id, results, best index or -1, user data, result code).
  base::RepeatingCallback<void(int32_t,
                               const std::vector<TestResult>&,
                               int32_t,
                               const uint64_t&,
                               int32_t)>
      on_test_result;
  // 3: (session, local endpoint, remote endpoint); either may be null.
  base::RepeatingCallback<
      void(const SessionRef&, const net::IPEndPoint*, const net::IPEndPoint*)>
      on_accepted;
  // 4: (session, text attribute, integer attribute) of reliable-UDP sockets.
  base::RepeatingCallback<void(const SessionRef&, const std::string&, uint16_t)>
      on_reliable_udp_accepted;
  // 5: (session, command, body, body length). An unframed session gets
  // 0xFFFF and may lower the count to the bytes it consumed.
  base::RepeatingCallback<
      void(const SessionRef&, uint16_t, const uint8_t*, uint32_t*)>
      on_stream_pdu;
  // 6: (session, command, body, body length, sender).
  base::RepeatingCallback<void(const SessionRef&,
                               uint16_t,
                               const uint8_t*,
                               uint32_t,
                               const net::IPEndPoint&)>
      on_datagram_pdu;
  // 7: (session, timer id 0..31).
  base::RepeatingCallback<void(const SessionRef&, int32_t)> on_session_timer;
  // 8: (session, send requests still queued, channel 0 stream / 1 datagram).
  base::RepeatingCallback<void(const SessionRef&, int32_t, int32_t)>
      on_send_done;
  // 9: nothing received for the receive time-out.
  base::RepeatingCallback<void(const SessionRef&)> on_receive_timeout;
  // 10: nothing sent for the keep-alive time.
  base::RepeatingCallback<void(const SessionRef&)> on_send_idle;
  // 11: (result, session): a connect attempt ended.
  base::RepeatingCallback<void(int32_t, const SessionRef&)> on_connected;
  // 12: (error, session): an established or listening session failed.
  base::RepeatingCallback<void(int32_t, const SessionRef&)> on_session_error;
};

// Implemented by the program's modules. The handler outlives its
// registration.
class Handler {
 public:
  // Once, on the service thread, at the end of the service's start. The
  // handler fills `callbacks`, which the service keeps.
  virtual void OnInitialize(IoEService* service,
                            ServiceCallbacks* callbacks) = 0;
  // Once, on the service thread, first thing when the service goes away.
  // The handler drops every session and factory it holds.
  virtual void OnUninitialize() = 0;

 protected:
  ~Handler() = default;
};

// The service as the handler reaches it; every operation runs on the
// service thread. The handler never deletes it.
class IoEService {
 public:
  virtual uint8_t GetServiceId() = 0;
  virtual scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() = 0;
  // The session of a key (serial << 32 | id), or null.
  virtual scoped_refptr<Session> FindSession(uint64_t key) = 0;
  virtual void CloseSessionById(uint64_t key) = 0;
  virtual int GetSessionCount() = 0;
  // False when the id is armed already.
  virtual bool SetTimer(int32_t id,
                        const base::TimeDelta& delay,
                        const uint64_t& user_value,
                        bool one_shot,
                        bool at_once) = 0;
  virtual bool KillTimer(int32_t id) = 0;
  // A request id (never -1); the answer comes through on_host_resolved.
  virtual int32_t HostResolve(const std::vector<std::string>& hosts,
                              uint64_t user_data) = 0;
  virtual void CancelHostResolve(int32_t request_id) = 0;
  // A task id, or -1 when no test could be started.
  virtual int32_t StartTestRequest(const std::vector<TestAddress>& addresses,
                                   int32_t rounds,
                                   int32_t size,
                                   int32_t protocol,
                                   uint64_t user_data) = 0;
  virtual void CancelTestRequest(int32_t task_id) = 0;
  virtual void SetSendBandwidthControl(bool enable, int32_t kbps) = 0;
  virtual void SetRecvBandwidthControl(bool enable, int32_t kbps) = 0;
  virtual void RegBandwidthClient() = 0;
  virtual void UnregBandwidthClient() = 0;
  virtual void EnableHiResTimer(bool enable) = 0;
  virtual ServiceImpl* GetServiceImpl() = 0;

 protected:
  ~IoEService() = default;
};

// The common start of every session factory. Each factory obtained through
// a getter holds one reference, dropped by Release.
class SessionFactory {
 public:
  virtual void Release() = 0;
  virtual bool IsAvailable() = 0;
  virtual ~SessionFactory() = default;
};

// Sessions on a native drive (completion ports, or select): `type` 1 makes
// a datagram session, anything else a stream session. CreateDirectSession
// never goes through a configured proxy.
class NativeSessionFactory : public SessionFactory {
 public:
  virtual scoped_refptr<Session> CreateSession(int type, bool framed) = 0;
  virtual scoped_refptr<Session> CreateDirectSession(int type, bool framed) = 0;
};

class SelectSessionFactory : public NativeSessionFactory {};
class IpcSessionFactory : public NativeSessionFactory {};
class ExtraNativeSessionFactory : public NativeSessionFactory {};

class ReliableUdpSessionFactory : public SessionFactory {
 public:
  // Kinds 3 and 4 on the first reliable-UDP drive, others on the second.
  virtual scoped_refptr<Session> CreateSession(bool framed, int kind) = 0;
};

class ReliableUdpStreamFactory : public SessionFactory {
 public:
  virtual scoped_refptr<Session> CreateSession(int kind, bool framed) = 0;
  virtual scoped_refptr<Session> CreateFlaggedSession(int kind,
                                                      bool framed) = 0;
  virtual scoped_refptr<Session> CreateSessionOfKind(bool flag,
                                                     bool framed) = 0;
  virtual scoped_refptr<Session> CreateDirectSession(int kind, bool framed) = 0;
};

// Null for a null service; otherwise the service's factory with one more
// factory reference, which the caller drops through Release.
NativeSessionFactory* GetNativeSessionFactory(IoEService* service);
SelectSessionFactory* GetSelectSessionFactory(IoEService* service);
IpcSessionFactory* GetIpcSessionFactory(IoEService* service);
ReliableUdpStreamFactory* GetReliableUdpStreamFactory(IoEService* service);
ReliableUdpSessionFactory* GetReliableUdpSessionFactory(IoEService* service);
ExtraNativeSessionFactory* GetExtraNativeSessionFactory(IoEService* service);

// Hands a live session, with a message it has already received, over to the
// service `target_service_id` of the same engine, waiting until that service
// took it (true) or refused it (false; the session stays as it was). False
// for an empty reference.
bool MigrateAioSession(scoped_refptr<Session> session,
                       uint16_t command,
                       const uint8_t* body,
                       uint32_t body_length,
                       const net::IPEndPoint* sender,
                       int32_t datagram,
                       uint8_t target_service_id);

}  // namespace aio

#endif  // CORE_AIO_HANDLER_H_
