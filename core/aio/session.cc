#include "core/aio/session.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/service_clock.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace aio {
namespace {

// Sends answer 0 for accepted requests, pending ones included.
int AcceptedAsZero(int result) {
  return result == net::ERR_IO_PENDING ? net::OK : result;
}

}  // namespace

Session::Session(SessionService* service,
                 uint32_t id,
                 IoESocket* socket,
                 bool framed)
    : serial_(NextAioSerial()),
      framed_(framed),
      id_(id),
      socket_(socket),
      last_receive_(service ? service->clock()->NowTicks()
                            : base::TimeTicks::Now()),
      last_send_(last_receive_),
      service_(service) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

Session::~Session() {
  socket_.reset();
  // Unchecked: the last reference may go on another thread once the
  // service is gone, with a timer task that a test's clock outlived it by.
  DropTimers();
}

scoped_refptr<Session> Session::GetLinkedSession() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return nullptr;
}

uint64_t Session::GetKey() {
  return (static_cast<uint64_t>(serial_) << 32) | id_;
}

int Session::GetSocketType() {
  return SessionSocketType(id_);
}

intptr_t Session::GetSocketTag() {
  // No socket kind of this engine carries a tag.
  return 0;
}

bool Session::IsSocketType2() {
  return SessionSocketType(id_) == 2;
}

bool Session::IsFramed() {
  return framed_;
}

int Session::GetState() {
  return state_;
}

bool Session::IsSameSession(const scoped_refptr<Session>& other) {
  return other && other->id_ == id_ && other->serial_ == serial_;
}

void Session::SetUnframed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  framed_ = false;
}

int Session::Listen(const net::IPEndPoint& endpoint, int backlog) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionIdle)
    return net::ERR_SOCKET_IS_CONNECTED;
  return service_->Listen(this, endpoint, backlog);
}

int Session::ListenOnPort(uint16_t port, int backlog) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionIdle)
    return net::ERR_SOCKET_IS_CONNECTED;
  return service_->ListenOnPort(this, port, backlog);
}

int Session::ListenEx(int a, int b, int c) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionIdle)
    return net::ERR_SOCKET_IS_CONNECTED;
  return service_->ListenEx(this, a, b, c);
}

int Session::Connect(const net::IPEndPoint& endpoint, base::TimeDelta timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionIdle)
    return net::ERR_SOCKET_IS_CONNECTED;
  return service_->Connect(this, endpoint, timeout);
}

int Session::Connect(const net::HostPortPair& host, base::TimeDelta timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionIdle)
    return net::ERR_SOCKET_IS_CONNECTED;
  return service_->Connect(this, host.host(), host.port(), timeout);
}

int Session::Connect(const net::IPEndPoint& endpoint,
                     const net::IPEndPoint& local,
                     base::TimeDelta timeout) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionIdle)
    return net::ERR_SOCKET_IS_CONNECTED;
  return service_->Connect(this, endpoint, local, timeout);
}

int Session::SendBytes(uint16_t command,
                       const void* bytes,
                       int length,
                       int flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendBytes(command, bytes, length, flags, base::TimeDelta());
}

int Session::Send(uint16_t command, IoEPacketBuffer* buffer, int flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return Send(command, buffer, flags, base::TimeDelta());
}

int Session::SendBytes(const void* bytes, int length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendBytes(kRawCommand, bytes, length, 0);
}

int Session::Send(IoEPacketBuffer* buffer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return Send(kRawCommand, buffer, 0);
}

int Session::SendBytes(uint16_t command,
                       const void* bytes,
                       int length,
                       int flags,
                       base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendCopy(command, bytes, length, flags, nullptr, delay);
}

int Session::Send(uint16_t command,
                  IoEPacketBuffer* buffer,
                  int flags,
                  base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendBuffer(command, buffer, flags, nullptr, delay);
}

int Session::SendBytes(const void* bytes, int length, base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendBytes(kRawCommand, bytes, length, 0, delay);
}

int Session::Send(IoEPacketBuffer* buffer, base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return Send(kRawCommand, buffer, 0, delay);
}

