#include "core/aio/asyncsocket/async_socket.h"

#include <utility>

#include "base/logging.h"
#include "core/aio/asyncsocket/socket_accounting.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive_model.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace {

constexpr int16_t kStatisticsBit = 1 << 0;
constexpr int16_t kSendDumpBit = 1 << 1;
constexpr int16_t kRecvDumpBit = 1 << 2;

}  // namespace

IoESocket::IoESocket(IoEDrive* drive) : drive_(drive) {}

IoESocket::~IoESocket() = default;

// What a kind without the slot answers (see the header).
int IoESocket::SetSendBufferSize(int) {
  return net::OK;
}

int IoESocket::GetSendBufferSize(int*) {
  return net::OK;
}

int IoESocket::SetReceiveBufferSize(int) {
  return net::OK;
}

int IoESocket::GetReceiveBufferSize(int*) {
  return net::OK;
}

int IoESocket::SetNoDelay(bool) {
  return net::OK;
}

int IoESocket::GetNoDelay(bool*) {
  return net::OK;
}

int IoESocket::SetTransportOption1(int) {
  return net::OK;
}

int IoESocket::GetTransportOption1(int*) {
  return net::OK;
}

int IoESocket::SetTransportOption2(bool) {
  return net::OK;
}

int IoESocket::GetTransportOption2(bool*) {
  return net::OK;
}

int IoESocket::SetTransportOption3(bool) {
  return net::OK;
}

int IoESocket::GetTransportOption3(bool*) {
  return net::OK;
}

int IoESocket::SetTransportOption4(bool) {
  return net::OK;
}

int IoESocket::GetTransportOption4(bool*) {
  return net::OK;
}

int IoESocket::AllowAddressReuse() {
  return net::OK;
}

int IoESocket::AllowBroadcast() {
  return net::OK;
}

int IoESocket::JoinGroup(const net::IPAddress&) {
  return net::OK;
}

int IoESocket::LeaveGroup(const net::IPAddress&) {
  return net::OK;
}

int IoESocket::SetMulticastInterface(uint32_t) {
  return net::OK;
}

int IoESocket::SetMulticastTimeToLive(int) {
  return net::OK;
}

int IoESocket::SetMulticastLoopbackMode(bool) {
  return net::OK;
}

int IoESocket::SetDiffServCodePoint(int) {
  return net::OK;
}

int IoESocket::SetTransportFlag(bool) {
  return net::OK;
}

int IoESocket::ListenEx(uint8_t, int, int, int, int, int) {
  return net::ERR_FAILED;
}

int IoESocket::Reserved31() {
  return net::ERR_FAILED;
}

int IoESocket::ConnectFrom(uint8_t,
                           int,
                           int,
                           const net::IPEndPoint&,
                           const net::IPEndPoint&) {
  return net::ERR_FAILED;
}

int IoESocket::Recv(scoped_refptr<aio::IoEContext>) {
  LOG(ERROR) << "NOT IMPLEMENTED";
  return net::ERR_FAILED;
}

int IoESocket::RecvFrom(scoped_refptr<aio::IoEContext>) {
  LOG(ERROR) << "NOT IMPLEMENTED";
  return net::ERR_FAILED;
}

int IoESocket::Send(int, scoped_refptr<aio::IoEContext>) {
  LOG(ERROR) << "NOT IMPLEMENTED";
  return net::ERR_FAILED;
}

int IoESocket::SendTo(int,
                      scoped_refptr<aio::IoEContext>,
                      const net::IPEndPoint*,
                      int64_t) {
  return net::ERR_FAILED;
}

namespace {

// After a send completion: the channel is free again when the completed
// context held its in-flight place; then queued contexts go out until one
// stays pending or fails.
template <typename SendNext>
int DrainQueue(SendQueue* channel,
               const scoped_refptr<aio::IoEContext>& completed,
               SendNext send_next) {
  if (!channel)
    return -2;
  if (completed && completed->pending == 1)
    channel->set_busy(false);
  int result = 0;
  while (!channel->IsEmpty() && !channel->busy()) {
    scoped_refptr<aio::IoEContext> next;
    channel->PopFront(&next);
    result = send_next(std::move(next));
    if (result != 0 && result != -1)
      return result;
  }
  return result;
}

}  // namespace

