// The client side of a keep-alive connection to a server cluster in which
// one server is the main one. Given a server address list, the connector
// resolves the hosts once, chooses a server (directly when there is one
// candidate, by the engine's reachability test when there are several),
// opens a framed TCP session to it with the keep-alive timers armed, and
// hands the connected session to its sink, which logs in and then drives
// the connection through its state machine: logged in, select another
// server, or stop for good. Everything runs on the owner's service thread.
#ifndef MEETING_COMMON_AIO_MASTER_SLAVE_CONNECTION_H_
#define MEETING_COMMON_AIO_MASTER_SLAVE_CONNECTION_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "core/aio/handle_module.h"
#include "core/aio/service_facets.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "meeting/common/aio_master_slave_types.h"
#include "meeting/common/aio_session_wrapper.h"
#include "meeting/common/server_address_list.h"

namespace common {

// Selection states of a connector.
enum AioSelection : int32_t {
  kSelectionIdle = 0,
  kSelectionTesting = 1,
  kSelectionConnecting = 2,
};

// The parameters every reachability test of a connector uses.
constexpr int32_t kTestRounds = 5;
constexpr int32_t kTestSize = 100;
constexpr int32_t kTestProtocol = 1;

class AioMasterSlaveConnectorDelegate {
 public:
  // The owner's service, or null while there is none.
  virtual aio::ServiceFacets* GetService() = 0;

 protected:
  virtual ~AioMasterSlaveConnectorDelegate() = default;
};

// The selection and connect machinery inside each connection.
class AioMasterSlaveConnector {
 public:
  using SessionRef = scoped_refptr<aio::Session>;

  AioMasterSlaveConnector(AioMasterSlaveConnectorDelegate* delegate,
                          std::unique_ptr<AioSessionWrapper> wrapper,
                          const std::string& address_list);
  AioMasterSlaveConnector(const AioMasterSlaveConnector&) = delete;
  AioMasterSlaveConnector& operator=(const AioMasterSlaveConnector&) = delete;
  // Cancels the test and closes an open session.
  ~AioMasterSlaveConnector();

  void Start();
  void Connect(const aio::TestAddress& candidate);
  void CancelTest();
  void CancelResolve();
  // Closes an open session and starts the next choice afresh.
  void CloseSession();

  bool StartResolve();
  bool OnHostResolved(const std::vector<aio::ResolvedHost>& results);
  void Step();
  void OnTestResult(const std::vector<aio::TestResult>& results,
                    int32_t best_index,
                    bool failed);
  int ExcludeCurrentGroup();

  // Outcome of the connect of the connector's session; true when connected.
  bool OnConnectResult(int32_t result);
  void SetLoggedIn();
  void Stop();

  // The key given with every resolution and test.
  uint64_t callback_key() const { return wrapper_->GetKey(); }
  AioSessionWrapper* wrapper() const { return wrapper_.get(); }
  int32_t state() const { return wrapper_->state; }
  int32_t selection() const { return selection_; }
  int32_t test_request() const { return test_request_; }
  int32_t resolve_request() const { return resolve_request_; }
  bool resolved() const { return resolved_; }
  const aio::TestAddress& current() const { return current_; }
  const std::vector<ServerAddressGroup>& groups() const { return groups_; }
  const std::vector<ServerAddressGroup>& excluded() const { return excluded_; }
  void set_timings(const AioMasterSlaveTimings& timings) { timings_ = timings; }
  const AioMasterSlaveTimings& timings() const { return timings_; }

 private:
  aio::IoEService* service() const;
  void ConnectCurrent();

  AioMasterSlaveConnectorDelegate* const delegate_;
  std::unique_ptr<AioSessionWrapper> wrapper_;
  AioMasterSlaveTimings timings_;
  int32_t selection_ = kSelectionIdle;
  int32_t test_request_ = -1;
  bool resolved_ = false;
  int32_t resolve_request_ = -1;
  aio::TestAddress current_;
  std::vector<ServerAddressGroup> groups_;
  std::vector<ServerAddressGroup> excluded_;
};

class AioMasterSlaveConnection : public AioMasterSlaveConnectorDelegate {
 public:
  using SessionRef = scoped_refptr<aio::Session>;

  // Announces itself to `sink` with its state machine.
  AioMasterSlaveConnection(AioMasterSlaveConnectionSink* sink,
                           std::unique_ptr<AioSessionWrapper> wrapper,
                           const AioMasterSlaveConnectionOptions& options);
  AioMasterSlaveConnection(const AioMasterSlaveConnection&) = delete;
  AioMasterSlaveConnection& operator=(const AioMasterSlaveConnection&) = delete;
  // Tells the sink it goes away before its session is closed.
  ~AioMasterSlaveConnection() override;