int Session::SendToBytes(const net::IPEndPoint& address,
                         uint16_t command,
                         const void* bytes,
                         int length,
                         int flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendToBytes(address, command, bytes, length, flags, base::TimeDelta());
}

int Session::SendTo(const net::IPEndPoint& address,
                    uint16_t command,
                    IoEPacketBuffer* buffer,
                    int flags) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendTo(address, command, buffer, flags, base::TimeDelta());
}

int Session::SendToBytes(const net::IPEndPoint& address,
                         const void* bytes,
                         int length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendToBytes(address, kRawCommand, bytes, length, 0);
}

int Session::SendTo(const net::IPEndPoint& address, IoEPacketBuffer* buffer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendTo(address, kRawCommand, buffer, 0);
}

int Session::SendToBytes(const net::IPEndPoint& address,
                         uint16_t command,
                         const void* bytes,
                         int length,
                         int flags,
                         base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendCopy(command, bytes, length, flags, &address, delay);
}

int Session::SendTo(const net::IPEndPoint& address,
                    uint16_t command,
                    IoEPacketBuffer* buffer,
                    int flags,
                    base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendBuffer(command, buffer, flags, &address, delay);
}

int Session::SendToBytes(const net::IPEndPoint& address,
                         const void* bytes,
                         int length,
                         base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendToBytes(address, kRawCommand, bytes, length, 0, delay);
}

int Session::SendTo(const net::IPEndPoint& address,
                    IoEPacketBuffer* buffer,
                    base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendTo(address, kRawCommand, buffer, 0, delay);
}

int Session::SendCopy(uint16_t command,
                      const void* bytes,
                      int length,
                      int flags,
                      const net::IPEndPoint* address,
                      base::TimeDelta delay) {
  if (state_ != kSessionConnected)
    return net::ERR_SOCKET_NOT_CONNECTED;
  // A framed datagram carries its header in the same receive block, so
  // its body gets the header's bytes less; a longer one would be dropped
  // by every receiver after we reported it sent.
  if (address && length + HeaderRoom() > kMaxDatagramBytesLength)
    return net::ERR_MSG_TOO_BIG;
  if (length < 0 || (!bytes && length + HeaderRoom() > 0))
    return net::ERR_INVALID_ARGUMENT;
  // The caller's memory holds the header room and then the body.
  scoped_refptr<PacketBuffer> buffer = AdoptPacketBuffer(
      CreatePacketBuffer(bytes, static_cast<uint32_t>(length + HeaderRoom())));
  int result = address ? service_->SendDatagram(this, std::move(buffer),
                                                command, flags, address, delay)
                       : service_->SendStream(this, std::move(buffer), command,
                                              flags, delay);
  return AcceptedAsZero(result);
}

int Session::SendBuffer(uint16_t command,
                        IoEPacketBuffer* buffer,
                        int flags,
                        const net::IPEndPoint* address,
                        base::TimeDelta delay) {
  if (state_ != kSessionConnected)
    return net::ERR_SOCKET_NOT_CONNECTED;
  if (!buffer)
    return net::ERR_INVALID_ARGUMENT;
  // More than the caller's reference means others hold the buffer too, and
  // the header must not be written into memory they read: a fresh header
  // buffer chains the shared bytes without copying them.
  const bool shared = buffer->IsShared();
  scoped_refptr<PacketBuffer> own =
      AdoptPacketBuffer(AddRefPacketBuffer(buffer));
  if (address && own->total_length() > kMaxDatagramBufferLength)
    return net::ERR_MSG_TOO_BIG;
  scoped_refptr<PacketBuffer> to_send = own;
  if (shared) {
    const uint32_t room = static_cast<uint32_t>(HeaderRoom());
    to_send = AdoptPacketBuffer(CreatePacketBuffer(room));
    to_send->SetLength(room);
    to_send->AppendChunk(base::MakeRefCounted<PacketBufferMemory>(own, room));
    for (const auto& chunk : own->chunks())
      to_send->AppendChunk(chunk);
  }
  int result = address ? service_->SendDatagram(this, std::move(to_send),
                                                command, flags, address, delay)
                       : service_->SendStream(this, std::move(to_send), command,
                                              flags, delay);
  return AcceptedAsZero(result);
}

