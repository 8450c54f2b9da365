#include "core/aio/drive/faketcp/drive/fake_tcp_socket.h"

#include <algorithm>
#include <utility>

#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/faketcp/drive/fake_tcp_api.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

FakeTcpSocket::FakeTcpSocket(IoEDrive* drive,
                             aio::FakeTcpApi* api,
                             aio::SocketHandle handle,
                             int kind)
    : IoESocket(drive), api_(api), handle_(handle), kind_(kind) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

FakeTcpSocket::~FakeTcpSocket() {
  if (handle_ != aio::kInvalidSocket && drive_)
    drive_->PostControl(handle_, true);
}

template <typename Value>
int FakeTcpSocket::ForwardOption(
    int (aio::FakeTcpApi::*method)(aio::SocketHandle, Value),
    Value value) {
  aio::FakeTcpApi* const provider = api();
  if (!provider)
    return net::ERR_FAILED;
  return (provider->*method)(handle_, value) == -1 ? net::ERR_FAILED : net::OK;
}

aio::StreamBufferPool* FakeTcpSocket::GetStreamBufferPool() {
  if (aio::StreamBufferPool* own = StreamQueue::GetStreamBufferPool())
    return own;
  IoESharedData* shared = drive_ ? drive_->shared_data() : nullptr;
  return shared ? shared->GetStreamBufferPool() : nullptr;
}

int FakeTcpSocket::GetType() {
  return kind_;
}

// Buffer sizes and transport options go to the transport.

int FakeTcpSocket::SetSendBufferSize(int size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetSendBufferSize, size);
}

int FakeTcpSocket::GetSendBufferSize(int* size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::GetSendBufferSize, size);
}

int FakeTcpSocket::SetReceiveBufferSize(int size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetReceiveBufferSize, size);
}

int FakeTcpSocket::GetReceiveBufferSize(int* size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::GetReceiveBufferSize, size);
}

int FakeTcpSocket::SetTransportOption1(int value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetTransportOption1, value);
}

int FakeTcpSocket::GetTransportOption1(int* value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::GetTransportOption1, value);
}

int FakeTcpSocket::SetTransportOption2(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetTransportOption2, value);
}

int FakeTcpSocket::GetTransportOption2(bool* value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::GetTransportOption2, value);
}

int FakeTcpSocket::SetTransportOption3(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetTransportOption3, value);
}

int FakeTcpSocket::GetTransportOption3(bool* value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::GetTransportOption3, value);
}

int FakeTcpSocket::SetTransportOption4(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetTransportOption4, value);
}

int FakeTcpSocket::GetTransportOption4(bool* value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::GetTransportOption4, value);
}

int FakeTcpSocket::SetTransportFlag(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ForwardOption(&aio::FakeTcpApi::SetTransportFlag, value);
}

// Datagram options mean nothing to the transport.

// Receive requests.

bool FakeTcpSocket::IsReceiveIdle(int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (channel == kDatagramChannel)
    return !receive_posted();
  return needed() == 0;
}

void FakeTcpSocket::ClearReceiveRequest(int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (channel == kDatagramChannel)
    set_receive_posted(false);
  else
    set_needed(0);
}

bool FakeTcpSocket::IsReceiveIdleOn(aio::SocketHandle, int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return IsReceiveIdle(channel);
}

// Listening and connecting.

int FakeTcpSocket::Listen(uint8_t service_id,
                          int session_id,
                          int serial,
                          const net::IPEndPoint& endpoint,
                          int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (endpoint.port() == 0)
    return net::ERR_ADDRESS_INVALID;
  aio::FakeTcpApi* transport = api();
  if (!transport || handle_ == aio::kInvalidSocket)
    return net::ERR_FAILED;
  // The transport keeps the listen request: its ids go into every accept.
  if (transport->Listen(
          handle_, endpoint,
          NewContext(service_id, session_id, serial, aio::kOperListen, handle_),
          static_cast<uint16_t>(flags())) == -1) {
    return net::ERR_FAILED;
  }
  if (transport->CreateIoCompletionPort(handle_, drive_->GetCompletionPort(),
                                        handle_,
                                        0) == aio::FakeTcpApi::kNoPort) {
    return net::ERR_FAILED;
  }
  return net::OK;
}

