#include "meeting/common/aio_accept_session_manager.h"

#include <utility>

#include "base/bind.h"

namespace common {

AioAcceptSessionManager::AioAcceptSessionManager() : accepted_(8) {
  accepted_.max_load_factor(1.0f);
  callbacks_.on_accepted = base::BindRepeating(
      &AioAcceptSessionManager::OnAccept, base::Unretained(this));
  callbacks_.on_session_error = base::BindRepeating(
      &AioAcceptSessionManager::OnSessionError, base::Unretained(this));
  callbacks_.on_receive_timeout = base::BindRepeating(
      &AioAcceptSessionManager::OnReceiveTimeout, base::Unretained(this));
}

AioAcceptSessionManager::~AioAcceptSessionManager() = default;

void AioAcceptSessionManager::Initialize(aio::IoEService* service,
                                         aio::SessionForker* forker) {
  DoInitialize(service, forker);
}

void AioAcceptSessionManager::Uninitialize() {
  // Moved out first: a close may report back into this module.
  WrapperTable closing = std::move(accepted_);
  accepted_ = WrapperTable(8);
  accepted_.max_load_factor(1.0f);
  closing.clear();
  DoUninitialize();
}

void AioAcceptSessionManager::OnTick(const base::TimeDelta& interval,
                                     int32_t tick) {
  DoTick(interval, tick);
}

std::unique_ptr<AioSessionWrapper>
AioAcceptSessionManager::CreateSessionWrapper(const SessionRef& session) {
  return std::make_unique<AioSessionWrapper>(session);
}

void AioAcceptSessionManager::DoInitialize(aio::IoEService*,
                                           aio::SessionForker*) {}

void AioAcceptSessionManager::OnSessionAccepted(const SessionRef&,
                                                const net::IPEndPoint*,
                                                const net::IPEndPoint*) {}

std::unique_ptr<AioSessionWrapper> AioAcceptSessionManager::TakeAccepted(
    uint64_t key) {
  auto it = accepted_.find(key);
  if (it == accepted_.end())
    return nullptr;
  std::unique_ptr<AioSessionWrapper> wrapper = std::move(it->second);
  accepted_.erase(it);
  return wrapper;
}

AioSessionWrapper* AioAcceptSessionManager::FindAccepted(uint64_t key) const {
  auto it = accepted_.find(key);
  return it == accepted_.end() ? nullptr : it->second.get();
}

void AioAcceptSessionManager::OnAccept(const SessionRef& session,
                                       const net::IPEndPoint* local,
                                       const net::IPEndPoint* remote) {
  if (!session)
    return;
  std::unique_ptr<AioSessionWrapper> wrapper = CreateSessionWrapper(session);
  wrapper->state = kWrapperAccepted;
  wrapper->peer_id = module_id_;
  if (wrapper->session())
    wrapper->session()->SetContext(wrapper.get(), 0);
  accepted_[session->GetKey()] = std::move(wrapper);
  OnSessionAccepted(session, local, remote);
}

void AioAcceptSessionManager::OnSessionError(int32_t error,
                                             const SessionRef& session) {
  HandleSessionError(error, session);
}

void AioAcceptSessionManager::OnReceiveTimeout(const SessionRef& session) {
  HandleSessionError(kReceiveTimeoutError, session);
}

void AioAcceptSessionManager::HandleSessionError(int32_t error,
                                                 const SessionRef& session) {
  if (!session)
    return;
  std::unique_ptr<AioSessionWrapper> wrapper = TakeAccepted(session->GetKey());
  if (!wrapper) {
    OnUnmanagedSessionError(error, session);
    return;
  }
  // Destroying the wrapper unbinds and closes the session.
}

}  // namespace common
