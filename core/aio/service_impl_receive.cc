// The receive side of a service: the pull model (nothing is read until the
// handler asks), stream bytes cut into header steps, datagrams, per-session
// reassembly, echo answers and delivery to the handler.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/operation_result.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/speed/test_speed_manager.h"
#include "net/net_errors.h"

namespace aio {
namespace {

net::IPEndPoint EndpointOf(const net::SockaddrStorage* address) {
  net::IPEndPoint endpoint;
  if (address && address->addr_len > 0 &&
      !endpoint.FromSockAddr(address->addr, address->addr_len)) {
    return net::IPEndPoint();
  }
  return endpoint;
}

}  // namespace

void ServiceImpl::ReportStreamFailure(int error,
                                      scoped_refptr<Session> session) {
  ReportSessionError(error, session);
  // Nothing behind a broken piece can be framed again: the connection ends
  // even when the handler keeps the session.
  if (error == net::ERR_INVALID_RESPONSE && session->IsValid())
    session->Close();
}

int ServiceImpl::PostReceive(scoped_refptr<Session> session, int channel) {
  IoESocket* socket = session->socket();
  if (!socket)
    return net::ERR_INVALID_HANDLE;
  scoped_refptr<IoEContext> context = NewContext(session.get());
  if (channel == kDatagramChannel) {
    context->buffer =
        base::MakeRefCounted<PooledBlock>(kDatagramReceiveBlockSize);
    return socket->RecvFrom(std::move(context));
  }
  uint32_t block = kStreamReceiveBlockSize;
  if (StreamQueue* stream = socket->GetStreamChannel()) {
    // A session that waits for a large piece is read in large blocks, past
    // the piece's own end too: the pieces and messages behind it then come
    // with the same read instead of one more call (and hop) each.
    if (stream->needed() > block)
      block = kLargeStreamReceiveBlockSize;
  }
  context->buffer = base::MakeRefCounted<PooledBlock>(block);
  return socket->Recv(std::move(context));
}

int ServiceImpl::NeedMoreData(scoped_refptr<Session> session,
                              uint32_t n,
                              int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  IoESocket* socket = session->socket();
  if (!socket)
    return net::ERR_INVALID_HANDLE;
  if (n == 0) {
    socket->ClearReceiveRequest(channel);
    return net::OK;
  }
  if (!socket->IsReceiveIdle(channel))
    return net::ERR_IO_PENDING;
  if (channel == kDatagramChannel) {
    if (!socket->GetDatagramChannel())
      return net::ERR_FAILED;
    const int result = PostReceive(session, kDatagramChannel);
    if (!Accepted(result)) {
      DLOG(ERROR) << "IoEServiceImpl::NeedMoreData error=" << result;
      task_runner_->PostTask(
          FROM_HERE,
          base::BindOnce(&ServiceImpl::ReportSessionError,
                         weak_factory_.GetWeakPtr(), result, session));
    }
    return result;
  }
  StreamQueue* stream = socket->GetStreamChannel();
  if (!stream)
    return net::ERR_FAILED;
  stream->set_needed(n);
  // Asked from inside the processing loop, which picks the count up.
  if (stream->flag())
    return net::OK;
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&ServiceImpl::OnNeedMoreData,
                                        weak_factory_.GetWeakPtr(), session));
  return net::OK;
}

void ServiceImpl::OnNeedMoreData(scoped_refptr<Session> session) {
  if (!IsSessionUsable(session.get()))
    return;
  const int result = ProcessStreamBuffer(session);
  if (!Accepted(result)) {
    DLOG(ERROR) << "IoEServiceImpl::OnNeedMoreData error=" << result;
    ReportStreamFailure(result, session);
  }
}

int ServiceImpl::ProcessStreamBuffer(scoped_refptr<Session> session) {
  if (!session->socket()->GetStreamChannel())
    return net::ERR_FAILED;
  ProcessingScope scope(this);
  const int result = ProcessStoredBytes(session);
  if (!Accepted(result))
    return result;
  return ReceiveMoreIfWanted(session);
}