int IoESocket::DrainStreamSendQueue(int session_id,
                                    scoped_refptr<aio::IoEContext> context) {
  return DrainQueue(GetStreamChannel(), context,
                    [&](scoped_refptr<aio::IoEContext> next) {
                      return Send(session_id, std::move(next));
                    });
}

int IoESocket::DrainDatagramSendQueue(int session_id,
                                      scoped_refptr<aio::IoEContext> context) {
  return DrainQueue(
      GetDatagramChannel(), context, [&](scoped_refptr<aio::IoEContext> next) {
        // The destination was written into the context when it was first
        // sent.
        net::IPEndPoint destination;
        const bool has_destination = destination.FromSockAddr(
            next->address.addr, next->address.addr_len);
        return SendTo(session_id, std::move(next),
                      has_destination ? &destination : nullptr, 0);
      });
}

// static
scoped_refptr<aio::IoEContext> IoESocket::NewContext(uint8_t service_id,
                                                     int session_id,
                                                     int serial,
                                                     int operation,
                                                     aio::SocketHandle handle) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->service_id = service_id;
  context->session_id = session_id;
  context->session_serial = serial;
  context->operation = operation;
  context->socket = handle;
  return context;
}

void IoESocket::AccountSend(int session_id,
                            const scoped_refptr<aio::IoEContext>& context) {
  IoESharedData* shared = drive_ ? drive_->shared_data() : nullptr;
  if (IsStatisticsRegistered() && context->buffer) {
    aio::AddSentBytes(shared, static_cast<uint32_t>(session_id),
                      context->buffer->total_length());
  }
  if (IsSendDumpRegistered())
    aio::RecordSend(shared, session_id, context);
}

int IoESocket::AccountStreamReceive(int session_id,
                                    scoped_refptr<aio::IoEContext> context) {
  IoESharedData* shared = drive_ ? drive_->shared_data() : nullptr;
  if (IsStatisticsRegistered() && context && context->buffer) {
    aio::AddReceivedBytes(shared, static_cast<uint32_t>(session_id),
                          context->buffer->length());
  }
  if (IsRecvDumpRegistered() && context)
    aio::RecordRecv(shared, session_id, context);
  return 0;
}

int IoESocket::AccountDatagramReceive(int session_id,
                                      scoped_refptr<aio::IoEContext> context) {
  return IoESocket::AccountStreamReceive(session_id, std::move(context));
}

StreamQueue* IoESocket::GetStreamChannel() {
  return nullptr;
}

DatagramSendQueue* IoESocket::GetDatagramChannel() {
  return nullptr;
}

bool IoESocket::UnregisterAll(int session_id) {
  UnregisterStatistics(session_id);
  UnregisterSendDump(session_id);
  const bool result = UnregisterRecvDump(session_id);
  registration_flags_ = 0;
  return result;
}

bool IoESocket::RegisterStatistics(int session_id) {
  if (registration_flags_ & kStatisticsBit)
    return true;
  registration_flags_ |= kStatisticsBit;
  return aio::RegisterTrafficKey(drive_ ? drive_->shared_data() : nullptr,
                                 static_cast<uint32_t>(session_id));
}

bool IoESocket::UnregisterStatistics(int session_id) {
  if (registration_flags_ & kStatisticsBit) {
    registration_flags_ &= ~kStatisticsBit;
    aio::UnregisterTrafficKey(drive_ ? drive_->shared_data() : nullptr,
                              static_cast<uint32_t>(session_id));
  }
  return true;
}

bool IoESocket::RegisterSendDump(int session_id, const std::string& path) {
  if (!(registration_flags_ & kSendDumpBit)) {
    registration_flags_ |= kSendDumpBit;
    aio::StartSendDump(drive_ ? drive_->shared_data() : nullptr, session_id,
                       path);
  }
  return true;
}

bool IoESocket::RegisterRecvDump(int session_id, const std::string& path) {
  if (!(registration_flags_ & kRecvDumpBit)) {
    registration_flags_ |= kRecvDumpBit;
    aio::StartRecvDump(drive_ ? drive_->shared_data() : nullptr, session_id,
                       path);
  }
  return true;
}

