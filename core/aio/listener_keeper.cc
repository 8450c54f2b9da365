#include "core/aio/listener_keeper.h"

#include "net/net_errors.h"

namespace aio {

ListenerKeeper::ListenerKeeper(ServiceFacets* facets,
                               int32_t port,
                               uint8_t transport_option,
                               bool ipc_enabled,
                               bool reliable_udp_enabled)
    : facets_(facets),
      port_(port),
      transport_option_(transport_option),
      ipc_enabled_(ipc_enabled),
      reliable_udp_enabled_(reliable_udp_enabled) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

ListenerKeeper::~ListenerKeeper() {
  Session::CloseAndRelease(&listeners_[kNative]);
  Session::CloseAndRelease(&listeners_[kReliableUdpStream]);
  Session::CloseAndRelease(&listeners_[kIpc]);
  Session::CloseAndRelease(&listeners_[kIpcReliableUdpStream]);
}

void ListenerKeeper::OpenAll() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Open(kNative);
  Open(kReliableUdpStream);
  Open(kIpc);
  Open(kIpcReliableUdpStream);
}

scoped_refptr<Session> ListenerKeeper::Create(Kind kind) {
  if (!facets_)
    return nullptr;
  switch (kind) {
    case kNative:
      return facets_->native_factory()
                 ? facets_->native_factory()->CreateSession(0, true)
                 : nullptr;
    case kReliableUdpStream:
      return facets_->reliable_udp_stream_factory()
                 ? facets_->reliable_udp_stream_factory()->CreateSession(0,
                                                                         true)
                 : nullptr;
    case kIpc:
      return facets_->ipc_factory()
                 ? facets_->ipc_factory()->CreateSession(0, true)
                 : nullptr;
    case kIpcReliableUdpStream:
      return facets_->reliable_udp_stream_factory()
                 ? facets_->reliable_udp_stream_factory()->CreateFlaggedSession(
                       0, true)
                 : nullptr;
    case kKinds:
      break;
  }
  return nullptr;
}

void ListenerKeeper::Open(Kind kind) {
  // A port outside 1..65535 would be cut to another port; it opens nothing.
  if (port_ <= 0 || port_ > 0xFFFF || listeners_[kind])
    return;
  const bool reliable_udp =
      kind == kReliableUdpStream || kind == kIpcReliableUdpStream;
  const bool ipc = kind == kIpc || kind == kIpcReliableUdpStream;
  if ((reliable_udp && !reliable_udp_enabled_) || (ipc && !ipc_enabled_))
    return;
  scoped_refptr<Session> session = Create(kind);
  if (!session)
    return;
  const int backlog =
      kind == kReliableUdpStream ? kReliableUdpBacklog : kBacklog;
  const int result =
      session->ListenOnPort(static_cast<uint16_t>(port_), backlog);
  if (result != net::OK && result != net::ERR_IO_PENDING) {
    Session::CloseAndRelease(&session);
    return;
  }
  if (reliable_udp) {
    session->SetSocketOption24(transport_option_ != 0);
    session->SetSendBufferSize(kReliableUdpBufferSize);
    session->SetReceiveBufferSize(kReliableUdpBufferSize);
  }
  listeners_[kind] = std::move(session);
}

void ListenerKeeper::HandleSessionError(const scoped_refptr<Session>& session,
                                        bool* handled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  *handled = false;
  static constexpr Kind kOrder[] = {kNative, kReliableUdpStream,
                                    kIpcReliableUdpStream, kIpc};
  for (Kind kind : kOrder) {
    if (listeners_[kind] && listeners_[kind]->IsSameSession(session)) {
      Session::CloseAndRelease(&listeners_[kind]);
      *handled = true;
      return;
    }
  }
}

}  // namespace aio