int FakeTcpSocket::ListenOnPort(uint8_t service_id,
                                int session_id,
                                int serial,
                                uint16_t port,
                                int backlog) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return Listen(service_id, session_id, serial,
                net::IPEndPoint(net::IPAddress(), port), backlog);
}

int FakeTcpSocket::Connect(uint8_t service_id,
                           int session_id,
                           int serial,
                           const net::IPEndPoint& endpoint) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!(endpoint.address().IsIPv4() || endpoint.address().IsIPv6()) ||
      endpoint.port() == 0) {
    return net::ERR_ADDRESS_INVALID;
  }
  aio::FakeTcpApi* transport = api();
  if (!transport || handle_ == aio::kInvalidSocket)
    return net::ERR_FAILED;
  if (transport->CreateIoCompletionPort(handle_, drive_->GetCompletionPort(),
                                        handle_,
                                        0) == aio::FakeTcpApi::kNoPort) {
    return net::ERR_FAILED;
  }
  if (!transport->Connect(handle_, endpoint,
                          NewContext(service_id, session_id, serial,
                                     aio::kOperConnect, handle_),
                          static_cast<uint16_t>(flags()))) {
    return net::ERR_FAILED;
  }
  SetRemoteAddress(endpoint);
  return net::ERR_IO_PENDING;
}

void FakeTcpSocket::Close(bool abort) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (handle_ == aio::kInvalidSocket)
    return;
  const aio::SocketHandle handle = handle_;
  handle_ = aio::kInvalidSocket;
  if (drive_)
    drive_->PostControl(handle, abort);
}

// Receives and sends.

int FakeTcpSocket::Recv(scoped_refptr<aio::IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  aio::FakeTcpApi* transport = api();
  if (!transport || !context)
    return net::ERR_FAILED;
  context->socket = handle_;
  context->operation = aio::kOperRecv;
  return transport->Recv(handle_, std::move(context)) == -1
             ? net::ERR_FAILED
             : net::ERR_IO_PENDING;
}

int FakeTcpSocket::RecvFrom(scoped_refptr<aio::IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  aio::FakeTcpApi* transport = api();
  if (!transport || !context)
    return net::ERR_FAILED;
  context->socket = handle_;
  context->operation = aio::kOperRecvFrom;
  if (transport->RecvFrom(handle_, std::move(context)) == -1)
    return net::ERR_FAILED;
  set_receive_posted(true);
  return net::ERR_IO_PENDING;
}

int FakeTcpSocket::Send(int session_id,
                        scoped_refptr<aio::IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context)
    return net::ERR_FAILED;
  if (StreamQueue::busy()) {
    StreamQueue::Push(std::move(context));
    return net::ERR_IO_PENDING;
  }
  aio::FakeTcpApi* transport = api();
  if (!transport)
    return net::ERR_FAILED;
  AccountSend(session_id, context);
  context->socket = handle_;
  context->operation = aio::kOperSend;
  const uint32_t bytes = context->buffer ? context->buffer->total_length() : 0u;
  // Marked before the hand-over: once the transport has the context, other
  // threads own it until its completion comes back here.
  context->pending = 1;
  scoped_refptr<aio::IoEContext> keep = context;
  int result = 0;
  const int call = transport->Send(handle_, std::move(context), &result);
  if (call == -1 && result != net::OK && result != net::ERR_IO_PENDING) {
    keep->pending = 0;
    return result;
  }
  if (result == net::ERR_IO_PENDING) {
    in_flight_.emplace_back(keep, bytes);
    in_flight_bytes_ += bytes;
    StreamQueue::set_busy(InFlightFull());
  } else {
    keep->pending = 0;
  }
  return result;
}

int FakeTcpSocket::DrainStreamSendQueue(
    int session_id,
    scoped_refptr<aio::IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ForgetInFlight(context.get());
  StreamQueue::set_busy(InFlightFull());
  // The budget, not the completed context, says whether the queue may go.
  return IoESocket::DrainStreamSendQueue(session_id, nullptr);
}

bool FakeTcpSocket::InFlightFull() const {
  return in_flight_bytes_ >= kSendsInFlightBytes ||
         in_flight_.size() >= kSendsInFlight;
}

