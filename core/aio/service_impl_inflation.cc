// Compressed bodies that would hold the service thread for long are inflated
// on the engine's background thread. The session's stream is read no further
// until the inflated body has come back and been delivered, so its messages
// keep their order, while the service thread goes on serving its other
// sessions.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/longtime_worker.h"
#include "core/aio/operation_result.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace aio {
namespace {

// A body that states more than this is inflated off the service thread (a
// 15 MiB one takes tens of milliseconds, and far longer sanitized)...
constexpr uint32_t kInflateInLineAtMost = 64 * 1024;
// ...and so is the next one once a session's in-line inflations since its
// last deferred one reach this, so that a run of small compressed messages
// cannot hold the thread either.
constexpr uint64_t kInflateInLineBudget = 1024 * 1024;

}  // namespace

void ServiceImpl::SetUpInflation(PduReassembler* reassembler) {
  LongTimeWorker* worker = shared_data_->GetLongTimeWorker();
  if (worker && worker->task_runner())
    reassembler->DeferInflation(kInflateInLineAtMost, kInflateInLineBudget);
}

size_t ServiceImpl::pending_inflations() const {
  size_t pending = 0;
  for (const auto& entry : inflating_)
    pending += static_cast<size_t>(std::max(entry.second.count, 0));
  return pending;
}

bool ServiceImpl::IsInflating(const Session& session) const {
  auto it = inflating_.find(session.id());
  return it != inflating_.end() && it->second.serial == session.serial() &&
         it->second.count > 0;
}

void ServiceImpl::InflateElsewhere(const scoped_refptr<Session>& session,
                                   bool datagram,
                                   PduReassembler* reassembler,
                                   const PduReassembler::Result& result,
                                   const net::SockaddrStorage* sender) {
  InflationWait& wait = inflating_[session->id()];
  if (wait.serial != session->serial())
    wait = InflationWait{session->serial(), 0};
  ++wait.count;
  std::unique_ptr<net::SockaddrStorage> from =
      sender ? std::make_unique<net::SockaddrStorage>(*sender) : nullptr;
  LongTimeWorker* worker = shared_data_->GetLongTimeWorker();
  worker->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&ServiceImpl::InflateOnWorker, task_runner_,
                                weak_factory_.GetWeakPtr(), session->id(),
                                session->serial(), datagram, result.cmd,
                                reassembler->TakeCompressedBody(result),
                                result.inflated_length, std::move(from)));
}

// static
void ServiceImpl::InflateOnWorker(
    scoped_refptr<base::SingleThreadTaskRunner> service_runner,
    base::WeakPtr<ServiceImpl> service,
    uint32_t session_id,
    uint32_t serial,
    bool datagram,
    uint16_t command,
    std::string compressed,
    uint32_t stated,
    std::unique_ptr<net::SockaddrStorage> sender) {
  auto inflated = std::make_unique<InflatedPdu>();
  const bool ok = InflatePduBody(compressed, stated, inflated.get());
  std::string().swap(compressed);
  service_runner->PostTask(
      FROM_HERE,
      base::BindOnce(&ServiceImpl::OnBodyInflated, std::move(service),
                     session_id, serial, datagram, command, ok,
                     std::move(inflated), std::move(sender)));
}

void ServiceImpl::OnBodyInflated(uint32_t session_id,
                                 uint32_t serial,
                                 bool datagram,
                                 uint16_t command,
                                 bool ok,
                                 std::unique_ptr<InflatedPdu> body,
                                 std::unique_ptr<net::SockaddrStorage> sender) {
  auto it = inflating_.find(session_id);
  if (it != inflating_.end() && it->second.serial == serial &&
      --it->second.count <= 0) {
    inflating_.erase(it);
  }
  scoped_refptr<Session> session = LookupSession(session_id, serial);
  if (!IsSessionUsable(session.get()))
    return;
  ProcessingScope scope(this);
  if (datagram) {
    if (!ok) {
      // As a datagram whose body does not inflate in line: dropped, and the
      // session goes on receiving.
      session->CountDroppedDatagram();
      NeedMoreData(session, kPduHeaderSize, kDatagramChannel);
      return;
    }
    DeliverPdu(session, true, command, body->data.get(), body->length,
               sender.get());
    return;
  }
  if (!ok) {
    ReportStreamFailure(net::ERR_INVALID_RESPONSE, session);
    return;
  }
  StreamQueue* stream = session->socket()->GetStreamChannel();
  if (!stream)
    return;
  // As inside the processing loop: what the handler asks for now is picked
  // up from the stored bytes below, in order.
  stream->set_flag(1);
  DeliverPdu(session, false, command, body->data.get(), body->length, nullptr);
  if (!session->IsValid())
    return;
  session->socket()->GetStreamChannel()->set_flag(0);
  body.reset();
  const int result = ProcessStreamBuffer(session);
  if (!Accepted(result))
    ReportStreamFailure(result, session);
}

}  // namespace aio
