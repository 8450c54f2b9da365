#include "core/aio/drive/native/drive_native.h"

#include <utility>

#include "core/aio/asyncsocket/native_socket_base.h"

IoENativeDrive::IoENativeDrive(IoESharedData* shared_data)
    : IoEDrive(shared_data) {}

IoESocket* IoENativeDrive::CreateSocket(aio::SocketHandle handle,
                                        int socket_type,
                                        int family) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = aio::kOperAttach;
  context->socket = handle;
  context->pending = 1;  // already connected or accepted
  const int result = RegEvent(context);
  if (result != 0 && result != -1)
    return nullptr;
  IoESocket* socket = nullptr;
  if (socket_type == aio::kSocketUdp)
    socket = CreateUdpSocket();
  else if (socket_type == aio::kSocketTcp)
    socket = CreateTcpSocket();
  if (!socket)
    return nullptr;
  // Every socket object of a native drive is a native socket.
  static_cast<NativeSocketBase*>(socket)->SetHandle(handle, family);
  return socket;
}

IoESocket* IoENativeDrive::CreateSocket(int socket_type) {
  return socket_type == aio::kSocketUdp ? CreateUdpSocket() : CreateTcpSocket();
}