bool IoESocket::UnregisterSendDump(int session_id) {
  if (registration_flags_ & kSendDumpBit) {
    registration_flags_ &= ~kSendDumpBit;
    aio::StopSendDump(drive_ ? drive_->shared_data() : nullptr, session_id);
  }
  return true;
}

bool IoESocket::UnregisterRecvDump(int session_id) {
  if (registration_flags_ & kRecvDumpBit) {
    registration_flags_ &= ~kRecvDumpBit;
    aio::StopRecvDump(drive_ ? drive_->shared_data() : nullptr, session_id);
  }
  return true;
}

bool IoESocket::IsStatisticsRegistered() {
  return (registration_flags_ & kStatisticsBit) != 0;
}

bool IoESocket::IsRecvDumpRegistered() {
  return (registration_flags_ & kRecvDumpBit) != 0;
}

bool IoESocket::IsSendDumpRegistered() {
  return (registration_flags_ & kSendDumpBit) != 0;
}

int IoESocket::GetFamily() {
  return 0;
}

std::unique_ptr<net::IPEndPoint> IoESocket::GetLocalAddress() {
  if (!local_endpoint_)
    return nullptr;
  return std::make_unique<net::IPEndPoint>(*local_endpoint_);
}

std::unique_ptr<net::IPEndPoint> IoESocket::GetRemoteAddress() {
  if (!remote_endpoint_)
    return nullptr;
  return std::make_unique<net::IPEndPoint>(*remote_endpoint_);
}

void IoESocket::SetUserText(const std::string& text) {
  (void)text;
}

void IoESocket::SetUserPort(int port) {
  (void)port;
}

std::string IoESocket::GetUserText() {
  // Only the reliable-UDP sockets keep a text.
  LOG(ERROR) << "NOT IMPLEMENTED";
  return std::string();
}

int IoESocket::GetUserPort() {
  return -1;
}

void IoESocket::SetLocalAddress(const net::IPEndPoint& endpoint) {
  local_endpoint_ = std::make_unique<net::IPEndPoint>(endpoint);
}

void IoESocket::SetRemoteAddress(const net::IPEndPoint& endpoint) {
  remote_endpoint_ = std::make_unique<net::IPEndPoint>(endpoint);
}

int IoESocket::GetPendingSendCount(int channel) {
  const SendQueue* queue = nullptr;
  if (channel == kDatagramChannel)
    queue = GetDatagramChannel();
  else
    queue = GetStreamChannel();
  return queue ? static_cast<int>(queue->Size()) : 0;
}

void IoESocket::CloseAccepted(aio::SocketHandle handle, bool abort) {
  if (drive_)
    drive_->PostControl(handle, abort);
}

IoESocket* CreateAioSocket(IoESharedData* shared_data,
                           int socket_type,
                           int16_t flags) {
  if (!shared_data)
    return nullptr;
  IoESocket* socket = nullptr;
  if (flags & kSocketOnIpcDrive) {
    IoEDrive* ipc = shared_data->GetDrive(aio::kDriveIpc);
    if (ipc)
      socket = ipc->CreateSocket(socket_type);
  } else {
    const int preferred =
        aio::GetAioDriveModel() == 1 ? aio::kDriveSelect : aio::kDriveNative;
    const int other =
        preferred == aio::kDriveSelect ? aio::kDriveNative : aio::kDriveSelect;
    IoEDrive* native = shared_data->GetDrive(preferred);
    if (!native)
      native = shared_data->GetDrive(other);
    if (!native)
      return nullptr;
    if (!(flags & kSocketWithoutProxy) && shared_data->IsProxyConfigured()) {
      // With a proxy configured the connection must not bypass it: without a
      // proxy drive no socket is made.
      IoEDrive* proxy = shared_data->GetDrive(aio::kDriveProxy);
      if (proxy)
        socket = proxy->CreateProxiedSocket(native, socket_type);
    } else {
      socket = native->CreateSocket(socket_type);
    }
  }
  if (socket)
    socket->SetFlags(flags);
  return socket;
}
