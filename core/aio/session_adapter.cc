#include "core/aio/session_adapter.h"

#include <atomic>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "net/net_errors.h"

namespace aio {
namespace {

// Numbers logical sessions; separate from the engine serial of real ones.
std::atomic<int32_t> g_next_adapter_serial{0};

int NotImplemented(int result) {
  LOG(ERROR) << "NOT IMPLEMENTED";
  return result;
}

}  // namespace

SessionAdapter::SessionAdapter(SessionForkDispatcher* dispatcher,
                               scoped_refptr<Session> parent,
                               std::unique_ptr<SessionKey> key,
                               HandleModule* module)
    : Session(nullptr,
              parent ? parent->id() : 0,
              nullptr,
              parent && parent->IsFramed()),
      dispatcher_(dispatcher),
      parent_(std::move(parent)),
      key_(std::move(key)),
      module_(module),
      serial_(static_cast<int64_t>(g_next_adapter_serial.fetch_add(1))) {
  DCHECK(parent_);
}

SessionAdapter::~SessionAdapter() = default;

// static
int64_t SessionAdapter::PeekNextSerialForTesting() {
  return g_next_adapter_serial.load();
}

scoped_refptr<Session> SessionAdapter::GetLinkedSession() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return parent_;
}

uint64_t SessionAdapter::GetKey() {
  return static_cast<uint64_t>(serial_);
}

int SessionAdapter::GetSocketType() {
  return parent_->GetSocketType();
}

intptr_t SessionAdapter::GetSocketTag() {
  return parent_->GetSocketTag();
}

bool SessionAdapter::IsSocketType2() {
  return parent_->IsSocketType2();
}

bool SessionAdapter::IsFramed() {
  return parent_->IsFramed();
}

int SessionAdapter::GetState() {
  return parent_->GetState();
}

bool SessionAdapter::IsSameSession(const scoped_refptr<Session>& other) {
  return other && other->GetKey() == GetKey();
}

void SessionAdapter::SetUnframed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  parent_->SetUnframed();
}

int SessionAdapter::Listen(const net::IPEndPoint&, int) {
  return NotImplemented(net::ERR_FAILED);
}

int SessionAdapter::ListenOnPort(uint16_t, int) {
  return NotImplemented(net::ERR_FAILED);
}

int SessionAdapter::ListenEx(int, int, int) {
  return NotImplemented(net::ERR_FAILED);
}

int SessionAdapter::Connect(const net::IPEndPoint&, base::TimeDelta) {
  return net::ERR_FAILED;
}

int SessionAdapter::Connect(const net::HostPortPair&, base::TimeDelta) {
  return net::ERR_FAILED;
}

int SessionAdapter::Connect(const net::IPEndPoint&,
                            const net::IPEndPoint&,
                            base::TimeDelta) {
  return net::ERR_FAILED;
}

scoped_refptr<PacketBuffer> SessionAdapter::CopyBytes(const void* bytes,
                                                      int length) {
  // As on a real session, the caller's memory holds the header room first.
  const int room = parent_->IsFramed() ? 8 : 0;
  if (length < 0 || (!bytes && length + room > 0))
    return nullptr;
  return AdoptPacketBuffer(
      CreatePacketBuffer(bytes, static_cast<uint32_t>(length + room)));
}

scoped_refptr<PacketBuffer> SessionAdapter::Prefix(IoEPacketBuffer* buffer,
                                                   uint16_t* command) {
  if (!key_ || key_->length() == 0)
    return nullptr;
  uint16_t replacement = *command;
  std::vector<uint8_t> prefix = key_->EncodeKey(*command, &replacement);
  if (prefix.empty())
    return nullptr;
  *command = replacement;
  // Only the key bytes are copied; the caller's payload is referenced.
  const uint32_t room = parent_->IsFramed() ? 8 : 0;
  std::vector<uint8_t> head(room + prefix.size(), 0);
  std::copy(prefix.begin(), prefix.end(), head.begin() + room);
  scoped_refptr<PacketBuffer> out = AdoptPacketBuffer(
      CreatePacketBuffer(head.data(), static_cast<uint32_t>(head.size())));
  scoped_refptr<PacketBuffer> payload =
      AdoptPacketBuffer(AddRefPacketBuffer(buffer));
  const ChunkList chunks = payload->chunks();
  out->AppendChunk(
      base::MakeRefCounted<PacketBufferMemory>(std::move(payload), room));
  for (const auto& chunk : chunks)
    out->AppendChunk(chunk);
  return out;
}

int SessionAdapter::SendBytes(uint16_t command,
                              const void* bytes,
                              int length,
                              int flags,
                              base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  scoped_refptr<PacketBuffer> buffer = CopyBytes(bytes, length);
  if (!buffer)
    return net::ERR_INVALID_ARGUMENT;
  return Send(command, buffer.get(), flags, delay);
}

int SessionAdapter::Send(uint16_t command,
                         IoEPacketBuffer* buffer,
                         int flags,
                         base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!buffer)
    return parent_->Send(command, buffer, flags, delay);
  scoped_refptr<PacketBuffer> prefixed = Prefix(buffer, &command);
  return parent_->Send(command, prefixed ? prefixed.get() : buffer, flags,
                       delay);
}