void FakeTcpSocket::ForgetInFlight(const aio::IoEContext* context) {
  if (!context)
    return;
  for (auto it = in_flight_.begin(); it != in_flight_.end(); ++it) {
    if (it->first.get() != context)
      continue;
    in_flight_bytes_ -= std::min<uint64_t>(it->second, in_flight_bytes_);
    in_flight_.erase(it);
    return;
  }
}

int FakeTcpSocket::SendTo(int session_id,
                          scoped_refptr<aio::IoEContext> context,
                          const net::IPEndPoint*,
                          int64_t delay_us) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context)
    return net::ERR_FAILED;
  if (DatagramSendQueue::busy()) {
    DatagramSendQueue::Push(std::move(context));
    return net::ERR_IO_PENDING;
  }
  aio::FakeTcpApi* transport = api();
  if (!transport)
    return net::ERR_FAILED;
  AccountSend(session_id, context);
  context->socket = handle_;
  context->operation = aio::kOperSendTo;
  context->pending = 0;
  return transport->SendTo(handle_, std::move(context), delay_us) == -1
             ? net::ERR_FAILED
             : net::OK;
}

int FakeTcpSocket::AccountDatagramReceive(
    int session_id,
    scoped_refptr<aio::IoEContext> context) {
  set_receive_posted(false);
  return IoESocket::AccountDatagramReceive(session_id, std::move(context));
}

StreamQueue* FakeTcpSocket::GetStreamChannel() {
  return this;
}

DatagramSendQueue* FakeTcpSocket::GetDatagramChannel() {
  return this;
}

bool FakeTcpSocket::UnregisterAll(int session_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool result = IoESocket::UnregisterAll(session_id);
  set_receive_posted(false);
  DatagramSendQueue::Clear();
  StreamQueue::Reset();
  in_flight_.clear();
  in_flight_bytes_ = 0;
  // A session handed to another service lets go of the socket here: the
  // next session's thread binds it.
  DETACH_FROM_SEQUENCE(sequence_checker_);
  return result;
}

int FakeTcpSocket::GetFamily() {
  return 0;
}

std::unique_ptr<net::IPEndPoint> FakeTcpSocket::GetLocalAddress() {
  if (local_endpoint_)
    return std::make_unique<net::IPEndPoint>(*local_endpoint_);
  aio::FakeTcpApi* transport = api();
  if (!transport || handle_ == aio::kInvalidSocket)
    return nullptr;
  std::unique_ptr<net::IPEndPoint> answer = transport->GetLocalAddress(handle_);
  return answer && !answer->address().empty() ? std::move(answer) : nullptr;
}

std::unique_ptr<net::IPEndPoint> FakeTcpSocket::GetRemoteAddress() {
  if (remote_endpoint_)
    return std::make_unique<net::IPEndPoint>(*remote_endpoint_);
  aio::FakeTcpApi* transport = api();
  if (!transport || handle_ == aio::kInvalidSocket)
    return nullptr;
  std::unique_ptr<net::IPEndPoint> answer =
      transport->GetRemoteAddress(handle_);
  return answer && !answer->address().empty() ? std::move(answer) : nullptr;
}

// The labelled form.

FakeTcpLabelledSocket::FakeTcpLabelledSocket(IoEDrive* drive,
                                             aio::FakeTcpApi* api,
                                             aio::SocketHandle handle,
                                             int kind)
    : FakeTcpSocket(drive, api, handle, kind) {}

FakeTcpLabelledSocket::~FakeTcpLabelledSocket() = default;

int FakeTcpLabelledSocket::Listen(uint8_t,
                                  int,
                                  int,
                                  const net::IPEndPoint&,
                                  int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return net::ERR_FAILED;
}

int FakeTcpLabelledSocket::ListenOnPort(uint8_t, int, int, uint16_t, int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return net::ERR_FAILED;
}

int FakeTcpLabelledSocket::Connect(uint8_t, int, int, const net::IPEndPoint&) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return net::ERR_FAILED;
}

void FakeTcpLabelledSocket::SetUserText(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_text_ = text;
}

void FakeTcpLabelledSocket::SetUserPort(int port) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_port_ = port;
}

std::string FakeTcpLabelledSocket::GetUserText() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return user_text_;
}

int FakeTcpLabelledSocket::GetUserPort() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return user_port_;
}