int ServiceImpl::ReceiveMoreIfWanted(scoped_refptr<Session> session) {
  if (!session->IsValid())
    return net::ERR_CONNECTION_CLOSED;
  StreamQueue* stream = session->socket()->GetStreamChannel();
  if (!stream)
    return net::ERR_FAILED;
  const uint32_t wanted = stream->needed();
  if (wanted == 0 || stream->BufferedSize() >= wanted)
    return net::OK;
  return PostReceive(session, kStreamChannel);
}

int ServiceImpl::ProcessStoredBytes(scoped_refptr<Session> session) {
  ProcessingScope scope(this);
  StreamQueue* stream = session->socket()->GetStreamChannel();
  const size_t stored = stream->BufferedSize();
  const uint32_t wanted = stream->needed();
  if (wanted == 0 || stored < wanted)
    return net::OK;

  size_t first = 0;
  const uint8_t* front = stream->Peek(&first);
  if (first == stored) {
    uint32_t left = static_cast<uint32_t>(stored);
    const int result = ProcessStreamSteps(session, front, &left);
    // A handler that closed or handed over the session took the store
    // with it.
    if (session->IsValid() && session->socket()->GetStreamChannel() == stream)
      stream->Consume(stored - left);
    return result;
  }
  // The bytes wrap around the store: gather them once.
  std::vector<uint8_t> gathered;
  gathered.reserve(stored);
  while (stream->BufferedSize() > 0) {
    size_t n = 0;
    const uint8_t* p = stream->Peek(&n);
    gathered.insert(gathered.end(), p, p + n);
    stream->Consume(n);
  }
  uint32_t left = static_cast<uint32_t>(gathered.size());
  const int result = ProcessStreamSteps(session, gathered.data(), &left);
  if (left > 0 && session->IsValid() &&
      !session->socket()->GetStreamChannel()->Append(
          gathered.data() + gathered.size() - left, left)) {
    return Accepted(result) ? net::ERR_OUT_OF_MEMORY : result;
  }
  return result;
}

int ServiceImpl::ProcessStreamData(scoped_refptr<Session> session,
                                   const uint8_t* data,
                                   uint32_t* length) {
  ProcessingScope scope(this);
  const int result = ProcessStreamSteps(session, data, length);
  if (!Accepted(result))
    return result;
  StreamQueue* stream = session->socket()->GetStreamChannel();
  if (stream->needed() != 0 && *length < stream->needed())
    return PostReceive(session, kStreamChannel);
  return net::OK;
}

int ServiceImpl::ProcessStreamSteps(scoped_refptr<Session> session,
                                    const uint8_t* data,
                                    uint32_t* length) {
  ProcessingScope scope(this);
  StreamQueue* stream = session->socket()->GetStreamChannel();
  for (;;) {
    const uint32_t wanted = stream->needed();
    // Nothing behind a body that is being inflated is taken before it.
    if (wanted == 0 || *length < wanted || IsInflating(*session))
      break;
    stream->set_needed(0);
    stream->set_flag(1);
    uint32_t consumed = *length;
    const bool ok = ProcessPdu(session, false, data, &consumed, nullptr);
    if (!session->IsValid()) {
      // A callback closed the session.
      *length = 0;
      return net::ERR_CONNECTION_CLOSED;
    }
    stream->set_flag(0);
    if (!ok)
      return net::ERR_INVALID_RESPONSE;
    if (consumed > *length)
      consumed = *length;
    data += consumed;
    *length -= consumed;
    // A raw handler that takes nothing and asks for what is here already
    // would spin; it gets the bytes again with the next arrival.
    if (consumed == 0 && stream->needed() <= *length)
      return net::OK;
  }
  return net::OK;
}

