// The handle module of the upgrade commands. Once the keep-alive login on a
// connection to the upgrade centre has succeeded, it forks a session of its
// own on that connection, sends the upgrade request on it and hands the
// decoded answer to its owner. Everything runs on the thread of the service
// it is registered on.
#ifndef MEETING_CP_UPGRADE_UPGRADE_CONNECTOR_H_
#define MEETING_CP_UPGRADE_UPGRADE_CONNECTOR_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/aio/handle_module.h"
#include "meeting/common/aio_session_wrapper.h"
#include "meeting/common/keepalive_server_connection_handle_module.h"
#include "meeting/cp_upgrade/client_to_uc_client_handler.h"
#include "meeting/redovarovazod/base_io/base_pdu_handler.h"

namespace cp_upgrade {

// The key under which the connector's session is forked.
constexpr int64_t kUpgradeSessionKeyId = 23;
// Commands 4672 to 4735 belong to the connector.
constexpr uint16_t kUpgradeCommandGroup = 73;

class UpgradeConnector : public aio::HandleModule,
                         public common::MasterServerConnectStateChangedObserver,
                         public ClientToUC_ClientHandler::Observer {
 public:
  class Observer {
   public:
    // 0: a logged-in session of its own is there and requests can be sent;
    // otherwise the error of a failed connect of the keep-alive connection.
    virtual void OnConnected(int32_t result) = 0;
    // The keep-alive connection or the own session ended with `error`.
    virtual void OnDisconnected(int32_t error) = 0;
    // One answer's values; the strings live for the call only.
    virtual void OnUpgradeInfo(int32_t result,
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
                               uint64_t id_2) = 0;
    virtual ~Observer() = default;
  };

  // `observer` is not owned.
  explicit UpgradeConnector(Observer* observer);
  UpgradeConnector(const UpgradeConnector&) = delete;
  UpgradeConnector& operator=(const UpgradeConnector&) = delete;
  // Closes a session it still holds.
  ~UpgradeConnector() override;

  // aio::HandleModule:
  void Initialize(aio::IoEService* service,
                  aio::SessionForker* forker) override;
  // Closes the own session.
  void Uninitialize() override;
  void OnTick(const base::TimeDelta& interval, int32_t tick) override;
  // A zero key of kind 1 with id 23 for the connector's commands.
  std::unique_ptr<aio::SessionKey> CreateSessionKey(
      uint16_t command,
      const uint8_t* body,
      int32_t length,
      uint16_t* command_out) override;

  // common::MasterServerConnectStateChangedObserver:
  void OnMasterServerConnectStateChanged(
      common::AioMasterSlaveConnection* connection,
      int32_t result) override;
  void OnMasterServerDisconnected(common::AioMasterSlaveConnection* connection,
                                  int32_t error) override;

  // ClientToUC_ClientHandler::Observer:
  void OnGetUpgradeInfoRespond(const scoped_refptr<aio::Session>& session,
                               uint64_t id_1,
                               uint64_t id_2,
                               int32_t result,
                               uint64_t org_id,
                               const std::string& product_id,
                               uint32_t type_1,
                               uint32_t type_2,
                               const std::string& build_version,
                               const cp_db_data::upgrade_info& info) override;

  // Sends the upgrade request on the own session: -10009 without one,
  // otherwise the send result.
  int GetUpgradeInfo(uint64_t org_id,
                     const std::string& product_id,
                     const std::string& build_version);

  const common::AioSessionWrapper* wrapper() const { return wrapper_.get(); }

 private:
  void OnStreamMessage(const scoped_refptr<aio::Session>& session,
                       uint16_t command,
                       const uint8_t* body,
                       uint32_t* length);
  void OnSessionError(int32_t error,
                      const scoped_refptr<aio::Session>& session);
  // Clears the context, closes and drops the own session; state 0.
  void CloseOwnSession();

  Observer* const observer_;
  aio::SessionForker* session_forker_ = nullptr;
  std::unique_ptr<common::AioSessionWrapper> wrapper_;
  ClientToUC_ClientHandler client_handler_;
  std::vector<base_io::BasePduHandlerEx*> handlers_;
  // The end of the own session has been reported through its session error;
  // the keep-alive module's report of the same end is not passed on again.
  bool end_reported_ = false;
};

}  // namespace cp_upgrade

#endif  // MEETING_CP_UPGRADE_UPGRADE_CONNECTOR_H_
