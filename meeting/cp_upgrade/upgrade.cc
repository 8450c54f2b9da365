#include "meeting/cp_upgrade/upgrade.h"

#include <utility>

#include "meeting/common/aio_session_wrapper.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace cp_upgrade {
namespace {

// The command groups (command id / 64) of the two modules.
constexpr uint16_t kKeepaliveCommandGroup = 0;

// What OnAccept arms on a session the service accepted.
constexpr base::TimeDelta kAcceptedReceiveTimeout =
    base::TimeDelta::FromMilliseconds(30000);
constexpr base::TimeDelta kAcceptedKeepAliveInterval =
    base::TimeDelta::FromMilliseconds(5000);

}  // namespace

UpgradeSettings::UpgradeSettings()
    : engine_options(aio::MakeDefaultEngineOptions(false)) {}

Upgrade::Upgrade(common::ClientNetGatewayIntreface* provider,
                 Observer* observer)
    : Upgrade(provider, observer, UpgradeSettings()) {}

Upgrade::Upgrade(common::ClientNetGatewayIntreface* provider,
                 Observer* observer,
                 const UpgradeSettings& settings)
    : observer_(observer), settings_(settings) {
  ResetTarget();
  start_result_ = Start(provider);
}

Upgrade::~Upgrade() {
  Stop();
  target_.address_list.clear();
  connections_.reset();
  connector_.reset();
  keepalive_module_.reset();
  io_manager_.reset();
}

int Upgrade::Start(common::ClientNetGatewayIntreface* provider) {
  // A previous start's service and engine go first, so nothing is leaked.
  Stop();
  io_manager_ = std::make_unique<base_io::BaseIoManager>(provider);
  if (!io_manager_) {
    Stop();
    return kNoEngineHolder;
  }
  const aio::EngineOptions options = settings_.engine_options;
  if (!io_manager_->Init(&options)) {
    Stop();
    return kEngineInitFailed;
  }
  aio::AioManagerOptions config;
  config.engine = io_manager_->engine();
  config.own_thread = 0;
  config.timer_interval = settings_.tick_interval;
  config.engine_options = options;
  // The first client of a holder asks for id 0. On a shared engine that id
  // may belong to another service; a refused id is not kept silently, the
  // following ids are tried, and only when none is free does Start fail.
  for (int attempt = 0; attempt < 256; ++attempt) {
    const uint8_t id = static_cast<uint8_t>(io_manager_->last_service_id() + 1);
    io_manager_->set_last_service_id(id);
    config.service_id = id;
    if (aio::AioManager::Init(config) != 0) {
      Stop();
      return kEngineInitFailed;
    }
    if (registered())
      return 0;
    aio::AioManager::Uninit();
  }
  Stop();
  return kEngineInitFailed;
}

int Upgrade::Connect(const std::string& address_list) {
  // Without a running service there is nothing to connect with.
  if (!connections_ || !keepalive_module_)
    return kEngineInitFailed;
  common::AioMasterSlaveConnectionOptions options;
  options.server_type = kUpgradeServerType;
  options.address_list = address_list;
  options.reserved = 0;
  options.login_param = 0;
  if (options == target_)
    return 0;
  // A connection with these options runs already (an earlier target):
  // it becomes the target again instead of getting a twin.
  for (const auto& connection : connections_->connections()) {
    if (connection->options() == options) {
      target_ = options;
      return 0;
    }
  }
  auto wrapper = std::make_unique<common::AioSessionWrapper>(
      kUpgradeLocalId, kUpgradeServerType);
  wrapper->index = 0;
  auto connection = std::make_unique<common::KeepaliveServerConnection>(
      keepalive_module_.get(), std::move(wrapper), options);
  target_ = options;
  connections_->AddConnection(std::move(connection));
  return 0;
}

void Upgrade::Disconnect() {
  if (target_.address_list.empty())
    return;
  // The target is forgotten before the connection goes, so the end of the
  // client's own session that the removal causes is not reported.
  const common::AioMasterSlaveConnectionOptions removed = target_;
  ResetTarget();
  if (connections_)
    connections_->RemoveConnection(removed);
}

int Upgrade::GetUpgradeInfo(uint64_t org_id,
                            const std::string& product_id,
                            const std::string& build_version) {
  if (!connector_)
    return cp_handler::kNoSession;
  return connector_->GetUpgradeInfo(org_id, product_id, build_version);
}

void Upgrade::Stop() {
  stopping_ = true;
  aio::AioManager::Uninit();
  if (io_manager_) {
    io_manager_->Uninit();
    io_manager_.reset();
  }
  stopping_ = false;
}

void Upgrade::ResetTarget() {
  target_.server_type = -1;
  target_.address_list.clear();
  target_.reserved = 0;
  target_.login_param = 0;
}

// ---------------------------------------------------------------------------
// The dispatcher's questions.

