// ProxyClient over real loopback sockets, through small proxies to echo
// targets: the exact requests each proxy reads, every reply split at every
// byte, refusals, and the tunnel afterwards.
#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/aio/drive/proxy/proxy_client.h"
#include "core/aio/drive/proxy/tests/support/handshake_runner.h"
#include "core/aio/drive/proxy/tests/support/loopback_server.h"
#include "core/aio/drive/proxy/tests/support/loopback_socket.h"
#include "core/aio/drive/proxy/tests/support/test_proxy_server.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using proxy_test::HandshakeOutcome;
using proxy_test::HandshakeSteps;
using proxy_test::ScopedFd;
using proxy_test::TestProxyConfig;
using proxy_test::TestProxyFault;
using proxy_test::TestProxyKind;
using proxy_test::TestProxyServer;
using proxy_test::TestProxySession;

// The sender address a UDP ASSOCIATE names: all zeros, since the address
// the datagram socket will send from is not known when it asks.
net::IPAddress UdpSource() {
  return net::IPAddress::IPv4AllZeros();
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

std::string Port(uint16_t port) {
  return Bytes({port >> 8, port & 0xFF});
}

const std::string kLoopback = Bytes({127, 0, 0, 1});

common::ProxyOptions ClientOptions(int32_t kind,
                                   const std::string& user,
                                   const std::string& password,
                                   uint16_t port) {
  common::ProxyOptions options;
  options.kind = kind;
  options.host = "127.0.0.1";
  options.port = port;
  options.user = user;
  options.password = password;
  return options;
}

// Sends `text` through the tunnel and reads it back from the echo target.
void ExpectEcho(int fd, const std::string& text) {
  ASSERT_TRUE(proxy_test::SendAll(fd, text));
  std::string echoed(text.size(), '\0');
  ASSERT_TRUE(proxy_test::ReadExact(fd, &echoed[0], echoed.size()));
  EXPECT_EQ(text, echoed);
}

class ProxyHandshakeLoopbackTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(echo_.Start());
    ASSERT_TRUE(udp_echo_.Start());
  }

  net::IPEndPoint target() const { return echo_.endpoint(); }

  struct Attempt {
    ScopedFd fd;
    std::unique_ptr<ProxyClient> client;
    HandshakeOutcome outcome;
  };

  // Connects to `proxy` and runs a new client towards the echo target, the
  // first receive of every reply cut after `split` bytes.
  Attempt Run(const TestProxyServer& proxy,
              int32_t kind,
              const std::string& user,
              const std::string& password,
              size_t split) const {
    Attempt attempt;
    attempt.fd = proxy_test::ConnectTcp(proxy.endpoint());
    attempt.client = std::make_unique<ProxyClient>(
        ClientOptions(kind, user, password, proxy.port()));
    attempt.client->SetTarget(target());
    HandshakeSteps steps;
    steps.first_read_limit = split;
    attempt.outcome.result = net::ERR_CONNECTION_REFUSED;
    if (attempt.fd.is_valid()) {
      attempt.outcome = proxy_test::RunHandshake(attempt.fd.get(),
                                                 attempt.client.get(), steps);
    }
    return attempt;
  }

  proxy_test::TcpEchoServer echo_;
  proxy_test::UdpEchoServer udp_echo_;
};

struct Route {
  const char* name;
  TestProxyKind kind;
  int32_t client_kind;
  std::string user;
  std::string password;
  // Filled in by the test: the exact requests for the echo target.
  std::vector<std::string> (*requests)(uint16_t target_port);
  // Longest reply of the handshake: splits go up to it.
  size_t longest_reply;
};

