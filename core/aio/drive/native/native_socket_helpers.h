#ifndef CORE_AIO_DRIVE_NATIVE_NATIVE_SOCKET_HELPERS_H_
#define CORE_AIO_DRIVE_NATIVE_NATIVE_SOCKET_HELPERS_H_

#include <sys/socket.h>

#include "core/aio/packet_buffer.h"

namespace aio {

// The address family values callers may use: the system's, or the
// Windows-numbered IPv6 one.
inline int NativeFamily(int family) {
  return family == 23 ? AF_INET6 : family;
}

// Makes a receive block's whole capacity writable from its start.
inline void RewindReceiveBlock(BufferData* buffer) {
  buffer->SetOffset(0);
  buffer->SetLength(0);
}

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_NATIVE_SOCKET_HELPERS_H_