aio::HandleModule* Upgrade::GetHandleModule(uint16_t command) {
  switch (command / 64) {
    case kKeepaliveCommandGroup:
      return keepalive_module_.get();
    case kUpgradeCommandGroup:
      return connector_.get();
    default:
      return nullptr;
  }
}

aio::SessionForker* Upgrade::GetSessionForker() {
  return this;
}

std::unique_ptr<aio::SessionKey> Upgrade::CreateSessionKey(
    uint16_t command,
    const uint8_t* body,
    int32_t length,
    uint16_t* command_out) {
  aio::HandleModule* module = GetHandleModule(command);
  return module ? module->CreateSessionKey(command, body, length, command_out)
                : nullptr;
}

// ---------------------------------------------------------------------------
// Service events.

void Upgrade::OnConnect(int32_t result, const SessionRef& session) {
  if (connections_)
    connections_->OnConnect(result, session);
}

void Upgrade::OnAccept(const SessionRef& session,
                       const net::IPEndPoint*,
                       const net::IPEndPoint*) {
  if (!session)
    return;
  session->SetSocketFlag(true);
  session->SetReceiveTimeout(kAcceptedReceiveTimeout);
  session->SetKeepAliveTimer(kAcceptedKeepAliveInterval);
  session->NeedMoreData(8, 0);
  session->NeedMoreData(8, 1);
}

void Upgrade::OnSendDone(const SessionRef& session,
                         int32_t pending,
                         int32_t channel,
                         bool* handled) {
  if (connections_)
    connections_->OnSendError(session, pending, channel);
  if (handled)
    *handled = true;
}

void Upgrade::OnSessionTimer(const SessionRef& session, int32_t timer_id) {
  if (connections_)
    connections_->OnSessionTimer(session, timer_id);
}

void Upgrade::OnHostResolved(int32_t request_id,
                             const std::vector<aio::ResolvedHost>& results,
                             const uint64_t& user_data) {
  if (connections_)
    connections_->OnHostResolved(request_id, results, user_data);
}

void Upgrade::OnTestResult(int32_t,
                           const std::vector<aio::TestResult>& results,
                           int32_t best_index,
                           const uint64_t& user_data,
                           int32_t result) {
  if (connections_)
    connections_->OnTestResult(results, best_index, user_data, result != 0);
}

void Upgrade::OnManagerInit(aio::HandleModuleRegistry* registry) {
  keepalive_module_ =
      std::make_unique<common::KeepaliveServerConnectionHandleModule>(nullptr,
                                                                      nullptr);
  keepalive_module_->set_timings(settings_.login_timings);
  registry->AddModule(keepalive_module_.get());
  connector_ = std::make_unique<UpgradeConnector>(this);
  registry->AddModule(connector_.get());
  keepalive_module_->AddObserver(connector_.get());
  connections_ =
      std::make_unique<common::AioMasterSlaveConnectionManager>(facets());
  connections_->set_timings(settings_.connection_timings);
}

void Upgrade::OnManagerUninit(aio::HandleModuleRegistry* registry) {
  if (connections_) {
    connections_->StopAll();
    connections_.reset();
  }
  if (keepalive_module_ && connector_)
    keepalive_module_->RemoveObserver(connector_.get());
  if (keepalive_module_) {
    registry->RemoveModule(keepalive_module_.get());
    keepalive_module_.reset();
  }
  if (connector_) {
    registry->RemoveModule(connector_.get());
    connector_.reset();
  }
}

void Upgrade::OnManagerTimer(const base::TimeDelta&, int32_t) {
  if (connections_)
    connections_->Tick();
}

void Upgrade::OnManagerSessionError(int32_t error, const SessionRef& session) {
  if (connections_)
    connections_->OnError(error, session);
}

scoped_refptr<aio::Session> Upgrade::Fork(
    aio::HandleModule* module,
    std::unique_ptr<aio::ForkPolicy> policy,
    std::unique_ptr<aio::SessionKey> key) {
  if (!connections_ || !policy)
    return nullptr;
  const auto* request =
      dynamic_cast<const common::AioForkPolicy*>(policy.get());
  if (!request)
    return nullptr;
  const SessionRef session = connections_->GetSession(module, *request);
  if (!session)
    return nullptr;
  return ForkSession(session, module, std::move(key));
}

// ---------------------------------------------------------------------------
// The connector's news, passed on.

void Upgrade::OnConnected(int32_t result) {
  if (observer_ && !stopping_)
    observer_->OnConnected(result);
}

void Upgrade::OnDisconnected(int32_t error) {
  if (observer_ && !stopping_ && !target_.address_list.empty())
    observer_->OnDisconnected(error);
}

void Upgrade::OnUpgradeInfo(int32_t result,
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
                            uint64_t id_2) {
  if (!observer_ || stopping_)
    return;
  observer_->OnUpgradeInfo(result, org_id, product_id, type_1, type_2,
                           build_version, display_version, info_build_version,
                           min_build_version, description, download_info, id_1,
                           id_2);
}

}  // namespace cp_upgrade
