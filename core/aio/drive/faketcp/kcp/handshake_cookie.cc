#include "core/aio/drive/faketcp/kcp/handshake_cookie.h"

#include <openssl/hmac.h>

#include <cstring>
#include <vector>

#include "base/rand_util.h"

namespace aio {

HandShakeCookie::HandShakeCookie() {
  base::RandBytes(key_, sizeof(key_));
}

int32_t HandShakeCookie::Compute(const net::IPEndPoint& peer,
                                 uint32_t conversation,
                                 int64_t period) const {
  const net::IPAddressBytes& address = peer.address().bytes();
  std::vector<uint8_t> message(address.begin(), address.end());
  const uint8_t tail[] = {
      static_cast<uint8_t>(peer.port() >> 8),
      static_cast<uint8_t>(peer.port()),
      static_cast<uint8_t>(conversation >> 24),
      static_cast<uint8_t>(conversation >> 16),
      static_cast<uint8_t>(conversation >> 8),
      static_cast<uint8_t>(conversation),
      static_cast<uint8_t>(period >> 24),
      static_cast<uint8_t>(period >> 16),
      static_cast<uint8_t>(period >> 8),
      static_cast<uint8_t>(period),
  };
  message.insert(message.end(), tail, tail + sizeof(tail));
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  HMAC(EVP_sha256(), key_, sizeof(key_), message.data(), message.size(), digest,
       &digest_length);
  int32_t cookie;
  std::memcpy(&cookie, digest, sizeof(cookie));
  return cookie;
}

int32_t HandShakeCookie::Issue(const net::IPEndPoint& peer,
                               uint32_t conversation,
                               int64_t now_ms) const {
  return Compute(peer, conversation, now_ms / kPeriodMs);
}

bool HandShakeCookie::Check(const net::IPEndPoint& peer,
                            uint32_t conversation,
                            int32_t cookie,
                            int64_t now_ms) const {
  const int64_t period = now_ms / kPeriodMs;
  return cookie == Compute(peer, conversation, period) ||
         cookie == Compute(peer, conversation, period - 1);
}

}  // namespace aio
