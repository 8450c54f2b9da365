#include "core/aio/drive/ipc/ipc_socket_base.h"

#include <utility>

#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/ipc/ipc_port_table.h"
#include "net/net_errors.h"

IpcSocketBase::IpcSocketBase(IoEDrive* drive)
    : IoESocket(drive), relay_(dynamic_cast<aio::IpcRelayDrive*>(drive)) {}

IpcSocketBase::~IpcSocketBase() {
  if (socket_ != -1 && drive_)
    drive_->PostControl(socket_, true);
  ReleasePort();
}

void IpcSocketBase::Close(bool abort) {
  if (socket_ != -1) {
    if (drive_)
      drive_->PostControl(socket_, abort);
    socket_ = -1;
  }
  ReleasePort();
}

int IpcSocketBase::GetFamily() {
  return family_;
}

void IpcSocketBase::SetRelaySocket(int socket, int family) {
  socket_ = socket;
  family_ = family;
}

// static
int IpcSocketBase::FamilyOf(const net::IPAddress& address) {
  if (address.IsIPv4())
    return 2;
  if (address.IsIPv6())
    return 23;
  return 0;
}

int IpcSocketBase::OpenForListen(const net::IPEndPoint& endpoint,
                                 int kind,
                                 int* family,
                                 int* socket) {
  if (endpoint.port() == 0)
    return net::ERR_FAILED;
  if (has_socket())
    return net::ERR_SOCKET_IS_CONNECTED;
  *family = FamilyOf(endpoint.address());
  *socket = NewRelaySocket(*family, kind);
  return net::OK;
}

int IpcSocketBase::NewRelaySocket(int family, int kind) {
  // The drive hands out ids and never fails.
  int error = net::ERR_FAILED;
  return static_cast<int>(
      drive_->CreatePlatformSocket(family, kind, 0, &error));
}

void IpcSocketBase::HoldPort(int kind,
                             const net::IPAddress& address,
                             uint16_t port) {
  ReleasePort();
  port_kind_ = kind;
  port_address_ = address;
  port_ = port;
}

void IpcSocketBase::ReleasePort() {
  if (port_ == 0)
    return;
  aio::ReleaseIpcPort(port_kind_, port_address_, port_);
  port_ = 0;
}

void IpcSocketBase::DiscardSocket(int socket) {
  if (drive_)
    drive_->PostControl(socket, true);
}
