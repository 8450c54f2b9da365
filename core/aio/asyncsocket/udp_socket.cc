#include "core/aio/asyncsocket/udp_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <utility>

#include "base/logging.h"
#include "core/aio/asyncsocket/qos_flow.h"
#include "core/aio/asyncsocket/socket_accounting.h"
#include "core/aio/asyncsocket/socket_address_helpers.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/shared_data.h"
#include "net/net_errors.h"

namespace {}  // namespace

UdpSocket::UdpSocket(IoEDrive* drive) : NativeSocketBase(drive) {}

UdpSocket::~UdpSocket() {
  if (qos_handle_)
    aio::CloseQosHandle(&qos_handle_, &flow_id_);
}

int UdpSocket::GetType() {
  return aio::kSocketUdp;
}

int UdpSocket::SetNoDelay(bool) {
  return net::ERR_FAILED;
}

int UdpSocket::GetNoDelay(bool*) {
  return net::ERR_FAILED;
}

int UdpSocket::AllowAddressReuse() {
  if (has_handle())
    return net::ERR_FAILED;
  option_bits_ |= aio::kDatagramReuseAddress;
  return net::OK;
}

int UdpSocket::AllowBroadcast() {
  if (has_handle())
    return net::ERR_FAILED;
  option_bits_ |= aio::kDatagramBroadcast;
  return net::OK;
}

int UdpSocket::JoinGroup(const net::IPAddress& group) {
  if (!has_handle())
    return net::ERR_SOCKET_NOT_CONNECTED;
  return aio::JoinMulticastGroup(handle(), group, GetFamily(),
                                 multicast_interface_);
}

int UdpSocket::LeaveGroup(const net::IPAddress& group) {
  if (!has_handle())
    return net::ERR_SOCKET_NOT_CONNECTED;
  return aio::LeaveMulticastGroup(handle(), group, GetFamily(),
                                  multicast_interface_);
}

int UdpSocket::SetMulticastInterface(uint32_t interface_index) {
  if (has_handle())
    return net::ERR_SOCKET_IS_CONNECTED;
  multicast_interface_ = interface_index;
  return net::OK;
}

int UdpSocket::SetMulticastTimeToLive(int ttl) {
  if (has_handle())
    return net::ERR_SOCKET_IS_CONNECTED;
  if (ttl < 0 || ttl > 255)
    return net::ERR_INVALID_ARGUMENT;
  multicast_ttl_ = ttl;
  return net::OK;
}

int UdpSocket::SetMulticastLoopbackMode(bool loopback) {
  if (has_handle())
    return net::ERR_SOCKET_IS_CONNECTED;
  if (loopback)
    option_bits_ |= aio::kDatagramMulticastLoop;
  else
    option_bits_ &= ~aio::kDatagramMulticastLoop;
  return net::OK;
}

int UdpSocket::SetDiffServCodePoint(int dscp) {
  return aio::SetDscp(dscp, handle(), GetFamily(), &qos_handle_, &flow_id_);
}

bool UdpSocket::IsReceiveIdle(int) {
  return !receive_posted();
}

void UdpSocket::ClearReceiveRequest(int) {
  set_receive_posted(false);
}

bool UdpSocket::IsReceiveIdleOn(aio::SocketHandle socket, int) {
  if (socket != handle())
    return true;
  return !receive_posted();
}

int UdpSocket::Open(const net::IPEndPoint& endpoint) {
  const int family = endpoint.GetSockAddrFamily();
  int error = net::ERR_FAILED;
  const aio::SocketHandle fresh =
      drive_ ? drive_->CreatePlatformSocket(family, SOCK_DGRAM, 0, &error)
             : aio::kInvalidSocket;
  if (fresh == aio::kInvalidSocket)
    return error;
  int result = aio::SetDatagramOptions(fresh, family, option_bits_,
                                       multicast_interface_, multicast_ttl_);
  if (IsAcceptedResult(result))
    result = Attach(fresh, family, endpoint);
  if (IsAcceptedResult(result))
    result = aio::SetUdpConnReset(fresh);
  if (!IsAcceptedResult(result)) {
    DiscardHandle(fresh);
    return result;
  }
  SetHandle(fresh, family);
  return result;
}

