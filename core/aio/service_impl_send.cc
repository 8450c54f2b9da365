// The send side of a service: delayed sends, framing into pieces, the two
// send primitives that hand one buffer to the session's socket, and the
// send completions.
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/aio_callback.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/operation_result.h"
#include "core/aio/pdu_framer.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "net/net_errors.h"

namespace aio {

scoped_refptr<IoEContext> ServiceImpl::NewContext(Session* session) {
  auto context = base::MakeRefCounted<IoEContext>();
  context->service_id = service_id_;
  context->session_id = static_cast<int32_t>(session->id());
  context->session_serial = static_cast<int32_t>(session->serial());
  context->service_events = drive_events_;
  return context;
}

int ServiceImpl::SendStream(scoped_refptr<Session> session,
                            scoped_refptr<PacketBuffer> buffer,
                            uint16_t command,
                            int flags,
                            base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!session->socket())
    return net::ERR_INVALID_HANDLE;
  if (!session->socket()->GetStreamChannel())
    return net::ERR_FAILED;
  const int room = CheckHeldSendRoom(session, buffer->total_length());
  if (room != net::OK)
    return room;
  if (delay <= base::TimeDelta())
    return InternalSendStream(session, std::move(buffer), command, flags);
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ServiceImpl::SendStreamLater, weak_factory_.GetWeakPtr(),
                     session, scoped_refptr<BufferData>(std::move(buffer)),
                     command, flags),
      delay);
  return net::OK;
}

void ServiceImpl::SendStreamLater(scoped_refptr<Session> session,
                                  scoped_refptr<BufferData> buffer,
                                  uint16_t command,
                                  int options) {
  if (IsSessionUsable(session.get()))
    InternalSendStream(session, std::move(buffer), command, options);
}

int ServiceImpl::SendDatagram(scoped_refptr<Session> session,
                              scoped_refptr<PacketBuffer> buffer,
                              uint16_t command,
                              int flags,
                              const net::IPEndPoint* address,
                              base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!session->socket())
    return net::ERR_INVALID_HANDLE;
  if (!session->socket()->GetDatagramChannel())
    return net::ERR_FAILED;
  // Reliable-UDP stream sockets apply the delay themselves.
  if (delay <= base::TimeDelta() || session->GetSocketType() == 2) {
    return PackAndSend(session, true, std::move(buffer), command, flags,
                       address, delay);
  }
  std::unique_ptr<net::IPEndPoint> copy =
      address ? std::make_unique<net::IPEndPoint>(*address) : nullptr;
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ServiceImpl::SendDatagramLater,
                     weak_factory_.GetWeakPtr(), session,
                     scoped_refptr<BufferData>(std::move(buffer)), command,
                     flags, std::move(copy)),
      delay);
  return net::OK;
}

void ServiceImpl::SendDatagramLater(scoped_refptr<Session> session,
                                    scoped_refptr<BufferData> buffer,
                                    uint16_t command,
                                    int options,
                                    std::unique_ptr<net::IPEndPoint> endpoint) {
  if (IsSessionUsable(session.get())) {
    PackAndSend(session, true, std::move(buffer), command, options,
                endpoint.get(), base::TimeDelta());
  }
}

int ServiceImpl::InternalSendStream(scoped_refptr<Session> session,
                                    scoped_refptr<BufferData> buffer,
                                    uint16_t command,
                                    int options) {
  if (HoldsSendsForTheEngine()) {
    // The engine-wide manager admits it later, in arrival order.
    if (BandwidthControlManager* manager = bandwidth_.manager()) {
      BandwidthSendRecord record;
      record.session_id = session->id();
      record.session_serial = session->serial();
      record.command = command;
      record.options = options;
      record.service_id = service_id_;
      session->AddQueuedSend(buffer->total_length());
      record.buffer = std::move(buffer);
      manager->PushSendRecord(std::move(record));
      return net::OK;
    }
  }
  if (bandwidth_.send_queue) {
    BandwidthSendItem item;
    item.command = command;
    item.options = options;
    item.session = session;
    session->AddQueuedSend(buffer->total_length());
    item.buffer = std::move(buffer);
    bandwidth_.send_queue->items.push_back(std::move(item));
    SendDataForBandwidthController();
    return net::OK;
  }
  return PackAndSend(session, false, std::move(buffer), command, options,
                     nullptr, base::TimeDelta());
}

