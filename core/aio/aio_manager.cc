#include "core/aio/aio_manager.h"

#include <utility>

#include "base/logging.h"

namespace aio {

AioManagerConfig::AioManagerConfig()
    : engine_options(MakeDefaultEngineOptions(true)) {}

AioManager::AioManager()
    : handler_(std::make_unique<ServiceHandler>(this, this)) {}

AioManager::~AioManager() {
  // The dispatcher must not die while registered: the derived class
  // deregisters (Uninit) before the hooks it implements are gone.
  DCHECK(!engine_) << "AioManager destroyed without Uninit";
  listeners_.reset();
  facets_.reset();
  owned_engine_.reset();
  handler_.reset();
}

int AioManager::Init(const AioManagerConfig& config) {
  if (engine_)
    return 0;
  config_ = config;
  if (!config_.engine) {
    SetAioLoopbackFlag(config_.loopback != 0);
    SetAioIPv6Enabled(config_.ipv6_enabled != 0);
    auto owned = std::make_unique<common::AioEngineHandle>();
    if (!owned->IsValid() || !owned->main()->Init(config_.engine_options))
      return -1;
    owned_engine_ = std::move(owned);
    engine_ = owned_engine_.get();
  } else {
    engine_ = config_.engine;
  }
  // A refused registration (an id in use, say) is not reported here; the
  // service then never starts.
  registered_ = engine_->main()->RegisterHandler(
      handler_.get(), config_.service_id, config_.own_thread != 0,
      config_.max_sessions);
  if (!registered_) {
    LOG(ERROR) << "AioManager: service " << static_cast<int>(config_.service_id)
               << " not registered";
  }
  return 0;
}

void AioManager::Uninit() {
  if (engine_ && registered_)
    engine_->main()->DeRegisterHandler(config_.service_id);
  registered_ = false;
  owned_engine_.reset();
  engine_ = nullptr;
}

scoped_refptr<Session> AioManager::ForkSession(
    const scoped_refptr<Session>& session,
    HandleModule* module,
    std::unique_ptr<SessionKey> key) {
  return handler_->OpenLogicalSession(session, module, std::move(key));
}

void AioManager::OnInitialize(IoEService* service,
                              HandleModuleRegistry* registry) {
  listeners_.reset();
  facets_ = std::make_unique<ServiceFacets>(service);
  start_time_ = base::TimeTicks::Now();
  OnManagerInit(registry);
  listeners_ = std::make_unique<ListenerKeeper>(
      facets_.get(), config_.listen_port, config_.listener_option,
      config_.engine_options.ipc_drive != 0,
      config_.engine_options.rudp_drives != 0);
  if (config_.listen_delay.is_zero())
    listeners_->OpenAll();
}

void AioManager::OnUninitialize(HandleModuleRegistry* registry) {
  OnManagerUninit(registry);
  listeners_.reset();
  facets_.reset();
}

void AioManager::OnError(int32_t error, const SessionRef& session) {
  if (listeners_) {
    bool handled = false;
    listeners_->HandleSessionError(session, &handled);
    if (handled)
      return;
  }
  OnManagerSessionError(error, session);
}

void AioManager::OnTick(const base::TimeDelta& interval, int32_t tick) {
  if (listeners_ &&
      base::TimeTicks::Now() - start_time_ >= config_.listen_delay) {
    listeners_->OpenAll();
  }
  OnManagerTimer(interval, tick);
}

base::TimeDelta AioManager::GetTickInterval() {
  return config_.timer_interval;
}

}  // namespace aio