std::vector<Route> Routes() {
  return {
      {"socks4", TestProxyKind::kSocks4, common::kProxySocks4, "", "",
       [](uint16_t p) {
         return std::vector<std::string>{Bytes({4, 1}) + Port(p) + kLoopback +
                                         Bytes({0})};
       },
       8},
      {"socks4 user", TestProxyKind::kSocks4, common::kProxySocks4, "alice", "",
       [](uint16_t p) {
         return std::vector<std::string>{Bytes({4, 1}) + Port(p) + kLoopback +
                                         "alice" + Bytes({0})};
       },
       8},
      {"socks5", TestProxyKind::kSocks5, common::kProxySocks5, "", "",
       [](uint16_t p) {
         return std::vector<std::string>{
             Bytes({5, 1, 0}), Bytes({5, 1, 0, 1}) + kLoopback + Port(p)};
       },
       10},
      {"socks5 user", TestProxyKind::kSocks5, common::kProxySocks5, "alice",
       "secret",
       [](uint16_t p) {
         return std::vector<std::string>{
             Bytes({5, 1, 2}), Bytes({1, 5}) + "alice" + Bytes({6}) + "secret",
             Bytes({5, 1, 0, 1}) + kLoopback + Port(p)};
       },
       10},
      {"http", TestProxyKind::kHttp, common::kProxyHttp, "", "",
       [](uint16_t p) {
         return std::vector<std::string>{
             "CONNECT 127.0.0.1:" + std::to_string(p) + " HTTP/1.1\r\n\r\n"};
       },
       60},
      {"http basic", TestProxyKind::kHttp, common::kProxyHttp, "alice",
       "secret",
       [](uint16_t p) {
         return std::vector<std::string>{
             "CONNECT 127.0.0.1:" + std::to_string(p) +
             " HTTP/1.1\r\nProxy-authorization: Basic "
             "YWxpY2U6c2VjcmV0\r\n\r\n"};
       },
       60},
      {"relay", TestProxyKind::kRelay, common::kProxyRelay, "", "",
       [](uint16_t p) {
         return std::vector<std::string>{Bytes({4, 1}) + Port(p) +
                                         Bytes({0, 4}) + kLoopback};
       },
       2},
  };
}

TEST_F(ProxyHandshakeLoopbackTest, ConnectsThroughEachProxyInEverySplit) {
  for (const Route& route : Routes()) {
    for (const std::string after_reply : {"", "banner from target"}) {
      SCOPED_TRACE(testing::Message()
                   << route.name << " / '" << after_reply << "'");
      TestProxyConfig config;
      config.kind = route.kind;
      config.user = route.user;
      config.password = route.password;
      config.after_reply = after_reply;
      TestProxyServer proxy(config);
      ASSERT_TRUE(proxy.Start());
      const std::vector<std::string> expected = route.requests(target().port());

      size_t connection = 0;
      for (size_t split = 1; split <= route.longest_reply + 1; ++split) {
        SCOPED_TRACE(testing::Message() << "split " << split);
        Attempt attempt =
            Run(proxy, route.client_kind, route.user, route.password, split);
        const HandshakeOutcome& outcome = attempt.outcome;
        const int fd = attempt.fd.get();
        ASSERT_EQ(net::OK, outcome.result) << attempt.client->last_error();
        EXPECT_EQ(ProxyClient::kEstablished, attempt.client->state());
        EXPECT_EQ(expected, outcome.requests);

        const TestProxySession session = proxy.WaitForSession(connection++);
        EXPECT_TRUE(session.granted);
        EXPECT_EQ(expected, session.requests);

        // The target's first bytes may still be on their way when the
        // reply was read in small pieces.
        std::string banner = outcome.session_data;
        if (banner.size() < after_reply.size()) {
          std::string rest(after_reply.size() - banner.size(), '\0');
          ASSERT_TRUE(proxy_test::ReadExact(fd, &rest[0], rest.size()));
          banner += rest;
        }
        EXPECT_EQ(after_reply, banner);
        ExpectEcho(fd, "ping through " + std::string(route.name));
      }
    }
  }
}

struct Refusal {
  const char* name;
  TestProxyConfig config;
  int32_t client_kind;
  std::string user;
  std::string password;
  // Requests the proxy reads before it refuses.
  size_t requests;
};

std::vector<Refusal> Refusals() {
  auto config = [](TestProxyKind kind, TestProxyFault fault,
                   std::string user = "", std::string password = "") {
    TestProxyConfig c;
    c.kind = kind;
    c.fault = fault;
    c.user = std::move(user);
    c.password = std::move(password);
    return c;
  };
  using K = TestProxyKind;
  using F = TestProxyFault;
  return {
      {"socks4 refused", config(K::kSocks4, F::kRefuse), common::kProxySocks4,
       "", "", 1},
      {"socks4 bad version", config(K::kSocks4, F::kBadVersion),
       common::kProxySocks4, "", "", 1},
      {"socks4 unknown user", config(K::kSocks4, F::kNone, "alice"),
       common::kProxySocks4, "bob", "", 1},
      {"socks5 refused", config(K::kSocks5, F::kRefuse), common::kProxySocks5,
       "", "", 2},
      {"socks5 bad version", config(K::kSocks5, F::kBadVersion),
       common::kProxySocks5, "", "", 1},
      {"socks5 wrong password", config(K::kSocks5, F::kNone, "alice", "secret"),
       common::kProxySocks5, "alice", "guess", 2},
      {"socks5 auth demanded", config(K::kSocks5, F::kNone, "alice", "secret"),
       common::kProxySocks5, "", "", 1},
      {"http refused", config(K::kHttp, F::kRefuse), common::kProxyHttp, "", "",
       1},
      {"http bad version", config(K::kHttp, F::kBadVersion), common::kProxyHttp,
       "", "", 1},
      {"http auth demanded", config(K::kHttp, F::kNone, "alice", "secret"),
       common::kProxyHttp, "", "", 1},
      {"http wrong password", config(K::kHttp, F::kNone, "alice", "secret"),
       common::kProxyHttp, "alice", "guess", 1},
      {"relay refused", config(K::kRelay, F::kRefuse), common::kProxyRelay, "",
       "", 1},
      {"relay bad version", config(K::kRelay, F::kBadVersion),
       common::kProxyRelay, "", "", 1},
  };
}

