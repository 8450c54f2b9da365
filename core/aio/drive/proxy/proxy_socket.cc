#include "core/aio/drive/proxy/proxy_socket.h"

#include <utility>

#include "base/lock.h"
#include "core/aio/drive/drive_base.h"
#include "net/net_errors.h"

namespace aio {

ProxySocket::ProxySocket(IoEDrive* drive,
                         ProxySocketDrive* proxy,
                         int key,
                         std::shared_ptr<IoESocket> carrier,
                         std::shared_ptr<IoESocket> control)
    : IoESocket(drive),
      proxy_(proxy),
      key_(key),
      carrier_(std::move(carrier)),
      control_(std::move(control)) {}

ProxySocket::~ProxySocket() {
  if (key_ != -1)
    drive_->PostControl(key_, true);
}

template <typename R, typename Op>
R ProxySocket::AnyState(R closed, Op op) {
  base::AutoLock hold(proxy()->carrier_lock());
  IoESocket* carrier = proxy()->FindCarrierLocked(key_, false);
  return carrier ? op(carrier) : std::move(closed);
}

template <typename R, typename Op>
R ProxySocket::WhenOpen(R not_open, Op op) {
  base::AutoLock hold(proxy()->carrier_lock());
  IoESocket* carrier = proxy()->FindCarrierLocked(key_, true);
  return carrier ? op(carrier) : std::move(not_open);
}

namespace {
constexpr int kNotConnected = net::ERR_SOCKET_NOT_CONNECTED;
}  // namespace

int ProxySocket::GetType() {
  return kProxiedSocketType;
}

int ProxySocket::SetSendBufferSize(int size) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->SetSendBufferSize(size); });
}

int ProxySocket::GetSendBufferSize(int* size) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->GetSendBufferSize(size); });
}

int ProxySocket::SetReceiveBufferSize(int size) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->SetReceiveBufferSize(size); });
}

int ProxySocket::GetReceiveBufferSize(int* size) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->GetReceiveBufferSize(size); });
}

int ProxySocket::SetNoDelay(bool no_delay) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->SetNoDelay(no_delay); });
}

int ProxySocket::GetNoDelay(bool* no_delay) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->GetNoDelay(no_delay); });
}

int ProxySocket::SetTransportOption1(int value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->SetTransportOption1(value); });
}

int ProxySocket::GetTransportOption1(int* value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->GetTransportOption1(value); });
}

int ProxySocket::SetTransportOption2(bool value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->SetTransportOption2(value); });
}

int ProxySocket::GetTransportOption2(bool* value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->GetTransportOption2(value); });
}

int ProxySocket::SetTransportOption3(bool value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->SetTransportOption3(value); });
}

int ProxySocket::GetTransportOption3(bool* value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->GetTransportOption3(value); });
}

int ProxySocket::SetTransportOption4(bool value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->SetTransportOption4(value); });
}

int ProxySocket::GetTransportOption4(bool* value) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->GetTransportOption4(value); });
}

int ProxySocket::AllowAddressReuse() {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->AllowAddressReuse(); });
}

int ProxySocket::AllowBroadcast() {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->AllowBroadcast(); });
}

int ProxySocket::JoinGroup(const net::IPAddress& group) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->JoinGroup(group); });
}

int ProxySocket::LeaveGroup(const net::IPAddress& group) {
  return AnyState(kNotConnected,
                  [&](IoESocket* c) { return c->LeaveGroup(group); });
}

int ProxySocket::SetMulticastInterface(uint32_t interface_index) {
  return WhenOpen(kNotConnected, [&](IoESocket* c) {
    return c->SetMulticastInterface(interface_index);
  });
}

int ProxySocket::SetMulticastTimeToLive(int ttl) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->SetMulticastTimeToLive(ttl); });
}

int ProxySocket::SetMulticastLoopbackMode(bool loopback) {
  return WhenOpen(kNotConnected, [&](IoESocket* c) {
    return c->SetMulticastLoopbackMode(loopback);
  });
}

int ProxySocket::SetDiffServCodePoint(int dscp) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->SetDiffServCodePoint(dscp); });
}

int ProxySocket::SetTransportFlag(bool value) {
  return WhenOpen(kNotConnected,
                  [&](IoESocket* c) { return c->SetTransportFlag(value); });
}

bool ProxySocket::IsReceiveIdle(int channel) {
  return WhenOpen(false,
                  [&](IoESocket* c) { return c->IsReceiveIdle(channel); });
}

void ProxySocket::ClearReceiveRequest(int channel) {
  WhenOpen(false, [&](IoESocket* c) {
    c->ClearReceiveRequest(channel);
    return true;
  });
}

bool ProxySocket::IsReceiveIdleOn(aio::SocketHandle socket, int channel) {
  if (key_ == -1)
    return false;
  return proxy()->IsReceiveIdleOn(this, socket, channel);
}

int ProxySocket::Listen(uint8_t, int, int, const net::IPEndPoint&, int) {
  return net::ERR_FAILED;
}

int ProxySocket::ListenOnPort(uint8_t service_id,
                              int session_id,
                              int serial,
                              uint16_t port,
                              int backlog) {
  if (key_ == -1)
    return kNotConnected;
  return proxy()->ListenSocket(this, service_id, session_id, serial, port,
                               backlog);
}