int SessionAdapter::SendToBytes(const net::IPEndPoint& address,
                                uint16_t command,
                                const void* bytes,
                                int length,
                                int flags,
                                base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  scoped_refptr<PacketBuffer> buffer = CopyBytes(bytes, length);
  if (!buffer)
    return net::ERR_INVALID_ARGUMENT;
  return SendTo(address, command, buffer.get(), flags, delay);
}

int SessionAdapter::SendTo(const net::IPEndPoint& address,
                           uint16_t command,
                           IoEPacketBuffer* buffer,
                           int flags,
                           base::TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!buffer)
    return parent_->SendTo(address, command, buffer, flags, delay);
  scoped_refptr<PacketBuffer> prefixed = Prefix(buffer, &command);
  return parent_->SendTo(address, command, prefixed ? prefixed.get() : buffer,
                         flags, delay);
}

int SessionAdapter::NeedMoreData(uint32_t n, int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return parent_->NeedMoreData(n, channel);
}

int SessionAdapter::NeedMoreDataOn(int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return parent_->NeedMoreDataOn(channel);
}

void SessionAdapter::GetLocalAddress(std::unique_ptr<net::IPEndPoint>* out) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  parent_->GetLocalAddress(out);
}

void SessionAdapter::GetRemoteAddress(std::unique_ptr<net::IPEndPoint>* out) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  parent_->GetRemoteAddress(out);
}

int SessionAdapter::SetSendBufferSize(int) {
  return NotImplemented(net::OK);
}

int SessionAdapter::GetSendBufferSize() {
  return parent_->GetSendBufferSize();
}

int SessionAdapter::SetReceiveBufferSize(int) {
  return NotImplemented(net::OK);
}

int SessionAdapter::GetReceiveBufferSize() {
  return parent_->GetReceiveBufferSize();
}

int SessionAdapter::SetSocketFlag(bool) {
  return NotImplemented(net::OK);
}

bool SessionAdapter::GetSocketFlag() {
  return parent_->GetSocketFlag();
}

int SessionAdapter::SetTuning1(int) {
  return NotImplemented(net::OK);
}

int SessionAdapter::GetTuning1() {
  return parent_->GetTuning1();
}

int SessionAdapter::SetTuning2(bool) {
  return NotImplemented(net::OK);
}

bool SessionAdapter::GetTuning2() {
  return parent_->GetTuning2();
}

int SessionAdapter::SetTuning3(bool) {
  return NotImplemented(net::OK);
}

bool SessionAdapter::GetTuning3() {
  return parent_->GetTuning3();
}

int SessionAdapter::SetTuning4(bool) {
  return NotImplemented(net::OK);
}

bool SessionAdapter::GetTuning4() {
  return parent_->GetTuning4();
}

int SessionAdapter::AllowAddressReuse() {
  return NotImplemented(net::OK);
}

int SessionAdapter::AllowBroadcast() {
  return NotImplemented(net::OK);
}

int SessionAdapter::JoinGroup(const net::IPAddress&) {
  return NotImplemented(net::OK);
}

int SessionAdapter::LeaveGroup(const net::IPAddress&) {
  return NotImplemented(net::ERR_FAILED);
}

int SessionAdapter::SetMulticastInterface(int) {
  return NotImplemented(net::OK);
}

int SessionAdapter::SetMulticastTimeToLive(int) {
  return NotImplemented(net::OK);
}

int SessionAdapter::SetMulticastLoopbackMode(bool) {
  return NotImplemented(net::OK);
}

int SessionAdapter::SetDiffServCodePoint(int) {
  return NotImplemented(net::OK);
}

int SessionAdapter::SetSocketOption24(bool) {
  return NotImplemented(net::OK);
}

int SessionAdapter::GetPendingCount(int channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return parent_->GetPendingCount(channel);
}

int SessionAdapter::SetTimer(int, base::TimeDelta, bool, bool) {
  return net::ERR_FAILED;
}

int SessionAdapter::SetReceiveTimeout(base::TimeDelta) {
  return net::ERR_FAILED;
}

int SessionAdapter::SetKeepAliveTimer(base::TimeDelta) {
  return net::ERR_FAILED;
}

int SessionAdapter::KillTimer(int) {
  return net::ERR_FAILED;
}

int SessionAdapter::KillReceiveTimeout() {
  return net::ERR_FAILED;
}

int SessionAdapter::KillKeepAliveTimer() {
  return net::ERR_FAILED;
}

bool SessionAdapter::RegTrafficStatistics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NotImplemented(0);
  return false;
}

void SessionAdapter::UnregTrafficStatistics() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NotImplemented(0);
}

bool SessionAdapter::IsTrafficStatisticsRegistered() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return parent_->IsTrafficStatisticsRegistered();
}

int SessionAdapter::RegSendDump(const std::string&) {
  return NotImplemented(net::OK);
}

int SessionAdapter::RegRecvDump(const std::string&) {
  return NotImplemented(net::OK);
}

void SessionAdapter::UnregRecvDump() {
  NotImplemented(0);
}

int SessionAdapter::UnregSendDump() {
  return NotImplemented(net::OK);
}

bool SessionAdapter::IsSendDumpRegistered() {
  return parent_->IsSendDumpRegistered();
}

bool SessionAdapter::IsRecvDumpRegistered() {
  return parent_->IsRecvDumpRegistered();
}

void SessionAdapter::CloseInternal() {
  // The dispatcher may drop its reference to this adapter.
  scoped_refptr<SessionAdapter> keep(this);
  if (dispatcher_)
    dispatcher_->CloseLogicalSession(this);
}

}  // namespace aio