int ServiceImpl::PackAndSend(scoped_refptr<Session> session,
                             bool datagram,
                             scoped_refptr<BufferData> buffer,
                             uint16_t command,
                             int options,
                             const net::IPEndPoint* endpoint,
                             base::TimeDelta delay) {
  if (!session->IsFramed()) {
    const int room =
        CheckSendQueueRoom(session, datagram, buffer->total_length());
    if (room != net::OK)
      return room;
    return datagram ? SendToData(session, std::move(buffer), endpoint, delay)
                    : SendData(session, std::move(buffer));
  }
  if (command == kRawPduCommand && !(options & kPduOptionEcho)) {
    // Raw bytes on a framed session: what follows the header room goes out
    // as it is, without a header. An echo request keeps its header even
    // with the command 0xFFFF, which the speed test's records carry.
    if (buffer->length() < kPduHeaderSize)
      return net::ERR_UNEXPECTED;
    if (buffer->total_length() == kPduHeaderSize)
      return net::OK;
    const int room = CheckSendQueueRoom(
        session, datagram, buffer->total_length() - kPduHeaderSize);
    if (room != net::OK)
      return room;
    scoped_refptr<PacketBuffer> raw = ToPacketBuffer(std::move(buffer));
    raw->set_consumed(kPduHeaderSize);
    return datagram ? SendToData(session, std::move(raw), endpoint, delay)
                    : SendData(session, std::move(raw));
  }
  std::vector<scoped_refptr<BufferData>> pieces;
  const int framed = FramePdu(std::move(buffer), command, options, &pieces);
  if (framed != net::OK)
    return framed;
  // A message goes into the queue whole or not at all: a part of it would
  // break the framing of everything behind it.
  uint64_t bytes = 0;
  for (const scoped_refptr<BufferData>& piece : pieces)
    bytes += piece->total_length();
  const int room = CheckSendQueueRoom(session, datagram, bytes, pieces.size());
  if (room != net::OK)
    return room;
  // A header-only message answers its own send result, pending included.
  if (pieces.size() == 1 && pieces[0]->total_length() == kPduHeaderSize) {
    return datagram ? SendToData(session, std::move(pieces[0]), endpoint, delay)
                    : SendData(session, std::move(pieces[0]));
  }
  for (scoped_refptr<BufferData>& piece : pieces) {
    const int result =
        datagram ? SendToData(session, std::move(piece), endpoint, delay)
                 : SendData(session, std::move(piece));
    // Pieces already handed over stay sent; the rest are dropped.
    if (!Accepted(result))
      return result;
    if (!session->IsValid())
      return net::ERR_CONNECTION_CLOSED;
  }
  return net::OK;
}

int ServiceImpl::CheckHeldSendRoom(const scoped_refptr<Session>& session,
                                   uint64_t bytes) {
  const bool held = HoldsSendsForTheEngine() || bandwidth_.send_queue;
  const uint32_t limit = shared_data_->GetOptions().send_queue_limit;
  if (!held || limit == 0)
    return net::OK;
  // Held sends count against the same bound as the socket's queue: what
  // waits for the rate is memory all the same, records included.
  IoESocket* socket = session->socket();
  const StreamQueue* queue = socket ? socket->GetStreamChannel() : nullptr;
  const uint64_t queued =
      SendQueue::CostOf(session->queued_send_bytes(),
                        static_cast<size_t>(session->queued_sends())) +
      (queue ? queue->held_bytes() : 0);
  if (queued + SendQueue::CostOf(bytes, 1) <= limit)
    return net::OK;
  OnSendQueueFull(session);
  return net::ERR_NO_BUFFER_SPACE;
}

int ServiceImpl::CheckSendQueueRoom(const scoped_refptr<Session>& session,
                                    bool datagram,
                                    uint64_t bytes,
                                    size_t messages) {
  IoESocket* socket = session->socket();
  SendQueue* queue = !socket ? nullptr
                     : datagram
                         ? static_cast<SendQueue*>(socket->GetDatagramChannel())
                         : socket->GetStreamChannel();
  const uint32_t limit = shared_data_->GetOptions().send_queue_limit;
  // Nothing waits while no send is in flight: it goes out at once.
  // The bound is on memory: what the queue holds and what this send will.
  if (!queue || !queue->busy() || limit == 0 ||
      queue->held_bytes() + SendQueue::CostOf(bytes, messages) <= limit) {
    return net::OK;
  }
  OnSendQueueFull(session);
  return net::ERR_NO_BUFFER_SPACE;
}

void ServiceImpl::OnSendQueueFull(const scoped_refptr<Session>& session) {
  // Told once for each time the queue fills, not for every refused send.
  if (!session->send_queue_full_since().is_null())
    return;
  const base::TimeTicks now = base::TimeTicks::Now();
  session->set_send_queue_full_since(now);
  WarnAboutInput(session.get(), "send queue full: the peer does not read");
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&ServiceImpl::TellSendQueueFull,
                                        weak_factory_.GetWeakPtr(), session));
  task_runner_->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ServiceImpl::CheckSendQueueStall,
                     weak_factory_.GetWeakPtr(), session, now),
      base::TimeDelta::FromMilliseconds(
          shared_data_->GetOptions().send_queue_stall_ms));
}

