/*
 * Holds the engine that handlers are registered on and remembers the service id each one got.
 * provider_ decides ownership: with a provider the engine is borrowed, without one Init creates it
 * and Uninit deletes it. Init has to come before RegisterHandler, which refuses to work without an
 * engine, and DeRegisterHandler later finds the id through registered_.
 */
#include "meeting/redovarovazod/base_io/base_io_manager.h"

#include "core/aio/aio_engine.h"
#include "core/jbase/logging_time.h"

#define BASE_IO_LOG(severity) \
  LOGGING_TIME(severity, loggingtime::ROTATION_MONTHLY, "base_io_")

namespace base_io {

BaseIoManager::BaseIoManager() = default;

BaseIoManager::BaseIoManager(common::ClientNetGatewayIntreface* provider)
    : provider_(provider) {}

BaseIoManager::~BaseIoManager() = default;

bool BaseIoManager::Init(const aio::EngineOptions* options) {
  if (engine_) {
    BASE_IO_LOG(logging::LOG_ERROR) << "aio already init!";
    return false;
  }
  if (provider_) {
    engine_ = provider_->GetAioEngineHandle();
    init_time_ = base::TimeTicks::Now();
    return true;
  }
  auto* own = new common::AioEngineHandle();
  if (!own->IsValid()) {
    delete own;
    BASE_IO_LOG(logging::LOG_ERROR) << "new engine failure!";
    return false;
  }
  engine_ = own;
  aio::SetAioIPv6Enabled(true);
  aio::SetAioLoopbackFlag(false);
  aio::EngineOptions init_options;
  if (options) {
    init_options = *options;
  } else {
    init_options = aio::MakeDefaultEngineOptions(true);
    init_options.ipc_drive = 1;
    init_options.rudp_table_size = 65535;
  }
  if (!engine_->main()->Init(init_options)) {
    BASE_IO_LOG(logging::LOG_ERROR) << "init engine base failure!";
    return false;
  }
  init_time_ = base::TimeTicks::Now();
  return true;
}

void BaseIoManager::Uninit() {
  // Tested before provider_ is cleared below, since a borrowed engine must not be deleted here.
  // With provider_ gone, a later Init creates an engine of its own.
  if (!provider_ && engine_)
    delete engine_;
  engine_ = nullptr;
  provider_ = nullptr;
  registered_.clear();
}

bool BaseIoManager::RegisterHandler(aio::Handler* handler,
                                    bool same_thread,
                                    int max_sessions) {
  if (!engine_ || !handler) {
    BASE_IO_LOG(logging::LOG_ERROR) << "null aio engine or null hander!";
    return false;
  }
  const uint8_t id = NextServiceId();
  // The engine's flag has the opposite sense of same_thread, hence the negation. The id is used up
  // even if this call fails.
  if (!engine_->main() || !engine_->main()->RegisterHandler(
                              handler, id, !same_thread, max_sessions)) {
    BASE_IO_LOG(logging::LOG_ERROR) << "register handler failure!";
    return false;
  }
  registered_[handler] = id;
  BASE_IO_LOG(logging::LOG_INFO)
      << "register handler successful id = " << static_cast<int>(id);
  return true;
}

void BaseIoManager::DeRegisterHandler(aio::Handler* handler) {
  if (!engine_ || !handler || !engine_->main())
    return;
  auto it = registered_.find(handler);
  if (it == registered_.end())
    return;
  // Copied out first, because erase invalidates the iterator.
  const uint8_t id = it->second;
  registered_.erase(it);
  engine_->main()->DeRegisterHandler(id);
}

uint8_t BaseIoManager::NextServiceId() {
  // The counter starts at 255, so the first increment wraps to 0.
  return ++last_service_id_;
}

}  // namespace base_io
