// The upgrade query client of the cloud platform. One object gets a network
// engine (normally the one of the conference's client network gateway),
// registers itself on it as a service that runs on the creating thread,
// keeps one keep-alive connection to an upgrade-centre server chosen from an
// address list, and once the keep-alive login has succeeded sends the
// upgrade request on a session of its own and passes the answer to its
// observer. Every engine callback and every call runs on the creating
// thread, which must run a message loop; there are no locks. Callers do not
// delete the client from inside one of its observer calls.
#ifndef MEETING_CP_UPGRADE_UPGRADE_H_
#define MEETING_CP_UPGRADE_UPGRADE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/aio/aio_manager.h"
#include "core/aio/engine_options.h"
#include "core/aio/handle_module.h"
#include "meeting/common/aio_master_slave_connection.h"
#include "meeting/common/aio_master_slave_types.h"
#include "meeting/common/client_net_gateway_interface.h"
#include "meeting/common/keepalive_server_connection_handle_module.h"
#include "meeting/cp_upgrade/upgrade_connector.h"
#include "meeting/redovarovazod/base_io/base_io_manager.h"
#include "meeting/redovarovazod/base_io/io_base.h"

namespace cp_upgrade {

// Start's failures.
constexpr int kNoEngineHolder = -10002;
constexpr int kEngineInitFailed = -10004;
// Values every keep-alive connection of the client uses.
constexpr int32_t kUpgradeServerType = 23;
constexpr int32_t kUpgradeLocalId = 21;

// What the client runs with; the defaults are the protocol's. Tests shorten
// the times and choose the drives of an own engine.
struct UpgradeSettings {
  UpgradeSettings();

  // For an engine of the client's own (no gateway).
  aio::EngineOptions engine_options;
  // The service's tick, which drives connection retries and login resends.
  base::TimeDelta tick_interval = base::TimeDelta::FromSeconds(1);
  common::AioMasterSlaveTimings connection_timings;
  common::KeepaliveLoginTimings login_timings;
};

class Upgrade : public base_io::IoBase,
                public aio::AioManager,
                public aio::SessionForker,
                public UpgradeConnector::Observer {
 public:
  // The caller's observer has the connector's operations; all are called
  // on the client's thread.
  using Observer = UpgradeConnector::Observer;

  // `provider` (may be null: an engine of the client's own is made) and
  // `observer` are not owned. Calls Start; its result is in start_result().
  Upgrade(common::ClientNetGatewayIntreface* provider, Observer* observer);
  Upgrade(common::ClientNetGatewayIntreface* provider,
          Observer* observer,
          const UpgradeSettings& settings);
  Upgrade(const Upgrade&) = delete;
  Upgrade& operator=(const Upgrade&) = delete;
  ~Upgrade() override;

  // 0, -10002 (no engine holder) or -10004 (the engine or the service could
  // not be started).
  int Start(common::ClientNetGatewayIntreface* provider);
  // Starts a keep-alive connection to a server of `address_list` unless one
  // with the same options runs. Always 0.
  int Connect(const std::string& address_list);
  // Forgets the target and removes its connection; nothing is reported to
  // the observer about that connection afterwards.
  void Disconnect();
  // -10009 before the client has a logged-in session of its own, otherwise
  // the result of sending the request.
  int GetUpgradeInfo(uint64_t org_id,
                     const std::string& product_id,
                     const std::string& build_version);
  // Deregisters the service and releases the engine holder.
  void Stop();

  // aio::ServiceHandlerDelegate:
  aio::HandleModule* GetHandleModule(uint16_t command) override;
  aio::SessionForker* GetSessionForker() override;
  std::unique_ptr<aio::SessionKey> CreateSessionKey(
      uint16_t command,
      const uint8_t* body,
      int32_t length,
      uint16_t* command_out) override;

  // aio::ServiceHandlerSink:
  void OnConnect(int32_t result, const SessionRef& session) override;
  void OnAccept(const SessionRef& session,
                const net::IPEndPoint* local,
                const net::IPEndPoint* remote) override;
  void OnSendDone(const SessionRef& session,
                  int32_t pending,
                  int32_t channel,
                  bool* handled) override;
  void OnSessionTimer(const SessionRef& session, int32_t timer_id) override;
  void OnHostResolved(int32_t request_id,
                      const std::vector<aio::ResolvedHost>& results,
                      const uint64_t& user_data) override;
  void OnTestResult(int32_t task_id,
                    const std::vector<aio::TestResult>& results,
                    int32_t best_index,
                    const uint64_t& user_data,
                    int32_t result) override;

  // aio::AioManager:
  void OnManagerInit(aio::HandleModuleRegistry* registry) override;
  void OnManagerUninit(aio::HandleModuleRegistry* registry) override;
  void OnManagerTimer(const base::TimeDelta& interval, int32_t tick) override;
  void OnManagerSessionError(int32_t error, const SessionRef& session) override;

  // aio::SessionForker: the session of the connection the policy names,
  // forked for `module` under `key`.
  scoped_refptr<aio::Session> Fork(
      aio::HandleModule* module,
      std::unique_ptr<aio::ForkPolicy> policy,
      std::unique_ptr<aio::SessionKey> key) override;

  // UpgradeConnector::Observer:
  void OnConnected(int32_t result) override;
  void OnDisconnected(int32_t error) override;
  void OnUpgradeInfo(int32_t result,
                     uint64_t org_id,
                     const std::string& product_id,
                     uint32_t type_1,
                     uint32_t type_2,
                     const std::string& build_version,
                     const std::string& display_version,
                     const std::string& info_build_version,
                     const std::string& min_build_version,
                     const std::string& description,
                     const std::string& download_info,
                     uint64_t id_1,
                     uint64_t id_2) override;

  int start_result() const { return start_result_; }
  const common::AioMasterSlaveConnectionOptions& target() const {
    return target_;
  }
  base_io::BaseIoManager* io_manager() const { return io_manager_.get(); }
  common::AioMasterSlaveConnectionManager* connections() const {
    return connections_.get();
  }
  UpgradeConnector* connector() const { return connector_.get(); }
  common::KeepaliveServerConnectionHandleModule* keepalive_module() const {
    return keepalive_module_.get();
  }

 private:
  void ResetTarget();

  Observer* const observer_;
  const UpgradeSettings settings_;
  int start_result_ = 0;
  // Set while Stop runs: the connections closing then are not news to the
  // observer, who may be on its way out.
  bool stopping_ = false;
  std::unique_ptr<base_io::BaseIoManager> io_manager_;
  std::unique_ptr<common::KeepaliveServerConnectionHandleModule>
      keepalive_module_;
  std::unique_ptr<UpgradeConnector> connector_;
  std::unique_ptr<common::AioMasterSlaveConnectionManager> connections_;
  common::AioMasterSlaveConnectionOptions target_;
};

}  // namespace cp_upgrade

#endif  // MEETING_CP_UPGRADE_UPGRADE_H_
