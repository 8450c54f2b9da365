/*
 * Owns the client's engine through one handle, whose presence is the running state. Start fills it
 * only after initialisation has succeeded; Stop and the destructor empty it. The proxy settings
 * are kept beside the handle and outlast a stop, so they may be set before the first Start and
 * carry over to the next.
 */
#include "meeting/common/client_net_gateway.h"

#include "base/logging.h"

namespace common {

namespace {

constexpr uint32_t kClientRudpTableSize = 64;

ClientNetGateway* g_gateway = nullptr;

}  // namespace

ClientNetGateway::ClientNetGateway() {
  g_gateway = this;
}

ClientNetGateway::~ClientNetGateway() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A gateway made later has replaced this one in g_gateway, and its entry must survive this
  // destruction.
  if (g_gateway == this)
    g_gateway = nullptr;
  handle_.reset();
}

// static
ClientNetGateway* ClientNetGateway::Instance() {
  return g_gateway;
}

AioEngineHandle* ClientNetGateway::GetAioEngineHandle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return handle_.get();
}

void ClientNetGateway::SetProxyOptions(const ProxyOptions& options) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  proxy_options_ = options;
  if (handle_)
    handle_->main()->SetProxyOptions(proxy_options_);
}

ProxyOptions ClientNetGateway::GetProxyOptions() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return proxy_options_;
}

aio::EngineOptions ClientNetGateway::MakeEngineOptions() const {
  aio::EngineOptions options = aio::MakeDefaultEngineOptions(false);
  options.wsa_event_drive = 1;
  options.rudp_table_size = kClientRudpTableSize;
  options.proxy = proxy_options_;
  return options;
}

bool ClientNetGateway::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (handle_)
    return false;
  // The handle stays local until Init succeeds, so a failed start destroys it on return and
  // GetAioEngineHandle keeps giving null.
  auto handle = std::make_unique<AioEngineHandle>();
  if (!handle->IsValid() || !handle->main()->Init(MakeEngineOptions())) {
    LOG(ERROR) << "The client network engine did not start";
    return false;
  }
  handle_ = std::move(handle);
  return true;
}

void ClientNetGateway::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  handle_.reset();
}

}  // namespace common