TEST_F(ProxyHandshakeLoopbackTest, RefusalsFailTheHandshakeInEverySplit) {
  for (const Refusal& refusal : Refusals()) {
    SCOPED_TRACE(refusal.name);
    TestProxyServer proxy(refusal.config);
    ASSERT_TRUE(proxy.Start());
    size_t connection = 0;
    // Splits up to the longest refusal (HTTP 407 with its header).
    const size_t longest =
        refusal.config.kind == TestProxyKind::kHttp ? 90 : 10;
    for (size_t split = 1; split <= longest; ++split) {
      SCOPED_TRACE(testing::Message() << "split " << split);
      Attempt attempt = Run(proxy, refusal.client_kind, refusal.user,
                            refusal.password, split);
      const HandshakeOutcome& outcome = attempt.outcome;
      EXPECT_EQ(net::ERR_FAILED, outcome.result);
      EXPECT_NE(ProxyClient::kEstablished, attempt.client->state());
      EXPECT_FALSE(attempt.client->last_error().empty());
      EXPECT_EQ(refusal.requests, outcome.requests.size());
      const TestProxySession session = proxy.WaitForSession(connection++);
      EXPECT_TRUE(session.finished);
      EXPECT_FALSE(session.granted);
      EXPECT_EQ(refusal.requests, session.requests.size());
      EXPECT_EQ(outcome.requests, session.requests);
    }
  }
}

TEST_F(ProxyHandshakeLoopbackTest, UnreachableTargetIsRefused) {
  uint16_t closed_port = 0;
  {
    ScopedFd listener = proxy_test::ListenTcpLoopback();
    closed_port = proxy_test::LocalEndpointOf(listener.get()).port();
  }
  for (TestProxyKind kind : {TestProxyKind::kSocks4, TestProxyKind::kSocks5,
                             TestProxyKind::kHttp, TestProxyKind::kRelay}) {
    TestProxyConfig config;
    config.kind = kind;
    TestProxyServer proxy(config);
    ASSERT_TRUE(proxy.Start());
    const int32_t client_kind =
        kind == TestProxyKind::kSocks4   ? common::kProxySocks4
        : kind == TestProxyKind::kSocks5 ? common::kProxySocks5
        : kind == TestProxyKind::kHttp   ? common::kProxyHttp
                                         : common::kProxyRelay;
    ScopedFd fd = proxy_test::ConnectTcp(proxy.endpoint());
    ProxyClient client(ClientOptions(client_kind, "", "", proxy.port()));
    client.SetTarget(proxy_test::LoopbackEndpoint(closed_port));
    const HandshakeOutcome outcome =
        proxy_test::RunHandshake(fd.get(), &client, HandshakeSteps());
    EXPECT_EQ(net::ERR_FAILED, outcome.result) << client_kind;
  }
}

TEST_F(ProxyHandshakeLoopbackTest, OverLongCredentialsAreRefusedBeforeSending) {
  struct Case {
    TestProxyKind kind;
    int32_t client_kind;
    std::string user;
    std::string password;
  };
  const Case cases[] = {
      {TestProxyKind::kSocks5, common::kProxySocks5, std::string(256, 'u'),
       "p"},
      {TestProxyKind::kSocks5, common::kProxySocks5, "u",
       std::string(300, 'p')},
      {TestProxyKind::kSocks4, common::kProxySocks4, std::string(2000, 'u'),
       ""},
      {TestProxyKind::kHttp, common::kProxyHttp, std::string(700, 'u'),
       std::string(300, 'p')},
  };
  for (const Case& c : cases) {
    TestProxyConfig config;
    config.kind = c.kind;
    TestProxyServer proxy(config);
    ASSERT_TRUE(proxy.Start());
    Attempt attempt = Run(proxy, c.client_kind, c.user, c.password, 4096);
    EXPECT_EQ(net::ERR_FAILED, attempt.outcome.result);
    EXPECT_TRUE(attempt.outcome.requests.empty());
    EXPECT_FALSE(attempt.client->last_error().empty());
    attempt.fd.reset();
    EXPECT_TRUE(proxy.WaitForSession(0).requests.empty());
  }
}

