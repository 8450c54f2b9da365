// The per-socket settings of a reliable-UDP connection, kept by the
// conversation table for every socket and handed to a connection when it is
// connected or accepted.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_OPTIONS_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_OPTIONS_H_

#include <cstdint>

namespace aio {

struct KcpSocketOptions {
  enum Flags : uint32_t {
    // A send does not flush at once while the update timer is armed.
    kFlushOnTimer = 1u << 0,
    // Input sends pending acknowledgements at once.
    kAckNoDelay = 1u << 1,
    // KCP stream mode instead of messages.
    kStreamMode = 1u << 2,
  };

  // KCP preset: 0-3, or packed nodelay | interval << 8 | resend << 16 |
  // nc << 24.
  int32_t mode = 1;
  int32_t receive_buffer_size = 32768;  // receive window = value / 1024
  int32_t send_buffer_size = 32768;     // send window = value / 1024
  uint32_t flags = kFlushOnTimer | kStreamMode;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_KCP_SOCKET_OPTIONS_H_
