// Runs a ProxyClient over a blocking socket the way the proxy drive does:
// request, receive, judge, next request, until the handshake is done.
#ifndef CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_HANDSHAKE_RUNNER_H_
#define CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_HANDSHAKE_RUNNER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/aio/drive/proxy/proxy_client.h"

namespace aio {
namespace proxy_test {

struct HandshakeOutcome {
  // 0 once established (or at `stop_at`), else the failing result:
  // ERR_FAILED from the client, ERR_CONNECTION_CLOSED when the proxy went.
  int result = 0;
  // Every request sent, as sent.
  std::vector<std::string> requests;
  // Relay address and port of the last SOCKS5 reply that had them, in
  // network byte order.
  uint32_t relay_address = 0;
  uint16_t relay_port = 0;
  // Bytes that came behind the final reply.
  std::string session_data;
};

struct HandshakeSteps {
  // The first receive after each request takes at most this many bytes, so
  // each reply is split there; later receives take up to 4096.
  size_t first_read_limit = 4096;
  bool datagram = false;
  // Returns once the client reaches this state (kBindSecondReply to connect
  // to a BIND endpoint before the second reply); kEstablished otherwise.
  int32_t stop_at = ProxyClient::kEstablished;
};

// Starts with kFirstRequest unless the client is already past it, so the
// same client can be run again after stopping at kBindSecondReply.
HandshakeOutcome RunHandshake(int fd,
                              ProxyClient* client,
                              const HandshakeSteps& steps);

}  // namespace proxy_test
}  // namespace aio

#endif  // CORE_AIO_DRIVE_PROXY_TESTS_SUPPORT_HANDSHAKE_RUNNER_H_
