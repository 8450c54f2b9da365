// The dispatcher between a service and a program built on the application
// base class. It is the Handler really registered with the service: it
// takes every service callback, keeps a record of each physical session that
// was accepted or connected, keys each received PDU into a logical session
// (a SessionAdapter) of the handle module the program chose for its first
// command, hands physical-session events to the program's sink, and runs the
// periodic tick on service timer 0. Towards the program it presents itself
// as the service. Everything runs on the service thread; nothing is locked.
#ifndef CORE_AIO_SERVICE_HANDLER_ADAPTER_H_
#define CORE_AIO_SERVICE_HANDLER_ADAPTER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/aio/handle_module.h"
#include "core/aio/handler.h"
#include "core/aio/service_facets.h"
#include "core/aio/session_adapter.h"

namespace aio {

// The service timer the dispatcher keeps for its tick.
constexpr int32_t kTickTimerId = 0;

class ServiceHandler : public IoEService,
                       public Handler,
                       public SessionForkDispatcher {
 public:
  // Neither is owned; both are normally the same program object.
  ServiceHandler(ServiceHandlerDelegate* delegate, ServiceHandlerSink* sink);
  ServiceHandler(const ServiceHandler&) = delete;
  ServiceHandler& operator=(const ServiceHandler&) = delete;
  // Must not run while the service is registered.
  virtual ~ServiceHandler();

  // IoEService. GetServiceId, GetTaskRunner and GetSessionCount only while
  // the service runs; the others answer neutral values when it does not.
  uint8_t GetServiceId() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;
  // Logical sessions only, by their own key.
  scoped_refptr<Session> FindSession(uint64_t key) override;
  void CloseSessionById(uint64_t key) override;
  int GetSessionCount() override;
  // Timer id 0 is the tick and refused.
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
  // The real service, null while it does not run.
  ServiceImpl* GetServiceImpl() override;

  // Logical sessions of all connections, without those closed on this side
  // and waiting for the peer.
  int32_t GetLogicalSessionCount();
  // The fork: a new logical session of `module` on `session` under `key`,
  // or null (empty session, a session this handler neither accepted nor
  // connected, or a conversation with an equal key already there).
  scoped_refptr<Session> OpenLogicalSession(
      const scoped_refptr<Session>& session,
      HandleModule* module,
      std::unique_ptr<SessionKey> key);

  // Handler:
  void OnInitialize(IoEService* service, ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // SessionForkDispatcher:
  void CloseLogicalSession(SessionAdapter* session) override;

  HandleModuleRegistry* registry();
  bool is_running() const { return facets_ != nullptr; }
  const base::TimeDelta& tick_interval() const { return tick_interval_; }
  int32_t tick_count() const { return tick_count_; }
  // Physical sessions with an entry.
  size_t entry_count() const { return entries_.size(); }
  // The closing count of a physical session's entry, or -1 without one.
  int32_t GetClosingCountForTesting(const scoped_refptr<Session>& session);

 private:
  class Registry;
  struct KeyHash {
    size_t operator()(const SessionKey* key) const { return key->hash(); }
  };
  struct KeyEqual {
    bool operator()(const SessionKey* a, const SessionKey* b) const {
      return a->Equals(*b);
    }
  };
  using LogicalMap = std::unordered_map<const SessionKey*,
                                        scoped_refptr<SessionAdapter>,
                                        KeyHash,
                                        KeyEqual>;
  struct SessionEntry {
    bool connected = false;
    scoped_refptr<Session> session;
    int32_t closing_count = 0;
    LogicalMap logical_sessions;
    std::vector<scoped_refptr<SessionAdapter>> idle_watchers;
  };
  using EntryMap = std::unordered_map<uint64_t, std::unique_ptr<SessionEntry>>;

  void AddModule(HandleModule* module);
  void RemoveModule(HandleModule* module);

  SessionEntry* FindEntry(const scoped_refptr<Session>& session);
  // Takes the entry out of the map, with its logical sessions.
  std::unique_ptr<SessionEntry> TakeEntry(
      const scoped_refptr<Session>& session);
  // Still open on this side and still a conversation of `physical`.
  bool IsLive(const scoped_refptr<Session>& physical, SessionAdapter* logical);
  static void RemoveIdleWatcher(SessionEntry* entry, SessionAdapter* session);
  scoped_refptr<SessionAdapter> MakeLogicalSession(
      SessionEntry* entry,
      std::unique_ptr<SessionKey> key,
      HandleModule* module);
  // A PDU with an empty body on `session` (the key bytes on a logical one).
  static void SendEmptyCommand(const scoped_refptr<Session>& session,
                               uint16_t command);
  // For every logical session of `taken` still open on this side, `notify`.
  template <typename Notify>
  static void NotifyOpen(const LogicalMap& taken, Notify notify);

  // Service callbacks.
  void OnTimer(int32_t id, const uint64_t& data);
  void OnHostResolved(int32_t request_id,
                      const std::vector<ResolvedHost>& results,
                      const uint64_t& user_data);
  void OnTestResult(int32_t task_id,
                    const std::vector<TestResult>& results,
                    int32_t best_index,
                    const uint64_t& user_data,
                    int32_t result);
  void OnAccepted(const scoped_refptr<Session>& session,
                  const net::IPEndPoint* local,
                  const net::IPEndPoint* remote);
  void OnStreamPdu(const scoped_refptr<Session>& session,
                   uint16_t command,
                   const uint8_t* body,
                   uint32_t* length);
  void OnDatagramPdu(const scoped_refptr<Session>& session,
                     uint16_t command,
                     const uint8_t* body,
                     uint32_t length,
                     const net::IPEndPoint& sender);
  void OnSessionTimer(const scoped_refptr<Session>& session, int32_t timer_id);
  void OnSendDone(const scoped_refptr<Session>& session,
                  int32_t pending,
                  int32_t channel);
  void OnReceiveTimeout(const scoped_refptr<Session>& session);
  void OnSendIdle(const scoped_refptr<Session>& session);
  void OnConnected(int32_t result, const scoped_refptr<Session>& session);
  void OnSessionError(int32_t error, const scoped_refptr<Session>& session);
  // The close action of a connected physical session.
  void OnPhysicalClose(uint64_t session_key);

  ServiceHandlerDelegate* const delegate_;
  ServiceHandlerSink* const sink_;
  base::TimeDelta tick_interval_;
  int32_t tick_count_ = 0;
  std::unique_ptr<Registry> registry_;
  IoEService* service_ = nullptr;
  std::unique_ptr<ServiceFacets> facets_;
  std::vector<HandleModule*> modules_;
  EntryMap entries_;
  // The service thread, bound at the first checked call.
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ServiceHandler> weak_factory_;
};

// The name under which the application base class knows the dispatcher.
using ServiceHandlerAdapter = ServiceHandler;

}  // namespace aio

#endif  // CORE_AIO_SERVICE_HANDLER_ADAPTER_H_