int ServiceImpl::TakeFramedBlock(scoped_refptr<Session> session,
                                 const uint8_t* data,
                                 uint32_t length) {
  // The socket (and its store) of a session closed by a callback lives
  // until this returns.
  ProcessingScope scope(this);
  StreamQueue* stream = session->socket()->GetStreamChannel();
  // Bytes stored from earlier blocks (the start of a header or a piece)
  // get only what they lack from this block, so a large block is never
  // copied into the store whole.
  while (stream->BufferedSize() > 0 && stream->needed() != 0) {
    const size_t stored = stream->BufferedSize();
    const uint32_t wanted = stream->needed();
    if (stored < wanted) {
      const uint32_t add =
          std::min<uint32_t>(wanted - static_cast<uint32_t>(stored), length);
      if (!stream->Append(data, add))
        return net::ERR_OUT_OF_MEMORY;
      data += add;
      length -= add;
      if (stored + add < wanted)
        return ReceiveMoreIfWanted(session);
    }
    // A handler that hands the session over from here takes the rest of
    // the block along.
    const StreamBehind saved = stream_behind_;
    stream_behind_.after_session_id = session->id();
    stream_behind_.after = data;
    stream_behind_.after_length = length;
    const int result = ProcessStoredBytes(session);
    stream_behind_ = saved;
    if (!session->IsValid())
      return net::ERR_CONNECTION_CLOSED;
    if (!Accepted(result))
      return result;
    stream = session->socket()->GetStreamChannel();
    // A framed store is processed until it holds less than is wanted.
    if (stream->needed() != 0 && stream->BufferedSize() >= stream->needed())
      break;
  }
  if (stream->BufferedSize() > 0) {
    // Nothing is wanted now: the rest waits in the store.
    if (!stream->Append(data, length))
      return net::ERR_OUT_OF_MEMORY;
    return ReceiveMoreIfWanted(session);
  }
  uint32_t left = length;
  const int result = ProcessStreamSteps(session, data, &left);
  if (!Accepted(result))
    return result;
  if (left > 0 && !session->socket()->GetStreamChannel()->Append(
                      data + length - left, left)) {
    return net::ERR_OUT_OF_MEMORY;
  }
  return ReceiveMoreIfWanted(session);
}

void ServiceImpl::OnRecvFromStreamChannel(scoped_refptr<IoEContext> context) {
  if (!context)
    return;
  if (bandwidth_.receives_held) {
    // Nothing more is read from this socket until the engine-wide manager
    // hands the block back.
    if (BandwidthControlManager* manager = bandwidth_.manager()) {
      BandwidthRecvRecord record;
      record.service_id = service_id_;
      record.context = std::move(context);
      manager->PushRecvRecord(std::move(record));
      return;
    }
  }
  if (bandwidth_.recv_queue) {
    bandwidth_.recv_queue->items.push_back(std::move(context));
    RecvDataForBandwidthController();
    return;
  }
  ProcessStreamReceive(std::move(context));
}

void ServiceImpl::ProcessStreamReceive(scoped_refptr<IoEContext> context) {
  scoped_refptr<Session> session =
      LookupSession(static_cast<uint32_t>(context->session_id),
                    static_cast<uint32_t>(context->session_serial));
  if (!IsSessionUsable(session.get()) || !context->buffer)
    return;
  session->set_last_receive(clock_->NowTicks());
  IoESocket* socket = session->socket();
  StreamQueue* stream = socket->GetStreamChannel();
  if (!stream)
    return;
  const bool wanted = !socket->IsReceiveIdleOn(context->socket, kStreamChannel);
  if (wanted)
    socket->AccountStreamReceive(static_cast<int>(session->id()), context);

  const uint8_t* data = context->buffer->data();
  const uint32_t length = context->buffer->length();
  if (length == 0) {
    // The peer closed its side: never a success, never more data.
    ReportSessionError(net::ERR_CONNECTION_CLOSED, session);
    return;
  }
  if (!wanted) {
    stream->Append(data, length);
    return;
  }
  if (session->IsFramed()) {
    const int result = TakeFramedBlock(session, data, length);
    if (!Accepted(result)) {
      DLOG(ERROR) << "IoEServiceImpl::OnRecvFromStreamChannel_2 error="
                  << result;
      ReportStreamFailure(result, session);
    }
    return;
  }
  if (stream->BufferedSize() == 0 && length >= stream->needed()) {
    uint32_t left = length;
    const int result = ProcessStreamData(session, data, &left);
    if (!Accepted(result)) {
      DLOG(ERROR) << "IoEServiceImpl::OnRecvFromStreamChannel_2 error="
                  << result;
      ReportStreamFailure(result, session);
      return;
    }
    if (left > 0 && session->IsValid())
      session->socket()->GetStreamChannel()->Append(data + length - left, left);
    return;
  }
  stream->Append(data, length);
  const int result = ProcessStreamBuffer(session);
  if (!Accepted(result)) {
    DLOG(ERROR) << "IoEServiceImpl::OnRecvFromStreamChannel_1 error=" << result;
    ReportStreamFailure(result, session);
  }
}