void ServiceImpl::TellSendQueueFull(scoped_refptr<Session> session) {
  // The session stays connected: sends succeed again once the peer reads.
  if (IsSessionUsable(session.get()) && callbacks_.on_session_error)
    callbacks_.on_session_error.Run(net::ERR_NO_BUFFER_SPACE, session);
}

void ServiceImpl::CheckSendQueueStall(scoped_refptr<Session> session,
                                      base::TimeTicks since) {
  if (!IsSessionUsable(session.get()) ||
      session->send_queue_full_since() != since) {
    return;
  }
  LOG(ERROR) << "session " << session->GetKey()
             << ": the peer read nothing for "
             << shared_data_->GetOptions().send_queue_stall_ms
             << " ms with its send queue full; disconnected";
  ReportSessionError(net::ERR_TIMED_OUT, session);
  if (session->IsValid())
    session->Close();
}

int ServiceImpl::SendData(scoped_refptr<Session> session,
                          scoped_refptr<BufferData> buffer) {
  IoESocket* socket = session->socket();
  if (!socket)
    return net::ERR_INVALID_HANDLE;
  StreamQueue* queue = socket->GetStreamChannel();
  if (queue && queue->busy())
    buffer = TrimForQueue(std::move(buffer));
  scoped_refptr<IoEContext> context = NewContext(session.get());
  context->buffer = std::move(buffer);
  session->set_last_send(clock_->NowTicks());
  const int result =
      socket->Send(static_cast<int>(session->id()), std::move(context));
  if (!Accepted(result)) {
    DLOG(ERROR) << "IoEServiceImpl::SendData error=" << result;
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce(&ServiceImpl::ReportSessionError,
                                  weak_factory_.GetWeakPtr(), result, session));
  }
  return result;
}

int ServiceImpl::SendToData(scoped_refptr<Session> session,
                            scoped_refptr<BufferData> buffer,
                            const net::IPEndPoint* endpoint,
                            base::TimeDelta delay) {
  IoESocket* socket = session->socket();
  if (!socket)
    return net::ERR_INVALID_HANDLE;
  DatagramSendQueue* queue = socket->GetDatagramChannel();
  if (queue && queue->busy())
    buffer = TrimForQueue(std::move(buffer));
  scoped_refptr<IoEContext> context = NewContext(session.get());
  context->buffer = std::move(buffer);
  session->set_last_send(clock_->NowTicks());
  const int result =
      socket->SendTo(static_cast<int>(session->id()), std::move(context),
                     endpoint, delay.InMicroseconds());
  if (!Accepted(result)) {
    DLOG(ERROR) << "IoEServiceImpl::SendToData error=" << result;
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce(&ServiceImpl::ReportSessionError,
                                  weak_factory_.GetWeakPtr(), result, session));
  }
  return result;
}

void ServiceImpl::OnSendFromStreamChannel(scoped_refptr<IoEContext> context) {
  OnSendCompleted(std::move(context), kStreamChannel);
}

void ServiceImpl::OnSendFromDatagramChannel(scoped_refptr<IoEContext> context) {
  OnSendCompleted(std::move(context), kDatagramChannel);
}

void ServiceImpl::OnSendCompleted(scoped_refptr<IoEContext> context,
                                  int channel) {
  scoped_refptr<Session> session =
      LookupSession(static_cast<uint32_t>(context->session_id),
                    static_cast<uint32_t>(context->session_serial));
  if (!IsSessionUsable(session.get()))
    return;
  IoESocket* socket = session->socket();
  const int id = static_cast<int>(session->id());
  // The socket finishes the request and starts the next queued ones.
  const int result = channel == kStreamChannel
                         ? socket->DrainStreamSendQueue(id, context)
                         : socket->DrainDatagramSendQueue(id, context);
  if (!Accepted(result)) {
    DLOG(ERROR) << (channel == kStreamChannel
                        ? "IoEServiceImpl::OnSendFromStreamChannel error="
                        : "IoEServiceImpl::OnSendFromDatagramChannel error=")
                << result;
    ReportSessionError(result, session);
    return;
  }
  // The peer reads again: the queue is back well under its bound.
  if (!session->send_queue_full_since().is_null()) {
    SendQueue* queue = channel == kStreamChannel
                           ? static_cast<SendQueue*>(socket->GetStreamChannel())
                           : socket->GetDatagramChannel();
    if (!queue ||
        queue->held_bytes() <= shared_data_->GetOptions().send_queue_limit / 2)
      session->set_send_queue_full_since(base::TimeTicks());
  }
  // A completed send may have made room under the service's own limit.
  if (channel == kStreamChannel && bandwidth_.send_queue)
    SendDataForBandwidthController();
  if (!IsSessionUsable(session.get()))
    return;
  if (callbacks_.on_send_done) {
    int pending = session->socket()->GetPendingSendCount(channel);
    if (channel == kStreamChannel)
      pending += session->queued_sends();
    callbacks_.on_send_done.Run(session, pending, channel);
  }
}

}  // namespace aio
