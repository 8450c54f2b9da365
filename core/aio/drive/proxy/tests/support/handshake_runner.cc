#include "core/aio/drive/proxy/tests/support/handshake_runner.h"

#include "core/aio/drive/proxy/tests/support/loopback_socket.h"
#include "net/net_errors.h"

namespace aio {
namespace proxy_test {

HandshakeOutcome RunHandshake(int fd,
                              ProxyClient* client,
                              const HandshakeSteps& steps) {
  HandshakeOutcome outcome;
  bool send_next = false;
  if (client->state() == ProxyClient::kIdle) {
    client->set_state(ProxyClient::kFirstRequest);
    send_next = true;
  }
  size_t read_limit = steps.first_read_limit;
  bool first_pass = true;
  while (true) {
    if (send_next) {
      uint8_t request[ProxyClient::kRequestBufferSize];
      uint32_t length = sizeof(request);
      outcome.result = client->BuildRequest(request, &length);
      if (outcome.result != net::OK)
        return outcome;
      const std::string bytes(reinterpret_cast<char*>(request), length);
      outcome.requests.push_back(bytes);
      if (!SendAll(fd, bytes)) {
        outcome.result = net::ERR_CONNECTION_CLOSED;
        return outcome;
      }
      read_limit = steps.first_read_limit;
      send_next = false;
    }
    // A second BIND reply may already be buffered from an earlier run.
    const bool judge_buffered =
        first_pass && client->state() == ProxyClient::kBindSecondReply &&
        client->buffered_size() > 0;
    first_pass = false;
    const std::string reply = judge_buffered ? "" : ReadSome(fd, read_limit);
    if (reply.empty() && !judge_buffered) {
      outcome.result = net::ERR_CONNECTION_CLOSED;
      return outcome;
    }
    read_limit = 4096;
    int result =
        client->OnReply(reinterpret_cast<const uint8_t*>(reply.data()),
                        static_cast<uint32_t>(reply.size()), steps.datagram,
                        &outcome.relay_address, &outcome.relay_port);
    // Both BIND replies may have come in one receive.
    while (result == net::OK &&
           client->state() == ProxyClient::kBindSecondReply &&
           steps.stop_at != ProxyClient::kBindSecondReply &&
           client->buffered_size() > 0) {
      result = client->OnReply(nullptr, 0, steps.datagram,
                               &outcome.relay_address, &outcome.relay_port);
    }
    if (result == net::ERR_IO_PENDING)
      continue;
    outcome.result = result;
    if (result != net::OK)
      return outcome;
    const int32_t state = client->state();
    if (state == ProxyClient::kEstablished) {
      const std::vector<uint8_t> rest = client->TakeSessionData();
      outcome.session_data.assign(rest.begin(), rest.end());
      return outcome;
    }
    if (state == steps.stop_at)
      return outcome;
    send_next = state != ProxyClient::kBindSecondReply;
  }
}

}  // namespace proxy_test
}  // namespace aio
