/*
 * Ties an engine session to its holder in both directions: the wrapper counts a reference, and
 * binding stores its address in the session's context, where the static lookups find it. A session
 * must be set before it is bound, because binding without one does nothing. Teardown unbinds,
 * empties the member and only then closes.
 */
#include "meeting/common/aio_session_wrapper.h"

#include <utility>

namespace common {

AioSessionWrapper::AioSessionWrapper() = default;

AioSessionWrapper::AioSessionWrapper(int32_t local_id, int32_t peer_id)
    : local_id(local_id), peer_id(peer_id) {}

AioSessionWrapper::AioSessionWrapper(SessionRef session)
    : session_(std::move(session)) {}

AioSessionWrapper::~AioSessionWrapper() {
  if (!session_)
    return;
  Unbind();
  SessionRef session = std::move(session_);
  session->Close();
}

int64_t AioSessionWrapper::GetPeerId() const {
  return peer_id;
}

void AioSessionWrapper::SetSession(SessionRef session) {
  SessionRef previous = std::move(session_);
  session_ = std::move(session);
}

void AioSessionWrapper::BindSession() {
  if (session_)
    session_->SetContext(this, 0);
}

void AioSessionWrapper::Attach(int32_t peer, int32_t local, int32_t idx) {
  BindSession();
  peer_id = peer;
  local_id = local;
  index = idx;
}

void AioSessionWrapper::Close() {
  if (session_) {
    Unbind();
    // Emptying the member first means that code re-entering during the close sees no session here,
    // while the local reference keeps the session alive until Close returns.
    SessionRef session = std::move(session_);
    session->Close();
  }
  state = kWrapperIdle;
}

uint64_t AioSessionWrapper::GetKey() const {
  // Both ids pass through uint32_t so that a negative peer_id is not sign-extended over the high
  // half: local_id 1 with peer_id -1 gives 0x00000001FFFFFFFF.
  return (static_cast<uint64_t>(static_cast<uint32_t>(local_id)) << 32) |
         static_cast<uint32_t>(peer_id);
}

void AioSessionWrapper::Unbind() {
  // Only our own binding is undone; a session rebound to another holder
  // keeps that holder.
  if (session_->GetContextObject() == this)
    session_->SetContext(nullptr, 0);
}

// static
AioSessionWrapper* AioSessionWrapper::WrapperOf(const SessionRef& session) {
  if (!session)
    return nullptr;
  return static_cast<AioSessionWrapper*>(session->GetContextObject());
}

// static
int32_t AioSessionWrapper::PeerIdOf(const SessionRef& session) {
  AioSessionWrapper* wrapper = WrapperOf(session);
  return wrapper ? wrapper->peer_id : -1;
}

// static
int32_t AioSessionWrapper::LocalIdOf(const SessionRef& session) {
  AioSessionWrapper* wrapper = WrapperOf(session);
  return wrapper ? wrapper->local_id : 0;
}

// static
int32_t AioSessionWrapper::IndexOf(const SessionRef& session) {
  AioSessionWrapper* wrapper = WrapperOf(session);
  return wrapper ? wrapper->index : 0;
}

}  // namespace common