int Session::NeedMoreData(uint32_t n, int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionConnected)
    return net::ERR_SOCKET_NOT_CONNECTED;
  // A framed session never asks for less than a header.
  if (framed_ && n > 0 && n < 8)
    n = 8;
  return AcceptedAsZero(service_->NeedMoreData(this, n, channel));
}

int Session::NeedMoreDataOn(int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return NeedMoreData(0, channel);
}

void Session::GetLocalAddress(std::unique_ptr<net::IPEndPoint>* out) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  *out = socket_ ? socket_->GetLocalAddress() : nullptr;
}

void Session::GetRemoteAddress(std::unique_ptr<net::IPEndPoint>* out) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  *out = socket_ ? socket_->GetRemoteAddress() : nullptr;
}

int Session::SetSendBufferSize(int size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetSendBufferSize(size) : net::ERR_INVALID_HANDLE;
}

int Session::GetSendBufferSize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int size = 0;
  if (socket_ && socket_->GetSendBufferSize(&size) == net::OK)
    return size;
  return 0;
}

int Session::SetReceiveBufferSize(int size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetReceiveBufferSize(size)
                 : net::ERR_INVALID_HANDLE;
}

int Session::GetReceiveBufferSize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int size = 0;
  if (socket_ && socket_->GetReceiveBufferSize(&size) == net::OK)
    return size;
  return 0;
}

int Session::SetSocketFlag(bool no_delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetNoDelay(no_delay) : net::ERR_INVALID_HANDLE;
}

bool Session::GetSocketFlag() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool value = false;
  return socket_ && socket_->GetNoDelay(&value) == net::OK && value;
}

int Session::SetTuning1(int value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetTransportOption1(value)
                 : net::ERR_INVALID_HANDLE;
}

int Session::GetTuning1() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int value = -1;
  if (!socket_)
    return -1;
  socket_->GetTransportOption1(&value);
  return value;
}

int Session::SetTuning2(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetTransportOption2(value)
                 : net::ERR_INVALID_HANDLE;
}

bool Session::GetTuning2() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool value = false;
  return socket_ && socket_->GetTransportOption2(&value) == net::OK && value;
}

int Session::SetTuning3(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetTransportOption3(value)
                 : net::ERR_INVALID_HANDLE;
}

bool Session::GetTuning3() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool value = false;
  return socket_ && socket_->GetTransportOption3(&value) == net::OK && value;
}

int Session::SetTuning4(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetTransportOption4(value)
                 : net::ERR_INVALID_HANDLE;
}

bool Session::GetTuning4() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool value = false;
  return socket_ && socket_->GetTransportOption4(&value) == net::OK && value;
}

int Session::AllowAddressReuse() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->AllowAddressReuse() : net::ERR_INVALID_HANDLE;
}

int Session::AllowBroadcast() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->AllowBroadcast() : net::ERR_INVALID_HANDLE;
}

int Session::JoinGroup(const net::IPAddress& group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->JoinGroup(group) : net::ERR_INVALID_HANDLE;
}

int Session::LeaveGroup(const net::IPAddress& group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->LeaveGroup(group) : net::ERR_INVALID_HANDLE;
}

int Session::SetMulticastInterface(int interface_index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetMulticastInterface(
                       static_cast<uint32_t>(interface_index))
                 : net::ERR_INVALID_HANDLE;
}

int Session::SetMulticastTimeToLive(int ttl) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetMulticastTimeToLive(ttl)
                 : net::ERR_INVALID_HANDLE;
}

int Session::SetMulticastLoopbackMode(bool loopback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetMulticastLoopbackMode(loopback)
                 : net::ERR_INVALID_HANDLE;
}

int Session::SetDiffServCodePoint(int dscp) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetDiffServCodePoint(dscp)
                 : net::ERR_INVALID_HANDLE;
}

int Session::SetSocketOption24(bool value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ ? socket_->SetTransportFlag(value) : net::ERR_INVALID_HANDLE;
}

int Session::GetPendingCount(int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return 0;
  if (channel == 1)
    return socket_->GetDatagramChannel() ? socket_->GetPendingSendCount(1) : 0;
  int stream =
      socket_->GetStreamChannel() ? socket_->GetPendingSendCount(0) : 0;
  return stream + queued_sends_;
}

