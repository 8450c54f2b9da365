// One registered network service: it lives on its service thread, owns the
// service's session table, turns the session requests into I/O contexts for
// the drives, takes every drive event back on its thread, frames, splits,
// reassembles and delivers messages, and calls the handler through its
// callback table.
#ifndef CORE_AIO_SERVICE_IMPL_H_
#define CORE_AIO_SERVICE_IMPL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/aio/handler.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/pdu_reassembler.h"
#include "core/aio/service_bandwidth.h"
#include "core/aio/service_clock.h"
#include "core/aio/service_session_table.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/jbase/timer/hi_res_timer.h"
#include "net/ip_endpoint.h"
#include "net/network_change_notifier.h"
#include "net/sockaddr_storage.h"

class IoEDrive;
class IoESharedData;
class IoESocket;

namespace aio {

class AioCallback;
class ServiceFactory;
class Session;
class SessionTimer;

// No session id: a full table.
constexpr uint32_t kNoSessionId = 0xFFFFFFFF;
// Receive blocks of one posted receive. A stream receive that still waits
// for more than one small block reads a large block, past the piece it
// waits for: the pieces of a large message and the messages behind it then
// come several to one read, each read costing two thread hops. Large blocks
// come from the large pool, so they are not fresh memory every time.
constexpr uint32_t kStreamReceiveBlockSize = 4096;
constexpr uint32_t kLargeStreamReceiveBlockSize = 1048576;
constexpr uint32_t kDatagramReceiveBlockSize = 2048;

// A live session on its way from one service to another. The body and the
// sender belong to the old service and are valid during the hand-over only.
struct MigratedSession {
  int32_t socket_type = 0;
  // Owned by the old session; by the new one once the target accepted.
  IoESocket* socket = nullptr;
  bool framed = true;
  // 0xFFFF: no command.
  uint16_t command = 0xFFFF;
  const uint8_t* body = nullptr;
  uint32_t body_length = 0;
  // Nonzero: `body` is one datagram to deliver as such.
  int32_t datagram = 0;
  const net::IPEndPoint* sender = nullptr;
  // A hand-over from inside a stream delivery: the stream bytes behind the
  // message, in order (the rest of what was being processed, then the rest
  // of the block that completed the stored bytes). They replace what the
  // socket's store holds, after the message itself.
  bool replaces_store = false;
  const uint8_t* rest = nullptr;
  uint32_t rest_length = 0;
  const uint8_t* after = nullptr;
  uint32_t after_length = 0;
};

class ServiceImpl : public IoEService,
                    public SessionService,
                    public ProxyOptionsObserver,
                    public net::NetworkChangeNotifier::NetworkChangeObserver,
                    public base::HiResTimer::Observer {
 public:
  // On the registering thread; no work with drives, managers or threads.
  // `clock` null: the engine's service clock.
  ServiceImpl(IoESharedData* shared_data,
              Handler* handler,
              uint8_t service_id,
              uint32_t max_sessions,
              ServiceClock* clock = nullptr);
  ServiceImpl(const ServiceImpl&) = delete;
  ServiceImpl& operator=(const ServiceImpl&) = delete;
  // On the service thread: the handler's OnUninitialize, every session
  // closed, the drives and observers left.
  ~ServiceImpl() override;

  // On the service thread: joins the drives and observers, then the
  // handler's OnInitialize.
  void Init();

  uint8_t service_id() const;
  IoESharedData* shared_data() const;
  // The registry that made the service; sessions are handed over through
  // it (else through the shared state's).
  void set_registry(ServiceFactory* registry) { registry_ = registry; }
  ServiceCallbacks* callbacks() { return &callbacks_; }
  // The clock of this service's timers, activity stamps and limiters: the
  // engine's (monotonic unless a test installed its own).
  ServiceClock* clock() const override { return clock_; }
  const ServiceSessionTable& session_table() const { return table_; }

  // IoEService:
  uint8_t GetServiceId() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;
  scoped_refptr<Session> FindSession(uint64_t key) override;
  void CloseSessionById(uint64_t key) override;
  int GetSessionCount() override;
  bool SetTimer(int32_t id,
                const base::TimeDelta& delay,
                const uint64_t& user_value,
                bool one_shot,
                bool at_once) override;
  bool KillTimer(int32_t id) override;
  int32_t HostResolve(const std::vector<std::string>& hosts,
                      uint64_t user_data) override;
  void CancelHostResolve(int32_t request_id) override;
  int32_t StartTestRequest(const std::vector<TestAddress>& addresses,
                           int32_t rounds,
                           int32_t size,
                           int32_t protocol,
                           uint64_t user_data) override;
  void CancelTestRequest(int32_t task_id) override;
  void SetSendBandwidthControl(bool enable, int32_t kbps) override;
  void SetRecvBandwidthControl(bool enable, int32_t kbps) override;
  void RegBandwidthClient() override;
  void UnregBandwidthClient() override;
  void EnableHiResTimer(bool enable) override;
  ServiceImpl* GetServiceImpl() override;

  // The operations the session object forwards to its service. All run on
  // the service thread.

  // Empty when offline, the drive is missing or the table is full.
  scoped_refptr<Session> CreateSession(int drive_index,
                                       bool framed,
                                       int socket_type,
                                       int flags);

  // State 2 and a connect request to the drive; the result arrives through
  // the connect callback. -10 without drive or socket.
  int Connect(scoped_refptr<Session> session,
              const net::IPEndPoint& endpoint,
              base::TimeDelta timeout) override;
  int Connect(scoped_refptr<Session> session,
              const std::string& host,
              uint16_t port,
              base::TimeDelta timeout) override;
  int Connect(scoped_refptr<Session> session,
              const net::IPEndPoint& endpoint,
              const net::IPEndPoint& local,
              base::TimeDelta timeout) override;

  int Listen(scoped_refptr<Session> session,
             const net::IPEndPoint& endpoint,
             int backlog) override;
  int ListenOnPort(scoped_refptr<Session> session,
                   uint16_t port,
                   int backlog) override;
  int ListenEx(scoped_refptr<Session> session, int a, int b, int c) override;

  // -5 without socket, -2 without the channel, -142 for a body over the
  // limit; 0 or -1 when accepted. Flags bit 0 gzip, bit 1 echo; command
  // 0xFFFF sends the bytes raw.
  int SendStream(scoped_refptr<Session> session,
                 scoped_refptr<PacketBuffer> buffer,
                 uint16_t command,
                 int flags,
                 base::TimeDelta delay) override;
  int SendDatagram(scoped_refptr<Session> session,
                   scoped_refptr<PacketBuffer> buffer,
                   uint16_t command,
                   int flags,
                   const net::IPEndPoint* address,
                   base::TimeDelta delay) override;

  // Asks the drive for at least `n` more bytes on channel 0 (stream) or 1.
  int NeedMoreData(scoped_refptr<Session> session,
                   uint32_t n,
                   int channel) override;

  int SetSessionTimer(scoped_refptr<Session> session,
                      scoped_refptr<SessionTimer> timer,
                      bool at_once) override;

  // Removes the session's timers and table entry and closes its socket.
  void CloseSession(scoped_refptr<Session> session) override;

  // Session table.
  // The id the next session on this drive and socket type gets, or
  // kNoSessionId when the table is full.
  uint32_t CreateSessionId(int drive_index, int socket_type);
  scoped_refptr<Session> CreateSessionObject(IoEDrive* drive,
                                             bool framed,
                                             int socket_type,
                                             uint32_t id,
                                             int flags);
  // The session with this id's slot and this serial that still has its
  // socket, or null.
  scoped_refptr<Session> LookupSession(uint32_t id, uint32_t serial);
  static bool IsSessionUsable(Session* session);

  // Connection events (service thread).
  void OnAccept(SocketHandle accepted,
                int listener_id,
                int listener_serial,
                net::IPEndPoint local,
                net::IPEndPoint remote);
  void OnConnect(int result, int session_id, int serial);
  // `attempt`: the session's connect attempt the time-out was armed for.
  void OnConnectTimeout(scoped_refptr<Session> session, uint32_t attempt);
  void OnError(int error, scoped_refptr<IoEContext> context);
  void ReportSessionError(int error, scoped_refptr<Session> session);

  // Migration: the old service's side (blocks until the target took the
  // session or refused it) and the new service's side.
  bool HandOverSession(scoped_refptr<Session> session,
                       uint16_t command,
                       const uint8_t* body,
                       uint32_t body_length,
                       const net::IPEndPoint* sender,
                       int32_t datagram,
                       uint8_t target_service_id) override;
  void AcceptMigratedSession(std::unique_ptr<MigratedSession> record,
                             bool* result);

  // Sending.
  int InternalSendStream(scoped_refptr<Session> session,
                         scoped_refptr<BufferData> buffer,
                         uint16_t command,
                         int options);
  // Frames (unless the session is raw) and hands every piece to SendData
  // or SendToData. 0 when all were accepted; -9, -142 or the first refusal.
  int PackAndSend(scoped_refptr<Session> session,
                  bool datagram,
                  scoped_refptr<BufferData> buffer,
                  uint16_t command,
                  int options,
                  const net::IPEndPoint* endpoint,
                  base::TimeDelta delay);
  // OK when `bytes` more in `messages` sends fit the session's send queue
  // of that channel (or go out at once); otherwise -176, and the handler is
  // told. The bound counts what the queue holds in memory, not its bytes.
  int CheckSendQueueRoom(const scoped_refptr<Session>& session,
                         bool datagram,
                         uint64_t bytes,
                         size_t messages = 1);
  // OK unless bandwidth control would hold a stream send of `bytes` and
  // what the session already holds and queues leaves no room for it;
  // then -176, and the handler is told.
  int CheckHeldSendRoom(const scoped_refptr<Session>& session, uint64_t bytes);
  // Whether a stream send now goes to the engine-wide bandwidth manager.
  bool HoldsSendsForTheEngine() const {
    return bandwidth_.sends_held && bandwidth_.manager();
  }
  int SendData(scoped_refptr<Session> session,
               scoped_refptr<BufferData> buffer);
  int SendToData(scoped_refptr<Session> session,
                 scoped_refptr<BufferData> buffer,
                 const net::IPEndPoint* endpoint,
                 base::TimeDelta delay);
  void OnSendFromStreamChannel(scoped_refptr<IoEContext> context);
  void OnSendFromDatagramChannel(scoped_refptr<IoEContext> context);

  // Bandwidth control (service_impl_bandwidth.cc). The engine-wide
  // manager's entry points, posted to the service thread:
  void OnSendBandwidthState(bool hold);
  void OnRecvBandwidthState(bool hold);
  void OnBandwidthSendRecord(uint32_t session_id,
                             uint32_t serial,
                             scoped_refptr<BufferData> buffer,
                             uint16_t command,
                             int32_t options);
  void OnBandwidthRecvRecord(scoped_refptr<IoEContext> context);
  // Drain the service's own queues as far as their limiters allow.
  void SendDataForBandwidthController();
  void RecvDataForBandwidthController();
  // Forgets what the service's queues and the engine-wide manager keep for
  // a session that closes.
  void DropBandwidthRecords(Session* session);
  const ServiceBandwidth& bandwidth() const { return bandwidth_; }

  // Receiving.
  int PostReceive(scoped_refptr<Session> session, int channel);
  void OnRecvFromStreamChannel(scoped_refptr<IoEContext> context);
  void OnRecvFromDatagramChannel(scoped_refptr<IoEContext> context);
  void OnNeedMoreData(scoped_refptr<Session> session);
  int ProcessStreamBuffer(scoped_refptr<Session> session);
  // `length` in: bytes at `data`; out: the bytes left unprocessed.
  int ProcessStreamData(scoped_refptr<Session> session,
                        const uint8_t* data,
                        uint32_t* length);
  // The message steps of ProcessStreamData, without asking the socket for
  // more afterwards.
  int ProcessStreamSteps(scoped_refptr<Session> session,
                         const uint8_t* data,
                         uint32_t* length);
  // The steps over what the session's store holds (in place, or gathered
  // once when it wraps); the unprocessed rest stays stored.
  int ProcessStoredBytes(scoped_refptr<Session> session);
  // A received block of a framed session that wants bytes: stored bytes
  // are completed with only what they lack, the rest is processed straight
  // from the block and only its unfinished tail is stored.
  int TakeFramedBlock(scoped_refptr<Session> session,
                      const uint8_t* data,
                      uint32_t length);
  // A receive for a session that still wants more than its store holds.
  int ReceiveMoreIfWanted(scoped_refptr<Session> session);
  // What is behind the stream message about to be delivered.
  void MarkStreamBehind(uint32_t session_id,
                        const uint8_t* rest,
                        uint32_t rest_length);
  // One header step of a stream or one datagram. `length` in: bytes
  // available; out (stream): bytes consumed. False on a protocol failure.
  bool ProcessPdu(scoped_refptr<Session> session,
                  bool datagram,
                  const uint8_t* data,
                  uint32_t* length,
                  const net::SockaddrStorage* sender);

  // An armed service timer; the firing task checks `active`.
  struct ServiceTimer : public base::RefCounted<ServiceTimer> {
    ServiceTimer(int32_t id,
                 base::TimeDelta delay,
                 uint64_t user_value,
                 bool one_shot)
        : id(id), delay(delay), user_value(user_value), one_shot(one_shot) {}

    const int32_t id;
    const base::TimeDelta delay;
    const uint64_t user_value;
    const bool one_shot;
    bool active = true;

   private:
    friend class base::RefCounted<ServiceTimer>;
    ~ServiceTimer() = default;
  };

  // Timers (posted tasks).
  void OnClientTimer(scoped_refptr<ServiceTimer> timer);
  void OnSessionTimer(scoped_refptr<Session> session,
                      scoped_refptr<SessionTimer> timer);

  // ProxyOptionsObserver:
  void OnProxyOptionsChanged() override;
  // NetworkChangeObserver:
  void OnNetworkChanged(
      net::NetworkChangeNotifier::ConnectionType type) override;
  // base::HiResTimer::Observer: the tick itself does nothing; subscribing
  // keeps the service thread woken every millisecond.
  void OnHiResTimer() override;

  // The session factories; each acquisition adds one factory reference,
  // each Release drops one.
  enum FactoryKind {
    kNativeFactory,
    kSelectFactory,
    kIpcFactory,
    kReliableUdpStreamFactory,
    kReliableUdpFactory,
    kExtraNativeFactory,
    kFactoryKinds,
  };
  SessionFactory* AcquireFactory(FactoryKind kind);
  void ReleaseFactory() { --factory_references_; }
  int32_t factory_references() const { return factory_references_; }
  bool IsProxyConfigured() const;

  bool hi_res_timer_enabled() const { return hi_res_timer_; }
  // Sessions with a half-collected split message.
  size_t split_package_count() const;
  // Storage all sessions' reassemblers hold.
  size_t reassembly_retained_bytes() const;
  // Compressed bodies being inflated away from the service thread, whose
  // sessions read nothing more until they are delivered.
  size_t pending_inflations() const;

 private:
  // Keeps sockets and reassembly state of sessions closed from inside a
  // callback alive until the processing that called it has returned.
  class ProcessingScope {
   public:
    explicit ProcessingScope(ServiceImpl* service);
    ~ProcessingScope();

   private:
    ServiceImpl* const service_;
  };

  void ReportNetworkChange();
  // A send queue reached its bound: the handler hears of it once, and the
  // session is disconnected if the queue is still full after the stall time.
  void OnSendQueueFull(const scoped_refptr<Session>& session);
  void TellSendQueueFull(scoped_refptr<Session> session);
  void CheckSendQueueStall(scoped_refptr<Session> session,
                           base::TimeTicks since);
  void OnSendCompleted(scoped_refptr<IoEContext> context, int channel);
  // State and first receive after a listen operation answered `result`.
  int FinishListen(const scoped_refptr<Session>& session, int result);
  // A request context carrying the session's identity.
  scoped_refptr<IoEContext> NewContext(Session* session);
  // The error report of the stream path; a protocol failure also ends the
  // connection.
  void ReportStreamFailure(int error, scoped_refptr<Session> session);
  void ReleaseSocket(Session* session);
  // Logs a warning about the peer's input at the session's bounded rate.
  void WarnAboutInput(Session* session, const char* kind);
  PduReassembler* ReassemblerFor(uint32_t session_id);
  void DropReassembler(uint32_t session_id);
  // Large compressed bodies (service_impl_inflation.cc). A new reassembler
  // defers them when the engine has a background thread to inflate on.
  void SetUpInflation(PduReassembler* reassembler);
  // True while a body of the session is being inflated elsewhere: its
  // stream is processed no further until the body has been delivered.
  bool IsInflating(const Session& session) const;
  // Hands the compressed body of a kInflate result to the background
  // thread; the inflated body comes back to OnBodyInflated.
  void InflateElsewhere(const scoped_refptr<Session>& session,
                        bool datagram,
                        PduReassembler* reassembler,
                        const PduReassembler::Result& result,
                        const net::SockaddrStorage* sender);
  static void InflateOnWorker(
      scoped_refptr<base::SingleThreadTaskRunner> service_runner,
      base::WeakPtr<ServiceImpl> service,
      uint32_t session_id,
      uint32_t serial,
      bool datagram,
      uint16_t command,
      std::string compressed,
      uint32_t stated,
      std::unique_ptr<net::SockaddrStorage> sender);
  // Delivers an inflated body (or fails the session as an in-line failure
  // would) and goes on with the bytes the stream stored meanwhile.
  void OnBodyInflated(uint32_t session_id,
                      uint32_t serial,
                      bool datagram,
                      uint16_t command,
                      bool ok,
                      std::unique_ptr<InflatedPdu> body,
                      std::unique_ptr<net::SockaddrStorage> sender);
  bool AnswerEcho(const scoped_refptr<Session>& session,
                  bool datagram,
                  uint16_t command,
                  const uint8_t* body,
                  uint32_t body_length,
                  const net::SockaddrStorage* sender);
  void DeliverPdu(const scoped_refptr<Session>& session,
                  bool datagram,
                  uint16_t command,
                  const uint8_t* body,
                  uint32_t body_length,
                  const net::SockaddrStorage* sender);
  int ConnectNow(const scoped_refptr<Session>& session,
                 const net::IPEndPoint& endpoint);
  // -10 without socket or drive; otherwise state 2 and a new attempt.
  int StartConnectAttempt(const scoped_refptr<Session>& session);
  // Arms the time-out for an accepted connect start; a refusal makes the
  // session idle again. Returns `result`.
  int FinishConnectStart(const scoped_refptr<Session>& session,
                         int result,
                         base::TimeDelta timeout,
                         const base::Location& from_here);
  void ArmConnectTimeout(const scoped_refptr<Session>& session,
                         base::TimeDelta timeout,
                         const base::Location& from_here);
  void OnHostResolveReply(int32_t request_id,
                          uint64_t user_data,
                          std::unique_ptr<std::vector<ResolvedHost>> results);
  void OnHostResolveReplyWithConnect(
      uint32_t session_id,
      uint32_t serial,
      uint32_t attempt,
      uint16_t port,
      base::TimeDelta timeout,
      std::unique_ptr<std::vector<ResolvedHost>> results);
  // A connect by name that resolved to `addresses` (at least one) goes on
  // here: the single place where the address is chosen.
  void ConnectToBestAddress(const scoped_refptr<Session>& session,
                            const std::vector<net::IPAddress>& addresses,
                            uint16_t port,
                            base::TimeDelta timeout);
  // The speed test's report for a connect by name.
  void OnPingReplyWithConnect(uint32_t session_id,
                              uint32_t serial,
                              uint32_t attempt,
                              TestTask* task,
                              const std::vector<TestResult>& results,
                              int32_t best_index,
                              int32_t code);
  // The socket connect of a resolved address; a refusal ends the attempt
  // through the connect callback.
  void ConnectToResolvedAddress(const scoped_refptr<Session>& session,
                                const net::IPEndPoint& endpoint);
  void SendStreamLater(scoped_refptr<Session> session,
                       scoped_refptr<BufferData> buffer,
                       uint16_t command,
                       int options);
  void SendDatagramLater(scoped_refptr<Session> session,
                         scoped_refptr<BufferData> buffer,
                         uint16_t command,
                         int options,
                         std::unique_ptr<net::IPEndPoint> endpoint);
  void MarkConnected(Session* session);
  // Bandwidth control and test requests (service_impl_bandwidth.cc,
  // service_impl_test_requests.cc).
  void RetrySendBandwidthDrain();
  void RetryRecvBandwidthDrain();
  void ScheduleBandwidthRetry(bool send);
  // The stream receive path once bandwidth control let the context pass.
  void ProcessStreamReceive(scoped_refptr<IoEContext> context);
  void OnTestRequestReply(uint64_t user_data,
                          TestTask* task,
                          const std::vector<TestResult>& results,
                          int32_t best_index,
                          int32_t code);

  IoESharedData* const shared_data_;
  ServiceClock* const clock_;
  ServiceFactory* registry_ = nullptr;
  int32_t factory_references_ = 0;
  const uint8_t service_id_;
  Handler* const handler_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  scoped_refptr<AioCallback> drive_events_;
  ServiceCallbacks callbacks_;
  ServiceSessionTable table_;
  std::unordered_map<uint32_t, std::unique_ptr<PduReassembler>> reassemblers_;
  // Sessions (by id, for one serial) with bodies being inflated elsewhere.
  struct InflationWait {
    uint32_t serial = 0;
    int count = 0;
  };
  std::unordered_map<uint32_t, InflationWait> inflating_;
  std::vector<int32_t> pending_resolutions_;
  bool hi_res_timer_ = false;
  bool observing_network_ = false;
  std::vector<scoped_refptr<ServiceTimer>> timers_;
  std::unique_ptr<SessionFactory> factories_[kFactoryKinds];
  int processing_depth_ = 0;
  // While a stream message is delivered: its session and the stream bytes
  // behind it (see MigratedSession), for a hand-over from the handler.
  struct StreamBehind {
    uint32_t session_id = kNoSessionId;
    const uint8_t* rest = nullptr;
    uint32_t rest_length = 0;
    // Set by the block path while stored bytes are processed: the rest of
    // the block, not stored yet.
    uint32_t after_session_id = kNoSessionId;
    const uint8_t* after = nullptr;
    uint32_t after_length = 0;
  };
  StreamBehind stream_behind_;
  std::vector<std::unique_ptr<IoESocket>> retired_sockets_;
  std::vector<std::unique_ptr<PduReassembler>> retired_reassemblers_;
  // Hold flags, own queues and the engine-wide registration; leaves the
  // engine-wide manager when the service goes.
  ServiceBandwidth bandwidth_{shared_data_, service_id_};
  // Running speed requests of StartTestRequest, in request order;
  // destroying one cancels it.
  std::vector<std::unique_ptr<TestTask>> test_requests_;
  // Speed tests that choose the address of a connect by name.
  std::vector<std::unique_ptr<TestTask>> connect_tests_;
  // The service thread, bound by Init.
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ServiceImpl> weak_factory_;
};

}  // namespace aio

#endif  // CORE_AIO_SERVICE_IMPL_H_