void ServiceImpl::OnRecvFromDatagramChannel(scoped_refptr<IoEContext> context) {
  scoped_refptr<Session> session =
      LookupSession(static_cast<uint32_t>(context->session_id),
                    static_cast<uint32_t>(context->session_serial));
  if (!IsSessionUsable(session.get()) || !context->buffer)
    return;
  session->set_last_receive(clock_->NowTicks());
  IoESocket* socket = session->socket();
  if (socket->IsReceiveIdleOn(context->socket, kDatagramChannel))
    return;
  socket->AccountDatagramReceive(static_cast<int>(session->id()), context);
  if (DatagramSendQueue* channel = socket->GetDatagramChannel())
    channel->set_receive_posted(false);
  const uint32_t length = context->buffer->length();
  if (session->IsFramed() && length < kPduHeaderSize) {
    PostReceive(session, kDatagramChannel);
    return;
  }
  ProcessingScope scope(this);
  uint32_t n = length;
  if (!ProcessPdu(session, true, context->buffer->data(), &n,
                  &context->address)) {
    // A datagram stands alone: a broken one costs only itself (and any half
    // message it broke into), and the session goes on receiving.
    session->CountDroppedDatagram();
    if (session->IsValid())
      NeedMoreData(session, kPduHeaderSize, kDatagramChannel);
  }
}

void ServiceImpl::MarkStreamBehind(uint32_t session_id,
                                   const uint8_t* rest,
                                   uint32_t rest_length) {
  stream_behind_.session_id = session_id;
  stream_behind_.rest = rest;
  stream_behind_.rest_length = rest_length;
  if (stream_behind_.after_session_id != session_id) {
    stream_behind_.after = nullptr;
    stream_behind_.after_length = 0;
  }
}

void ServiceImpl::WarnAboutInput(Session* session, const char* kind) {
  uint64_t held_back = 0;
  if (!kind || !session->input_warnings()->Allow(kind, &held_back))
    return;
  LOG(ERROR) << "session " << session->GetKey() << ": " << kind
             << InputWarnings::HeldBackNote(held_back);
}

