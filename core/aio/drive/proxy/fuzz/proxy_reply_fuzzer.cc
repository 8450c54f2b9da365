// Feeds arbitrary reply bytes, cut into receives of sizes the input picks,
// into each kind of proxy handshake, asking for the next request after every
// step as the proxy drive does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/logging.h"
#include "core/aio/drive/proxy/proxy_client.h"
#include "net/net_errors.h"

namespace {

struct Kind {
  int32_t proxy;
  bool with_user;
  bool listen;
  bool datagram;
  bool ipv6_target;
};

constexpr Kind kKinds[] = {
    {common::kProxySocks4, false, false, false, false},
    {common::kProxySocks4, true, false, false, false},
    {common::kProxySocks5, false, false, false, false},
    {common::kProxySocks5, true, false, false, true},
    {common::kProxySocks5, true, false, true, false},
    {common::kProxySocks5, false, true, false, false},
    {common::kProxyHttp, false, false, false, true},
    {common::kProxyHttp, true, false, false, false},
    {common::kProxyRelay, false, false, false, false},
    {common::kProxyRelay, false, false, false, true},
};

void BuildNext(aio::ProxyClient* client) {
  uint8_t request[aio::ProxyClient::kRequestBufferSize];
  uint32_t length = sizeof(request);
  if (client->BuildRequest(request, &length) == net::OK &&
      length > sizeof(request)) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The interface lookup of UDP ASSOCIATE logs what it finds.
  static const bool quiet =
      (logging::SetMinLogLevel(logging::LOG_WARNING), true);
  (void)quiet;
  if (size < 1)
    return 0;
  const Kind& kind = kKinds[data[0] % (sizeof(kKinds) / sizeof(kKinds[0]))];
  ++data;
  --size;

  common::ProxyOptions options;
  options.kind = kind.proxy;
  options.host = "10.0.0.1";
  options.port = 1080;
  if (kind.with_user) {
    options.user = "user";
    options.password = "password";
  }
  aio::ProxyClient client(options);
  net::IPAddress address(192, 168, 1, 20);
  if (kind.ipv6_target)
    address = net::IPAddress::IPv6Localhost();
  client.SetTarget(net::IPEndPoint(address, 8080));
  client.set_listen(kind.listen);
  client.set_state(aio::ProxyClient::kFirstRequest);
  BuildNext(&client);

  // Each receive: one byte giving its length, then that many bytes.
  size_t at = 0;
  while (at < size) {
    size_t n = data[at++];
    if (n > size - at)
      n = size - at;
    int32_t before = client.state();
    uint32_t relay_address = 0;
    uint16_t relay_port = 0;
    int result = client.OnReply(data + at, static_cast<uint32_t>(n),
                                kind.datagram, &relay_address, &relay_port);
    at += n;
    // The second BIND reply may have come with the first.
    bool advanced = result == net::OK && client.state() != before;
    while (advanced && client.state() == aio::ProxyClient::kBindSecondReply &&
           client.buffered_size() > 0) {
      before = client.state();
      result = client.OnReply(nullptr, 0, kind.datagram, &relay_address,
                              &relay_port);
      advanced = result == net::OK && client.state() != before;
    }
    if (result == net::ERR_FAILED) {
      if (client.state() != before || client.buffered_size() != 0)
        abort();
      break;
    }
    // States only move forward.
    if (client.state() < before)
      abort();
    if (client.state() == aio::ProxyClient::kEstablished) {
      client.TakeSessionData();
      break;
    }
    if (advanced && client.state() != aio::ProxyClient::kBindSecondReply) {
      BuildNext(&client);
    }
  }
  return 0;
}