  // AioMasterSlaveConnectorDelegate:
  aio::ServiceFacets* GetService() override;

  // Answers a module's request for the connection's session. Claims it
  // (sets `*handled`) when the options are its own and `*handled` was not
  // set yet.
  virtual SessionRef GetSession(aio::HandleModule* module,
                                const AioForkPolicy& request,
                                bool* handled) = 0;
  virtual void OnSendError(const SessionRef& session,
                           int32_t pending,
                           int32_t channel);
  virtual void OnSessionTimer(const SessionRef& session, int32_t timer_id);

  // Engine events of the connection's own session (the manager routes them).
  void HandleConnect(int32_t result);
  void HandleError(int32_t error);

  void set_service(aio::ServiceFacets* service) { service_ = service; }
  const AioMasterSlaveConnectionOptions& options() const { return options_; }
  AioMasterSlaveConnector* connector() const { return connector_.get(); }
  AioMasterSlaveConnectionSink::SessionStateMachine* state_machine() const;
  AioMasterSlaveConnectionSink* sink() const { return sink_; }

 private:
  class StateMachine
      : public AioMasterSlaveConnectionSink::SessionStateMachine {
   public:
    explicit StateMachine(AioMasterSlaveConnection* connection)
        : connection_(connection) {}
    ~StateMachine() override = default;
    void SetLoggedIn() override;
    void SelectAnotherServer() override;
    void Stop() override;

   private:
    AioMasterSlaveConnection* const connection_;
  };

  AioMasterSlaveConnectionSink* const sink_;
  aio::ServiceFacets* service_ = nullptr;
  const AioMasterSlaveConnectionOptions options_;
  std::unique_ptr<StateMachine> state_machine_;
  std::unique_ptr<AioMasterSlaveConnector> connector_;
};

// The concrete connection of the keep-alive protocol: hands out its session
// for the login while connected, and afterwards while logged in.
class KeepaliveServerConnection : public AioMasterSlaveConnection {
 public:
  using AioMasterSlaveConnection::AioMasterSlaveConnection;
  ~KeepaliveServerConnection() override = default;

  SessionRef GetSession(aio::HandleModule* module,
                        const AioForkPolicy& request,
                        bool* handled) override;
};

// The owner's list of connections; routes the engine's events to them.
class AioMasterSlaveConnectionManager {
 public:
  using SessionRef = scoped_refptr<aio::Session>;

  explicit AioMasterSlaveConnectionManager(aio::ServiceFacets* service);
  AioMasterSlaveConnectionManager(const AioMasterSlaveConnectionManager&) =
      delete;
  AioMasterSlaveConnectionManager& operator=(
      const AioMasterSlaveConnectionManager&) = delete;
  ~AioMasterSlaveConnectionManager();

  void AddConnection(std::unique_ptr<AioMasterSlaveConnection> connection);
  void RemoveConnection(const AioMasterSlaveConnectionOptions& options);
  void SetService(aio::ServiceFacets* service);
  void StopAll();
  void Tick();

  void OnConnect(int32_t result, const SessionRef& session);
  void OnError(int32_t error, const SessionRef& session);
  void OnSendError(const SessionRef& session, int32_t pending, int32_t channel);
  void OnSessionTimer(const SessionRef& session, int32_t timer_id);
  void OnHostResolved(int32_t request_id,
                      const std::vector<aio::ResolvedHost>& results,
                      uint64_t key);
  void OnTestResult(const std::vector<aio::TestResult>& results,
                    int32_t best_index,
                    uint64_t key,
                    bool failed);
  // The first connection that claims the request decides.
  SessionRef GetSession(aio::HandleModule* module,
                        const AioForkPolicy& request);

  // Applied to connections added later.
  void set_timings(const AioMasterSlaveTimings& timings) { timings_ = timings; }
  aio::ServiceFacets* service() const { return service_; }
  const std::vector<std::unique_ptr<AioMasterSlaveConnection>>& connections()
      const {
    return connections_;
  }

 private:
  AioMasterSlaveConnection* OwnerOf(const SessionRef& session) const;

  aio::ServiceFacets* service_;
  AioMasterSlaveTimings timings_;
  std::vector<std::unique_ptr<AioMasterSlaveConnection>> connections_;
};

}  // namespace common

#endif  // MEETING_COMMON_AIO_MASTER_SLAVE_CONNECTION_H_
