// The base of the drives that work on native socket handles (the
// completion-port drive now, the readiness drives later): socket objects by
// type, and socket objects over handles that are already connected or
// accepted.
#ifndef CORE_AIO_DRIVE_NATIVE_DRIVE_NATIVE_H_
#define CORE_AIO_DRIVE_NATIVE_DRIVE_NATIVE_H_

#include "core/aio/drive/drive_base.h"

class IoENativeDrive : public IoEDrive {
 public:
  // Announces `handle` to the drive (a kOperAttach context with pending 1)
  // and wraps it: type 1 a datagram socket, type 0 a stream socket, any
  // other type or a refused attach null. The socket takes over the handle.
  IoESocket* CreateSocket(aio::SocketHandle handle,
                          int socket_type,
                          int family) override;
  // Type 1 a datagram socket, any other type a stream socket.
  IoESocket* CreateSocket(int socket_type) override;

  virtual IoESocket* CreateUdpSocket() = 0;
  virtual IoESocket* CreateTcpSocket() = 0;

 protected:
  explicit IoENativeDrive(IoESharedData* shared_data);
};

#endif  // CORE_AIO_DRIVE_NATIVE_DRIVE_NATIVE_H_