int ProxySocket::Connect(uint8_t service_id,
                         int session_id,
                         int serial,
                         const net::IPEndPoint& endpoint) {
  if (key_ == -1)
    return kNotConnected;
  return proxy()->ConnectSocket(this, service_id, session_id, serial, endpoint);
}

void ProxySocket::Close(bool abort) {
  if (key_ == -1)
    return;
  const int key = key_;
  key_ = -1;
  drive_->PostControl(key, abort);
}

int ProxySocket::Recv(scoped_refptr<aio::IoEContext> context) {
  if (key_ == -1)
    return kNotConnected;
  return proxy()->Recv(this, std::move(context));
}

int ProxySocket::RecvFrom(scoped_refptr<aio::IoEContext> context) {
  if (key_ == -1)
    return kNotConnected;
  return proxy()->RecvFrom(this, std::move(context));
}

int ProxySocket::Send(int session_id, scoped_refptr<aio::IoEContext> context) {
  if (key_ == -1)
    return kNotConnected;
  return proxy()->Send(this, session_id, std::move(context));
}

int ProxySocket::SendTo(int session_id,
                        scoped_refptr<aio::IoEContext> context,
                        const net::IPEndPoint* endpoint,
                        int64_t delay_us) {
  if (key_ == -1)
    return kNotConnected;
  return proxy()->SendDatagram(this, session_id, std::move(context), endpoint,
                               delay_us);
}

int ProxySocket::DrainStreamSendQueue(int session_id,
                                      scoped_refptr<aio::IoEContext> context) {
  return WhenOpen(kNotConnected, [&](IoESocket* c) {
    return c->DrainStreamSendQueue(session_id, context);
  });
}

int ProxySocket::DrainDatagramSendQueue(
    int session_id,
    scoped_refptr<aio::IoEContext> context) {
  return WhenOpen(kNotConnected, [&](IoESocket* c) {
    return c->DrainDatagramSendQueue(session_id, context);
  });
}

int ProxySocket::AccountStreamReceive(int session_id,
                                      scoped_refptr<aio::IoEContext> context) {
  return WhenOpen(kNotConnected, [&](IoESocket* c) {
    return c->AccountStreamReceive(session_id, context);
  });
}

int ProxySocket::AccountDatagramReceive(
    int session_id,
    scoped_refptr<aio::IoEContext> context) {
  return WhenOpen(kNotConnected, [&](IoESocket* c) {
    return c->AccountDatagramReceive(session_id, context);
  });
}

StreamQueue* ProxySocket::GetStreamChannel() {
  return WhenOpen(static_cast<StreamQueue*>(nullptr),
                  [&](IoESocket* c) { return c->GetStreamChannel(); });
}

DatagramSendQueue* ProxySocket::GetDatagramChannel() {
  return WhenOpen(static_cast<DatagramSendQueue*>(nullptr),
                  [&](IoESocket* c) { return c->GetDatagramChannel(); });
}

bool ProxySocket::UnregisterAll(int session_id) {
  return WhenOpen(false,
                  [&](IoESocket* c) { return c->UnregisterAll(session_id); });
}

bool ProxySocket::RegisterStatistics(int session_id) {
  return WhenOpen(
      false, [&](IoESocket* c) { return c->RegisterStatistics(session_id); });
}

bool ProxySocket::UnregisterStatistics(int session_id) {
  return WhenOpen(
      false, [&](IoESocket* c) { return c->UnregisterStatistics(session_id); });
}

bool ProxySocket::RegisterSendDump(int session_id, const std::string& path) {
  return WhenOpen(false, [&](IoESocket* c) {
    return c->RegisterSendDump(session_id, path);
  });
}

bool ProxySocket::RegisterRecvDump(int session_id, const std::string& path) {
  return WhenOpen(false, [&](IoESocket* c) {
    return c->RegisterRecvDump(session_id, path);
  });
}

bool ProxySocket::UnregisterSendDump(int session_id) {
  return WhenOpen(
      false, [&](IoESocket* c) { return c->UnregisterSendDump(session_id); });
}

bool ProxySocket::UnregisterRecvDump(int session_id) {
  return WhenOpen(
      false, [&](IoESocket* c) { return c->UnregisterRecvDump(session_id); });
}

bool ProxySocket::IsStatisticsRegistered() {
  return WhenOpen(false,
                  [&](IoESocket* c) { return c->IsStatisticsRegistered(); });
}

bool ProxySocket::IsRecvDumpRegistered() {
  return WhenOpen(false,
                  [&](IoESocket* c) { return c->IsRecvDumpRegistered(); });
}

bool ProxySocket::IsSendDumpRegistered() {
  return WhenOpen(false,
                  [&](IoESocket* c) { return c->IsSendDumpRegistered(); });
}

std::unique_ptr<net::IPEndPoint> ProxySocket::GetLocalAddress() {
  return AnyState(std::unique_ptr<net::IPEndPoint>(),
                  [&](IoESocket* c) { return c->GetLocalAddress(); });
}

std::unique_ptr<net::IPEndPoint> ProxySocket::GetRemoteAddress() {
  if (key_ == -1)
    return nullptr;
  return proxy()->GetRemoteAddress(this);
}

}  // namespace aio