TEST_F(ProxyHandshakeLoopbackTest, UdpAssociateRelaysDatagrams) {
  TestProxyConfig config;
  config.kind = TestProxyKind::kSocks5;
  config.user = "alice";
  config.password = "secret";
  TestProxyServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  const net::IPAddress local = UdpSource();
  const std::string associate =
      Bytes({5, 3, 0, 1}) +
      std::string(reinterpret_cast<const char*>(local.bytes().data()), 4) +
      Bytes({0, 0});

  for (size_t split = 1; split <= 11; ++split) {
    SCOPED_TRACE(testing::Message() << "split " << split);
    ScopedFd control = proxy_test::ConnectTcp(proxy.endpoint());
    ProxyClient client(
        ClientOptions(common::kProxySocks5, "alice", "secret", proxy.port()));
    HandshakeSteps steps;
    steps.datagram = true;
    steps.first_read_limit = split;
    const HandshakeOutcome outcome =
        proxy_test::RunHandshake(control.get(), &client, steps);
    ASSERT_EQ(net::OK, outcome.result) << client.last_error();
    ASSERT_EQ(3u, outcome.requests.size());
    EXPECT_EQ(associate, outcome.requests[2]);

    const net::IPEndPoint bound = proxy.WaitForBound(split - 1);
    uint32_t want_address = 0;
    std::memcpy(&want_address, bound.address().bytes().data(), 4);
    EXPECT_EQ(want_address, outcome.relay_address);
    EXPECT_EQ(bound.port(), ntohs(outcome.relay_port));

    // A datagram to the echo target through the relay, and its answer back
    // with the target in the header.
    ScopedFd udp = proxy_test::BindUdpLoopback();
    const std::string header =
        Bytes({0, 0, 0, 1}) + kLoopback + Port(udp_echo_.endpoint().port());
    const net::IPEndPoint relay(
        net::IPAddress(reinterpret_cast<const uint8_t*>(&outcome.relay_address),
                       4),
        ntohs(outcome.relay_port));
    ASSERT_TRUE(proxy_test::SendDatagram(udp.get(), header + "ping", relay));
    std::string answer;
    net::IPEndPoint from;
    ASSERT_TRUE(proxy_test::ReceiveDatagram(udp.get(), &answer, &from));
    EXPECT_EQ(relay, from);
    EXPECT_EQ(header + "ping", answer);
  }
}

TEST_F(ProxyHandshakeLoopbackTest, BindWaitsForTheIncomingConnection) {
  TestProxyConfig config;
  config.kind = TestProxyKind::kSocks5;
  TestProxyServer proxy(config);
  ASSERT_TRUE(proxy.Start());

  for (size_t split = 1; split <= 11; ++split) {
    SCOPED_TRACE(testing::Message() << "split " << split);
    ScopedFd fd = proxy_test::ConnectTcp(proxy.endpoint());
    ProxyClient client(
        ClientOptions(common::kProxySocks5, "", "", proxy.port()));
    client.set_listen(true);
    HandshakeSteps steps;
    steps.first_read_limit = split;
    steps.stop_at = ProxyClient::kBindSecondReply;
    HandshakeOutcome outcome =
        proxy_test::RunHandshake(fd.get(), &client, steps);
    ASSERT_EQ(net::OK, outcome.result) << client.last_error();
    ASSERT_EQ(ProxyClient::kBindSecondReply, client.state());
    EXPECT_EQ((std::vector<std::string>{
                  Bytes({5, 1, 0}), Bytes({5, 2, 0, 1, 127, 0, 0, 1, 0, 0})}),
              outcome.requests);
    const net::IPEndPoint bound = proxy.WaitForBound(split - 1);
    EXPECT_EQ(bound.port(), ntohs(outcome.relay_port));

    // The peer connects to the bound port; the second reply names it.
    ScopedFd peer = proxy_test::ConnectTcp(bound);
    ASSERT_TRUE(peer.is_valid());
    steps.stop_at = ProxyClient::kEstablished;
    outcome = proxy_test::RunHandshake(fd.get(), &client, steps);
    ASSERT_EQ(net::OK, outcome.result) << client.last_error();
    EXPECT_EQ(ProxyClient::kEstablished, client.state());
    EXPECT_TRUE(outcome.requests.empty());
    EXPECT_EQ(proxy_test::LocalEndpointOf(peer.get()).port(),
              ntohs(outcome.relay_port));

    ASSERT_TRUE(proxy_test::SendAll(peer.get(), "from peer"));
    std::string got(9, '\0');
    ASSERT_TRUE(proxy_test::ReadExact(fd.get(), &got[0], got.size()));
    EXPECT_EQ("from peer", got);
  }
}

}  // namespace
}  // namespace aio
