// The handle module that speaks the keep-alive login protocol on both ends.
// As a client, for every master-slave connection that registers with it, it
// obtains a session of its own once the connection is up, logs in, acts on
// the answer (logged in; retry later; another server; stop) and resends the
// login while no answer comes. As a server, it answers the logins of the
// sessions its base accepted. On both ends it sends a keep-alive when a
// session has been idle and hands data messages to a listener. Runs on the
// thread of the service it is registered on.
#ifndef MEETING_COMMON_KEEPALIVE_SERVER_CONNECTION_HANDLE_MODULE_H_
#define MEETING_COMMON_KEEPALIVE_SERVER_CONNECTION_HANDLE_MODULE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/observer_list.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "meeting/common/aio_accept_session_manager.h"
#include "meeting/common/aio_master_slave_connection.h"
#include "meeting/common/aio_master_slave_types.h"

namespace common {

// Server side: may this client log in now; is this server the main one.
class KeepaliveLoginValidator {
 public:
  virtual bool AcceptsClient(int32_t local_id) = 0;
  virtual bool IsMainServer(int32_t peer_id) = 0;

 protected:
  virtual ~KeepaliveLoginValidator() = default;
};

// Server side reports.
class KeepalivePeerListener {
 public:
  virtual void OnPeerLoggedIn(int32_t peer_id,
                              const std::string& address,
                              const std::string& login_text) = 0;
  virtual void OnPeerDisconnected(int32_t peer_id,
                                  const std::string& address) = 0;
  virtual void OnPeerData(int32_t peer_id,
                          const uint8_t* bytes,
                          int32_t length) = 0;

 protected:
  virtual ~KeepalivePeerListener() = default;
};

class MasterServerConnectStateChangedObserver {
 public:
  // `result` is a failed connect's result, or 0 after a successful login.
  virtual void OnMasterServerConnectStateChanged(
      AioMasterSlaveConnection* connection,
      int32_t result) = 0;
  // A connection whose module session was active ended.
  virtual void OnMasterServerDisconnected(AioMasterSlaveConnection* connection,
                                          int32_t error) = 0;
  virtual ~MasterServerConnectStateChangedObserver() = default;
};

// The protocol's waits; tests shorten them.
struct KeepaliveLoginTimings {
  // Resend of an unanswered login.
  base::TimeDelta resend = base::TimeDelta::FromSeconds(5);
  // Retry after -2005.
  base::TimeDelta wait_retry = base::TimeDelta::FromSeconds(2);
  // Retry after -2007.
  base::TimeDelta cluster_retry = base::TimeDelta::FromSeconds(5);
};

class KeepaliveServerConnectionHandleModule
    : public AioAcceptSessionManager,
      public AioMasterSlaveConnectionSink {
 public:
  // Neither is owned; both may be null (then every login is answered -2005
  // and nothing is reported).
  KeepaliveServerConnectionHandleModule(KeepaliveLoginValidator* validator,
                                        KeepalivePeerListener* listener);
  ~KeepaliveServerConnectionHandleModule() override;

  // aio::HandleModule:
  bool HandlesCommand(uint16_t command) override;
  std::unique_ptr<aio::SessionKey> CreateSessionKey(
      uint16_t command,
      const uint8_t* body,
      int32_t length,
      uint16_t* command_out) override;

  // AioMasterSlaveConnectionSink:
  void SetStateMachine(AioMasterSlaveConnection* connection,
                       SessionStateMachine* state_machine) override;
  void OnConnect(AioMasterSlaveConnection* connection, int32_t result) override;
  void OnError(AioMasterSlaveConnection* connection, int32_t error) override;

  void AddObserver(MasterServerConnectStateChangedObserver* observer);
  void RemoveObserver(MasterServerConnectStateChangedObserver* observer);

  // Sends `buffer` as a data message to every logged-in peer with this id.
  void SendToPeer(int32_t peer_id, aio::IoEPacketBuffer* buffer);

  // Test hooks: the clock of the retry times (null: the real one) and the
  // waits.
  void set_tick_clock(const base::TickClock* clock) { clock_ = clock; }
  void set_timings(const KeepaliveLoginTimings& timings) { timings_ = timings; }
  // The module's wrapper of a registered connection, or null.
  AioSessionWrapper* LoginWrapperOf(AioMasterSlaveConnection* connection) const;
  size_t peer_count() const { return peers_.size(); }

 protected:
  // AioAcceptSessionManager:
  void DoInitialize(aio::IoEService* service,
                    aio::SessionForker* forker) override;
  void DoUninitialize() override;
  void DoTick(const base::TimeDelta& interval, int32_t tick) override;
  void OnUnmanagedSessionError(int32_t error,
                               const SessionRef& session) override;

 private:
  struct ServerLoginEntry {
    bool active = false;
    base::TimeTicks next_login_time = base::TimeTicks::Max();
    SessionStateMachine* state_machine = nullptr;
    std::unique_ptr<AioSessionWrapper> wrapper;
  };
  using EntryTable = std::unordered_map<AioMasterSlaveConnection*,
                                        std::unique_ptr<ServerLoginEntry>>;

  base::TimeTicks Now() const;
  int32_t SendLoginRequest(ServerLoginEntry* entry);
  int32_t HandleLoginRequest(const SessionRef& session,
                             const uint8_t* bytes,
                             uint32_t length);
  int32_t HandleLoginAnswer(const SessionRef& session,
                            const uint8_t* bytes,
                            uint32_t length);
  int32_t HandleCommand(const SessionRef& session,
                        uint16_t command,
                        const uint8_t* bytes,
                        uint32_t length);
  void OnStreamMessage(const SessionRef& session,
                       uint16_t command,
                       const uint8_t* bytes,
                       uint32_t* length);
  void SendKeepAlive(const SessionRef& session);

  KeepaliveLoginValidator* const validator_;
  KeepalivePeerListener* const listener_;
  aio::SessionForker* session_forker_ = nullptr;
  std::string login_text_;
  const base::TickClock* clock_ = nullptr;
  KeepaliveLoginTimings timings_;
  EntryTable connections_;
  WrapperTable peers_;
  base::ObserverList<MasterServerConnectStateChangedObserver> observers_;
};

}  // namespace common

#endif  // MEETING_COMMON_KEEPALIVE_SERVER_CONNECTION_HANDLE_MODULE_H_