bool ServiceImpl::ProcessPdu(scoped_refptr<Session> session,
                             bool datagram,
                             const uint8_t* data,
                             uint32_t* length,
                             const net::SockaddrStorage* sender) {
  const int channel = datagram ? kDatagramChannel : kStreamChannel;
  if (!session->IsFramed()) {
    if (datagram) {
      if (callbacks_.on_datagram_pdu) {
        callbacks_.on_datagram_pdu.Run(session, kRawPduCommand, data, *length,
                                       EndpointOf(sender));
      }
    } else if (callbacks_.on_stream_pdu) {
      // A raw handler hands over what it was given; nothing of it stays.
      const StreamBehind saved = stream_behind_;
      MarkStreamBehind(session->id(), data + *length, 0);
      callbacks_.on_stream_pdu.Run(session, kRawPduCommand, data, length);
      stream_behind_ = saved;
    }
    return true;
  }

  // Stays alive while this processing runs, even when a callback closes the
  // session.
  PduReassembler* reassembler = ReassemblerFor(session->id());
  PduReassembler::Result result =
      reassembler->ProcessPdu(datagram, data, *length);
  switch (result.status) {
    case PduReassembler::Status::kFailed:
      WarnAboutInput(session.get(), result.error);
      return false;
    case PduReassembler::Status::kDropped:
      session->CountDroppedDatagram();
      WarnAboutInput(session.get(), result.error);
      NeedMoreData(session, kPduHeaderSize, channel);
      return true;
    case PduReassembler::Status::kNeedMore:
      *length = result.consumed;
      NeedMoreData(session, result.wanted, channel);
      return true;
    case PduReassembler::Status::kEchoRequest:
      *length = result.consumed;
      if (!AnswerEcho(session, datagram, result.cmd, result.body,
                      result.body_length, sender)) {
        return false;
      }
      if (session->IsValid())
        NeedMoreData(session, kPduHeaderSize, channel);
      return true;
    case PduReassembler::Status::kInflate:
      // Nothing more is asked for until the body is back and delivered.
      *length = result.consumed;
      InflateElsewhere(session, datagram, reassembler, result, sender);
      return true;
    case PduReassembler::Status::kDelivered: {
      const StreamBehind saved = stream_behind_;
      if (!datagram)
        MarkStreamBehind(session->id(), data + result.consumed,
                         *length - result.consumed);
      *length = result.consumed;
      DeliverPdu(session, datagram, result.cmd, result.body, result.body_length,
                 sender);
      stream_behind_ = saved;
      reassembler->ReleaseDelivery();
      return true;
    }
  }
  return false;
}

bool ServiceImpl::AnswerEcho(const scoped_refptr<Session>& session,
                             bool datagram,
                             uint16_t command,
                             const uint8_t* body,
                             uint32_t body_length,
                             const net::SockaddrStorage* sender) {
  if (!IsSpeedTestEchoRequest(body, body_length))
    return false;
  const net::IPEndPoint from = EndpointOf(sender);
  if (datagram) {
    // Answered only to the address the request came from, and on a session
    // bound to a peer only when it is that peer: the engine never reflects
    // a request towards a third party.
    if (from.address().empty())
      return true;
    std::unique_ptr<net::IPEndPoint> peer =
        session->socket()->GetRemoteAddress();
    if (peer && !(*peer == from))
      return true;
  }
  // A peer that never reads its answers gets no more once its queue is
  // full; the request still counts as answered.
  if (CheckSendQueueRoom(session, datagram, kPduHeaderSize + body_length) !=
      net::OK) {
    return true;
  }
  std::vector<uint8_t> reply(kPduHeaderSize + body_length);
  WritePduHeader(reply.data(),
                 {command, static_cast<uint16_t>(body_length), 1,
                  static_cast<uint8_t>(kPduFlagFirst | kPduFlagLast)});
  std::memcpy(reply.data() + kPduHeaderSize, body, body_length);
  MakeSpeedTestEchoReplyInPlace(reply.data() + kPduHeaderSize, body_length);
  auto buffer = base::MakeRefCounted<PacketBuffer>(
      reply.data(), static_cast<uint32_t>(reply.size()));
  if (datagram)
    SendToData(session, std::move(buffer), &from, base::TimeDelta());
  else
    SendData(session, std::move(buffer));
  return true;
}

void ServiceImpl::DeliverPdu(const scoped_refptr<Session>& session,
                             bool datagram,
                             uint16_t command,
                             const uint8_t* body,
                             uint32_t body_length,
                             const net::SockaddrStorage* sender) {
  if (datagram) {
    if (callbacks_.on_datagram_pdu) {
      callbacks_.on_datagram_pdu.Run(session, command, body, body_length,
                                     EndpointOf(sender));
    }
    return;
  }
  if (callbacks_.on_stream_pdu) {
    // What the handler writes back means nothing on a framed session.
    uint32_t n = body_length;
    callbacks_.on_stream_pdu.Run(session, command, body, &n);
  }
}

}  // namespace aio
