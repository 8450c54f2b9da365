// The server's connect cookies. A cookie is a keyed hash of who asked (the
// sender's address and port and its conversation id) and of the current
// period, so the server keeps no state for first requests, and a second
// request is taken only with a cookie that this server handed to that very
// sender recently. A sender that forges its source address never sees the
// cookie and cannot guess it.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_HANDSHAKE_COOKIE_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_HANDSHAKE_COOKIE_H_

#include <cstdint>

#include "net/ip_endpoint.h"

namespace aio {

class HandShakeCookie {
 public:
  // A cookie stays good for one to two periods.
  static constexpr int64_t kPeriodMs = 16000;

  // A fresh random key.
  HandShakeCookie();

  int32_t Issue(const net::IPEndPoint& peer,
                uint32_t conversation,
                int64_t now_ms) const;
  bool Check(const net::IPEndPoint& peer,
             uint32_t conversation,
             int32_t cookie,
             int64_t now_ms) const;

 private:
  int32_t Compute(const net::IPEndPoint& peer,
                  uint32_t conversation,
                  int64_t period) const;

  uint8_t key_[32];
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_HANDSHAKE_COOKIE_H_