int Session::SetTimer(int id,
                      base::TimeDelta delay,
                      bool one_shot,
                      bool at_once) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  if (state_ != kSessionConnected)
    return net::ERR_SOCKET_NOT_CONNECTED;
  for (const auto& timer : timers_) {
    if (timer->id == id)
      return net::ERR_TIMED_OUT;
  }
  auto timer = base::MakeRefCounted<SessionTimer>(id, one_shot, delay);
  timers_.push_back(timer);
  return service_->SetSessionTimer(this, std::move(timer), at_once);
}

int Session::SetReceiveTimeout(base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SetTimer(kReceiveTimeoutTimerId, delay, false, false);
}

int Session::SetKeepAliveTimer(base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SetTimer(kKeepAliveTimerId, delay, false, false);
}

int Session::KillTimer(int id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ != kSessionConnected)
    return net::ERR_SOCKET_NOT_CONNECTED;
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if ((*it)->id == id) {
      // A firing already posted sees the mark and does nothing.
      (*it)->active = false;
      timers_.erase(it);
      return net::OK;
    }
  }
  return net::ERR_SOCKET_NOT_CONNECTED;
}

int Session::KillReceiveTimeout() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return KillTimer(kReceiveTimeoutTimerId);
}

int Session::KillKeepAliveTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return KillTimer(kKeepAliveTimerId);
}

bool Session::RegTrafficStatistics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ && socket_->RegisterStatistics(static_cast<int>(id_));
}

void Session::UnregTrafficStatistics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (socket_)
    socket_->UnregisterStatistics(static_cast<int>(id_));
}

bool Session::IsTrafficStatisticsRegistered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ && socket_->IsStatisticsRegistered();
}

int Session::RegSendDump(const std::string& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  return socket_->RegisterSendDump(static_cast<int>(id_), path)
             ? net::OK
             : net::ERR_FAILED;
}

int Session::RegRecvDump(const std::string& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  return socket_->RegisterRecvDump(static_cast<int>(id_), path)
             ? net::OK
             : net::ERR_FAILED;
}

void Session::UnregRecvDump() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (socket_)
    socket_->UnregisterRecvDump(static_cast<int>(id_));
}

int Session::UnregSendDump() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The twin of UnregRecvDump for the send direction.
  if (!socket_)
    return net::ERR_INVALID_HANDLE;
  socket_->UnregisterSendDump(static_cast<int>(id_));
  return net::OK;
}

bool Session::IsSendDumpRegistered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ && socket_->IsSendDumpRegistered();
}

bool Session::IsRecvDumpRegistered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return socket_ && socket_->IsRecvDumpRegistered();
}

void Session::Close() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (close_callback_)
    std::move(close_callback_).Run();
  CloseInternal();
}

void Session::CloseInternal() {
  if (service_)
    service_->CloseSession(this);
}

// static
int Session::CloseAndRelease(scoped_refptr<Session>* holder) {
  if (!holder || !*holder)
    return 0;
  scoped_refptr<Session> session = std::move(*holder);
  session->Close();
  return 0;
}

void Session::SetCloseCallback(base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  close_callback_ = std::move(callback);
}

void Session::SetLocalAddress(const net::IPEndPoint& endpoint) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (socket_)
    socket_->SetLocalAddress(endpoint);
}

void Session::SetRemoteAddress(const net::IPEndPoint& endpoint) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (socket_)
    socket_->SetRemoteAddress(endpoint);
}

std::unique_ptr<IoESocket> Session::TakeSocket() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return std::move(socket_);
}

InputWarnings* Session::input_warnings() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!input_warnings_)
    input_warnings_ = std::make_unique<InputWarnings>();
  return input_warnings_.get();
}

void Session::RemoveQueuedSend(uint64_t bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (queued_sends_ > 0)
    --queued_sends_;
  queued_send_bytes_ -= std::min(bytes, queued_send_bytes_);
}

void Session::ClearTimers() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DropTimers();
}

void Session::DropTimers() {
  for (const auto& timer : timers_)
    timer->active = false;
  timers_.clear();
}

}  // namespace aio