int UdpSocket::Listen(uint8_t, int, int, const net::IPEndPoint& endpoint, int) {
  int family = 0;
  const int checked = CheckOpen(endpoint, &family);
  if (checked != net::OK)
    return checked;
  const int result = Open(endpoint);
  if (IsAcceptedResult(result))
    set_receive_posted(false);
  return result;
}

int UdpSocket::ListenOnPort(uint8_t service_id,
                            int session_id,
                            int serial,
                            uint16_t port,
                            int backlog) {
  // The wildcard of the engine's family, as for stream sockets.
  return Listen(service_id, session_id, serial, AnyEndpoint(port), backlog);
}

int UdpSocket::Connect(uint8_t service_id,
                       int session_id,
                       int serial,
                       const net::IPEndPoint& endpoint) {
  int family = 0;
  const int checked = CheckOpen(endpoint, &family);
  if (checked != net::OK)
    return checked;
  if (!endpoint.address().IsZero() && endpoint.port() != 0)
    SetRemoteAddress(endpoint);
  else
    remote_endpoint_.reset();
  const int result = Open(
      net::IPEndPoint(net::IPAddress::AllZeros(endpoint.address().size()), 0));
  if (!IsAcceptedResult(result))
    return result;
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->service_id = service_id;
  context->session_id = session_id;
  context->session_serial = serial;
  context->socket = aio::kInvalidSocket;
  context->operation = aio::kOperConnect;
  return drive_->RegEvent(context);
}

int UdpSocket::RecvFrom(scoped_refptr<aio::IoEContext> context) {
  if (receive_posted() || !has_handle())
    return net::OK;
  context->socket = handle();
  context->operation = aio::kOperRecvFrom;
  const int result = drive_->RegEvent(context);
  if (IsAcceptedResult(result))
    set_receive_posted(true);
  return result;
}

int UdpSocket::SendTo(int session_id,
                      scoped_refptr<aio::IoEContext> context,
                      const net::IPEndPoint* endpoint,
                      int64_t) {
  if (!has_handle())
    return net::ERR_CONNECTION_CLOSED;
  const net::IPEndPoint* destination =
      endpoint ? endpoint : remote_endpoint_.get();
  if (!destination)
    return net::ERR_ADDRESS_INVALID;
  net::IPEndPoint target = *destination;
  const int destination_family = target.GetSockAddrFamily();
  if (destination_family != GetFamily()) {
    if (destination_family == AF_INET && GetFamily() == AF_INET6) {
      target = net::IPEndPoint(
          net::ConvertIPv4ToIPv4MappedIPv6(target.address()), target.port());
    } else {
      return net::ERR_ADDRESS_INVALID;
    }
  }
  net::SockaddrStorage storage;
  if (!target.ToSockAddr(storage.addr, &storage.addr_len))
    return net::ERR_ADDRESS_INVALID;
  context->address = storage;

  if (busy()) {
    Push(std::move(context));
    return net::ERR_IO_PENDING;
  }
  return StartSend(session_id, std::move(context), aio::kOperSendTo, this);
}

int UdpSocket::DrainStreamSendQueue(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

int UdpSocket::AccountStreamReceive(int, scoped_refptr<aio::IoEContext>) {
  return net::ERR_FAILED;
}

int UdpSocket::AccountDatagramReceive(int session_id,
                                      scoped_refptr<aio::IoEContext> context) {
  IoESocket::AccountDatagramReceive(session_id, std::move(context));
  set_receive_posted(false);
  return net::OK;
}

DatagramSendQueue* UdpSocket::GetDatagramChannel() {
  return this;
}

bool UdpSocket::UnregisterAll(int session_id) {
  const bool result = IoESocket::UnregisterAll(session_id);
  set_receive_posted(false);
  SendQueue::Clear();
  return result;
}
