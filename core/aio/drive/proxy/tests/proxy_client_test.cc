// The handshake state machine on its own: the exact request bytes of every
// state and proxy type, replies in every split, and the failures.
#include "core/aio/drive/proxy/proxy_client.h"
#include "core/aio/shared_data.h"

#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using State = ProxyClient::State;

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

common::ProxyOptions Options(int32_t kind,
                             std::string user = "",
                             std::string password = "") {
  common::ProxyOptions options;
  options.kind = kind;
  options.port = 1080;
  options.host = "10.0.0.1";
  options.user = std::move(user);
  options.password = std::move(password);
  return options;
}

const net::IPEndPoint kTarget(net::IPAddress(192, 168, 1, 20), 8080);

net::IPEndPoint V6Target() {
  net::IPAddress address;
  EXPECT_TRUE(address.AssignFromIPLiteral("2001:db8::1"));
  return net::IPEndPoint(address, 443);
}

// Builds the request of the client's state; "" with the result in `result`.
std::string Build(ProxyClient* client, int* result = nullptr) {
  uint8_t buffer[ProxyClient::kRequestBufferSize];
  uint32_t length = sizeof(buffer);
  const int rv = client->BuildRequest(buffer, &length);
  if (result)
    *result = rv;
  if (rv != net::OK)
    return std::string();
  return std::string(reinterpret_cast<char*>(buffer), length);
}

int Feed(ProxyClient* client,
         const std::string& bytes,
         bool datagram = false,
         uint32_t* address = nullptr,
         uint16_t* port = nullptr) {
  return client->OnReply(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()), datagram, address,
                         port);
}

std::string SessionData(ProxyClient* client) {
  const std::vector<uint8_t> data = client->TakeSessionData();
  return std::string(data.begin(), data.end());
}

// Requests ----------------------------------------------------------------

struct RequestCase {
  const char* name;
  common::ProxyOptions options;
  State state;
  net::IPEndPoint target;
  std::string expected;
};

TEST(ProxyClientTest, BuildsTheRequestOfEachStateAndType) {
  net::IPAddress mapped;
  ASSERT_TRUE(mapped.AssignFromIPLiteral("::ffff:192.168.1.20"));
  const std::string v6 =
      Bytes({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  const net::IPAddress local = UdpSource();
  ASSERT_TRUE(local.IsIPv4());
  const std::string local_bytes(
      reinterpret_cast<const char*>(local.bytes().data()), 4);

  const RequestCase cases[] = {
      {"socks4 with user", Options(common::kProxySocks4, "bob"),
       State::kFirstRequest, kTarget,
       Bytes({4, 1, 0x1F, 0x90, 192, 168, 1, 20, 'b', 'o', 'b', 0})},
      {"socks4 without user", Options(common::kProxySocks4),
       State::kFirstRequest, kTarget,
       Bytes({4, 1, 0x1F, 0x90, 192, 168, 1, 20, 0})},
      {"socks4 mapped target", Options(common::kProxySocks4),
       State::kFirstRequest, net::IPEndPoint(mapped, 8080),
       Bytes({4, 1, 0x1F, 0x90, 192, 168, 1, 20, 0})},
      {"socks5 greeting", Options(common::kProxySocks5), State::kFirstRequest,
       kTarget, Bytes({5, 1, 0})},
      {"socks5 greeting with user", Options(common::kProxySocks5, "u", "p"),
       State::kFirstRequest, kTarget, Bytes({5, 1, 2})},
      {"socks5 greeting user without password",
       Options(common::kProxySocks5, "u"), State::kFirstRequest, kTarget,
       Bytes({5, 1, 2})},
      {"http", Options(common::kProxyHttp), State::kFirstRequest, kTarget,
       "CONNECT 192.168.1.20:8080 HTTP/1.1\r\n\r\n"},
      {"http user without password", Options(common::kProxyHttp, "user"),
       State::kFirstRequest, kTarget,
       "CONNECT 192.168.1.20:8080 HTTP/1.1\r\n\r\n"},
      {"http password without user", Options(common::kProxyHttp, "", "pass"),
       State::kFirstRequest, kTarget,
       "CONNECT 192.168.1.20:8080 HTTP/1.1\r\n\r\n"},
      {"http basic", Options(common::kProxyHttp, "user", "pass"),
       State::kFirstRequest, kTarget,
       "CONNECT 192.168.1.20:8080 HTTP/1.1\r\n"
       "Proxy-authorization: Basic dXNlcjpwYXNz\r\n\r\n"},
      {"http ipv6", Options(common::kProxyHttp), State::kFirstRequest,
       V6Target(), "CONNECT [2001:db8::1]:443 HTTP/1.1\r\n\r\n"},
      {"relay ipv4", Options(common::kProxyRelay), State::kFirstRequest,
       kTarget, Bytes({4, 1, 0x1F, 0x90, 0, 4, 192, 168, 1, 20})},
      {"relay ipv6", Options(common::kProxyRelay), State::kFirstRequest,
       V6Target(), Bytes({4, 1, 0x01, 0xBB, 0, 16}) + v6},
      {"auth", Options(common::kProxySocks5, "user", "secret"), State::kAuth,
       kTarget,
       Bytes({1, 4, 'u', 's', 'e', 'r', 6, 's', 'e', 'c', 'r', 'e', 't'})},
      {"auth without user", Options(common::kProxySocks5), State::kAuth,
       kTarget, Bytes({1, 0, 0})},
      {"connect", Options(common::kProxySocks5), State::kConnect, kTarget,
       Bytes({5, 1, 0, 1, 192, 168, 1, 20, 0x1F, 0x90})},
      {"connect mapped", Options(common::kProxySocks5), State::kConnect,
       net::IPEndPoint(mapped, 8080),
       Bytes({5, 1, 0, 1, 192, 168, 1, 20, 0x1F, 0x90})},
      {"connect ipv6", Options(common::kProxySocks5), State::kConnect,
       V6Target(), Bytes({5, 1, 0, 4}) + v6 + Bytes({0x01, 0xBB})},
      {"bind", Options(common::kProxySocks5), State::kBind, kTarget,
       Bytes({5, 2, 0, 1, 127, 0, 0, 1, 0x1F, 0x90})},
      {"bind without target", Options(common::kProxySocks5), State::kBind,
       net::IPEndPoint(), Bytes({5, 2, 0, 1, 127, 0, 0, 1, 0, 0})},
      {"udp associate", Options(common::kProxySocks5), State::kUdpAssociate,
       kTarget, Bytes({5, 3, 0, 1}) + local_bytes + Bytes({0, 0})},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProxyClient client(c.options);
    client.SetTarget(c.target);
    client.set_state(c.state);
    int result = -1;
    EXPECT_EQ(c.expected, Build(&client, &result));
    EXPECT_EQ(net::OK, result);
    EXPECT_EQ(c.state, client.state());
  }
}

TEST(ProxyClientTest, StatesWithoutARequestWriteNothing) {
  for (State state :
       {State::kIdle, State::kBindSecondReply, State::kEstablished}) {
    ProxyClient client(Options(common::kProxySocks5));
    client.SetTarget(kTarget);
    client.set_state(state);
    uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    uint32_t length = 1024;
    EXPECT_EQ(net::OK, client.BuildRequest(buffer, &length));
    EXPECT_EQ(1024u, length);
    EXPECT_EQ(0xEE, buffer[0]);
  }
}

TEST(ProxyClientTest, StartsIdleWithACopyOfTheSettings) {
  common::ProxyOptions options = Options(common::kProxyHttp, "u", "p");
  ProxyClient client(options);
  options.host = "changed";
  EXPECT_EQ(State::kIdle, client.state());
  EXPECT_FALSE(client.listen());
  EXPECT_EQ("10.0.0.1", client.options().host);
  EXPECT_FALSE(client.target().address().IsValid());
  client.SetTarget(kTarget);
  EXPECT_EQ(kTarget, client.target());
}

struct BuildFailure {
  const char* name;
  common::ProxyOptions options;
  State state;
  net::IPEndPoint target;
  uint32_t room;
};

TEST(ProxyClientTest, RefusesRequestsItCannotBuild) {
  const std::string long_name(256, 'n');
  const std::string longest(255, 'n');
  const BuildFailure cases[] = {
      {"socks4 ipv6 target", Options(common::kProxySocks4),
       State::kFirstRequest, V6Target(), 1024},
      {"socks4 no target", Options(common::kProxySocks4), State::kFirstRequest,
       net::IPEndPoint(), 1024},
      {"socks4 user too long",
       Options(common::kProxySocks4, std::string(1016, 'u')),
       State::kFirstRequest, kTarget, 1024},
      {"socks4 user with zero byte",
       Options(common::kProxySocks4, std::string("a\0b", 3)),
       State::kFirstRequest, kTarget, 1024},
      {"no proxy type", Options(common::kProxyNone), State::kFirstRequest,
       kTarget, 1024},
      {"unknown proxy type", Options(9), State::kFirstRequest, kTarget, 1024},
      {"socks5 user of 256 bytes",
       Options(common::kProxySocks5, long_name, "p"), State::kFirstRequest,
       kTarget, 1024},
      {"socks5 password of 256 bytes",
       Options(common::kProxySocks5, "u", long_name), State::kFirstRequest,
       kTarget, 1024},
      {"auth user of 256 bytes", Options(common::kProxySocks5, long_name, "p"),
       State::kAuth, kTarget, 1024},
      {"auth password of 256 bytes",
       Options(common::kProxySocks5, "", long_name), State::kAuth, kTarget,
       1024},
      {"http credentials beyond the room",
       Options(common::kProxyHttp, std::string(600, 'u'),
               std::string(200, 'p')),
       State::kFirstRequest, kTarget, 1024},
      {"http without target", Options(common::kProxyHttp), State::kFirstRequest,
       net::IPEndPoint(), 1024},
      {"relay without target", Options(common::kProxyRelay),
       State::kFirstRequest, net::IPEndPoint(), 1024},
      {"connect without target", Options(common::kProxySocks5), State::kConnect,
       net::IPEndPoint(), 1024},
      {"connect in a small room", Options(common::kProxySocks5),
       State::kConnect, kTarget, 9},
      {"auth in a small room", Options(common::kProxySocks5, longest, longest),
       State::kAuth, kTarget, 512},
      {"unknown state", Options(common::kProxySocks5), static_cast<State>(42),
       kTarget, 1024},
  };
  for (const BuildFailure& c : cases) {
    SCOPED_TRACE(c.name);
    ProxyClient client(c.options);
    client.SetTarget(c.target);
    client.set_state(c.state);
    std::vector<uint8_t> buffer(c.room + 1, 0xEE);
    uint32_t length = c.room;
    EXPECT_EQ(net::ERR_FAILED, client.BuildRequest(buffer.data(), &length));
    EXPECT_EQ(c.room, length);
    // Nothing is written past the room.
    EXPECT_EQ(0xEE, buffer[c.room]);
    EXPECT_FALSE(client.last_error().empty());
    // (One-letter passwords are found in any text.)
    if (c.options.password.size() > 8) {
      EXPECT_EQ(std::string::npos,
                client.last_error().find(c.options.password));
    }
  }
}

TEST(ProxyClientTest, CredentialsAtTheFieldLimitsFit) {
  const std::string longest(255, 'x');
  ProxyClient socks5(Options(common::kProxySocks5, longest, longest));
  socks5.set_state(State::kAuth);
  EXPECT_EQ(3u + 255 + 255, Build(&socks5).size());

  ProxyClient socks4(Options(common::kProxySocks4, std::string(1015, 'u')));
  socks4.SetTarget(kTarget);
  socks4.set_state(State::kFirstRequest);
  EXPECT_EQ(1024u, Build(&socks4).size());
}

// Replies -----------------------------------------------------------------

struct Step {
  std::string reply;
  State state_after;
};

struct Conversation {
  const char* name;
  common::ProxyOptions options;
  bool listen;
  bool datagram;
  std::vector<Step> steps;
};

std::vector<Conversation> GoodConversations() {
  const std::string v6_bound =
      Bytes({5, 0, 0, 4, 0x20, 0x01, 0x0d, 0xb8, 0, 0,    0,
             0, 0, 0, 0, 0,    0,    0,    0,    9, 0x04, 0x38});
  return {
      {"socks4",
       Options(common::kProxySocks4),
       false,
       false,
       {{Bytes({0, 90, 0x1F, 0x90, 192, 168, 1, 20}), State::kEstablished}}},
      {"relay",
       Options(common::kProxyRelay),
       false,
       false,
       {{Bytes({0, 90}), State::kEstablished}}},
      {"socks5 connect",
       Options(common::kProxySocks5),
       false,
       false,
       {{Bytes({5, 0}), State::kConnect},
        {Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0x04, 0x38}), State::kEstablished}}},
      {"socks5 auth connect",
       Options(common::kProxySocks5, "u", "p"),
       false,
       false,
       {{Bytes({5, 2}), State::kAuth},
        {Bytes({1, 0}), State::kConnect},
        {Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0x04, 0x38}), State::kEstablished}}},
      {"socks5 proxy skips offered auth",
       Options(common::kProxySocks5, "u", "p"),
       false,
       false,
       {{Bytes({5, 0}), State::kConnect},
        {Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0x04, 0x38}), State::kEstablished}}},
      {"socks5 connect ipv6 bound",
       Options(common::kProxySocks5),
       false,
       false,
       {{Bytes({5, 0}), State::kConnect}, {v6_bound, State::kEstablished}}},
      {"socks5 connect domain bound",
       Options(common::kProxySocks5),
       false,
       false,
       {{Bytes({5, 0}), State::kConnect},
        {Bytes({5, 0, 0, 3, 4, 'h', 'o', 's', 't', 0x04, 0x38}),
         State::kEstablished}}},
      {"socks5 udp associate",
       Options(common::kProxySocks5, "u", "p"),
       false,
       true,
       {{Bytes({5, 2}), State::kAuth},
        {Bytes({1, 0}), State::kUdpAssociate},
        {Bytes({5, 0, 0, 1, 10, 1, 2, 3, 0x13, 0x88}), State::kEstablished}}},
      {"socks5 datagram wins over listen",
       Options(common::kProxySocks5),
       true,
       true,
       {{Bytes({5, 0}), State::kUdpAssociate},
        {Bytes({5, 0, 0, 1, 10, 1, 2, 3, 0x13, 0x88}), State::kEstablished}}},
      {"socks5 bind",
       Options(common::kProxySocks5),
       true,
       false,
       {{Bytes({5, 0}), State::kBind},
        {Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x30, 0x39}),
         State::kBindSecondReply},
        {Bytes({5, 0, 0, 1, 10, 9, 8, 7, 0xAB, 0xCD}), State::kEstablished}}},
      {"http 1.1",
       Options(common::kProxyHttp),
       false,
       false,
       {{"HTTP/1.1 200 Connection established\r\nProxy-agent: x\r\n\r\n",
         State::kEstablished}}},
      {"http 1.0 any reason",
       Options(common::kProxyHttp),
       false,
       false,
       {{"HTTP/1.0 204 Whatever you like\r\n\r\n", State::kEstablished}}},
      {"http bare line feeds",
       Options(common::kProxyHttp),
       false,
       false,
       {{"HTTP/1.1 200 OK\nVia: p\n\n", State::kEstablished}}},
  };
}

// Runs the conversation with the reply of step `split_step` cut after
// `split_at` bytes (no cut when `split_at` is 0).
void RunGood(const Conversation& c, size_t split_step, size_t split_at) {
  ProxyClient client(c.options);
  client.SetTarget(kTarget);
  client.set_listen(c.listen);
  client.set_state(State::kFirstRequest);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    const State before = static_cast<State>(client.state());
    uint32_t address = 0;
    uint16_t port = 0;
    if (i == split_step && split_at > 0) {
      ASSERT_EQ(net::ERR_IO_PENDING,
                Feed(&client, step.reply.substr(0, split_at), c.datagram,
                     &address, &port));
      ASSERT_EQ(before, client.state());
      ASSERT_EQ(net::OK, Feed(&client, step.reply.substr(split_at), c.datagram,
                              &address, &port));
    } else {
      ASSERT_EQ(net::OK,
                Feed(&client, step.reply, c.datagram, &address, &port));
    }
    ASSERT_EQ(step.state_after, client.state());
    ASSERT_EQ(0u, client.buffered_size());
    const bool hands_back = before == State::kUdpAssociate ||
                            before == State::kBind ||
                            before == State::kBindSecondReply;
    uint32_t want_address = 0;
    uint16_t want_port = 0;
    if (hands_back) {
      std::memcpy(&want_address, step.reply.data() + 4, 4);
      std::memcpy(&want_port, step.reply.data() + 8, 2);
    }
    EXPECT_EQ(want_address, address);
    EXPECT_EQ(want_port, port);
  }
  EXPECT_EQ(State::kEstablished, client.state());
}

TEST(ProxyClientTest, AcceptsGoodRepliesSplitAtEveryByte) {
  for (const Conversation& c : GoodConversations()) {
    SCOPED_TRACE(c.name);
    RunGood(c, 0, 0);
    for (size_t step = 0; step < c.steps.size(); ++step) {
      for (size_t at = 1; at < c.steps[step].reply.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "step " << step << " split " << at);
        RunGood(c, step, at);
      }
    }
  }
}

TEST(ProxyClientTest, RelayAddressIsInNetworkByteOrder) {
  ProxyClient client(Options(common::kProxySocks5));
  client.set_state(State::kUdpAssociate);
  uint32_t address = 0;
  uint16_t port = 0;
  ASSERT_EQ(net::OK, Feed(&client, Bytes({5, 0, 0, 1, 10, 1, 2, 3, 0x13, 0x88}),
                          true, &address, &port));
  const uint8_t* a = reinterpret_cast<const uint8_t*>(&address);
  EXPECT_EQ(10, a[0]);
  EXPECT_EQ(3, a[3]);
  EXPECT_EQ(5000, ntohs(port));
}

TEST(ProxyClientTest, ProxyChoosingAuthWithoutUserGetsEmptyCredentials) {
  ProxyClient client(Options(common::kProxySocks5));
  client.SetTarget(kTarget);
  client.set_state(State::kFirstRequest);
  EXPECT_EQ(Bytes({5, 1, 0}), Build(&client));
  ASSERT_EQ(net::OK, Feed(&client, Bytes({5, 2})));
  EXPECT_EQ(State::kAuth, client.state());
  EXPECT_EQ(Bytes({1, 0, 0}), Build(&client));
}

struct BadReply {
  const char* name;
  common::ProxyOptions options;
  State state;
  bool datagram;
  std::string reply;
};

TEST(ProxyClientTest, RejectsBadRepliesInEverySplit) {
  const std::string v6_bound =
      Bytes({5, 0, 0, 4, 0x20, 0x01, 0x0d, 0xb8, 0, 0,    0,
             0, 0, 0, 0, 0,    0,    0,    0,    9, 0x04, 0x38});
  const BadReply cases[] = {
      {"socks4 refused", Options(common::kProxySocks4), State::kFirstRequest,
       false, Bytes({0, 91, 0, 0, 0, 0, 0, 0})},
      {"socks4 bad version", Options(common::kProxySocks4),
       State::kFirstRequest, false, Bytes({4, 90, 0, 0, 0, 0, 0, 0})},
      {"relay refused", Options(common::kProxyRelay), State::kFirstRequest,
       false, Bytes({0, 91})},
      {"relay bad version", Options(common::kProxyRelay), State::kFirstRequest,
       false, Bytes({1, 90})},
      {"greeting bad version", Options(common::kProxySocks5),
       State::kFirstRequest, false, Bytes({4, 0})},
      {"greeting no acceptable method", Options(common::kProxySocks5),
       State::kFirstRequest, false, Bytes({5, 0xFF})},
      {"greeting other method", Options(common::kProxySocks5),
       State::kFirstRequest, false, Bytes({5, 1})},
      {"auth refused", Options(common::kProxySocks5, "u", "p"), State::kAuth,
       false, Bytes({1, 1})},
      {"connect refused", Options(common::kProxySocks5), State::kConnect, false,
       Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})},
      {"connect bad version", Options(common::kProxySocks5), State::kConnect,
       false, Bytes({4, 0, 0, 1, 0, 0, 0, 0, 0, 0})},
      {"connect unknown address type", Options(common::kProxySocks5),
       State::kConnect, false, Bytes({5, 0, 0, 9, 0, 0, 0, 0, 0, 0})},
      {"udp associate ipv6 bound", Options(common::kProxySocks5),
       State::kUdpAssociate, true, v6_bound},
      {"udp associate domain bound", Options(common::kProxySocks5),
       State::kUdpAssociate, true,
       Bytes({5, 0, 0, 3, 4, 'h', 'o', 's', 't', 0, 1})},
      {"bind ipv6 bound", Options(common::kProxySocks5), State::kBind, false,
       v6_bound},
      {"second bind reply refused", Options(common::kProxySocks5),
       State::kBindSecondReply, false, Bytes({5, 1, 0, 1, 0, 0, 0, 0, 0, 0})},
      {"http 407", Options(common::kProxyHttp), State::kFirstRequest, false,
       "HTTP/1.1 407 Proxy Authentication Required\r\n"
       "Proxy-Authenticate: Basic realm=\"x\"\r\n\r\n"},
      {"http 500", Options(common::kProxyHttp), State::kFirstRequest, false,
       "HTTP/1.0 500 Oops\r\n\r\n"},
      {"http without space", Options(common::kProxyHttp), State::kFirstRequest,
       false, "HTTP/1.1\r\n\r\n"},
      {"http not http", Options(common::kProxyHttp), State::kFirstRequest,
       false, "SOCKS/1 200 OK\r\n\r\n"},
      {"http binary", Options(common::kProxyHttp), State::kFirstRequest, false,
       Bytes({5, 0})},
      {"unknown proxy type", Options(7), State::kFirstRequest, false,
       Bytes({0, 90})},
  };
  for (const BadReply& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t at = 0; at < c.reply.size(); ++at) {
      SCOPED_TRACE(testing::Message() << "split " << at);
      ProxyClient client(c.options);
      client.SetTarget(kTarget);
      client.set_state(c.state);
      uint32_t address = 0x11111111;
      uint16_t port = 0x2222;
      if (at > 0) {
        const int first =
            Feed(&client, c.reply.substr(0, at), c.datagram, &address, &port);
        EXPECT_TRUE(first == net::ERR_IO_PENDING || first == net::ERR_FAILED)
            << first;
      }
      EXPECT_EQ(net::ERR_FAILED,
                Feed(&client, c.reply.substr(at), c.datagram, &address, &port));
      EXPECT_EQ(c.state, client.state());
      EXPECT_EQ(0x11111111u, address);
      EXPECT_EQ(0x2222, port);
      EXPECT_FALSE(client.last_error().empty());
      EXPECT_EQ(0u, client.buffered_size());
    }
  }
}

TEST(ProxyClientTest, ProxySpeakingBeforeTheNextRequestFails) {
  struct Case {
    State state;
    std::string reply;
  };
  const Case cases[] = {
      {State::kFirstRequest, Bytes({5, 0, 5})},
      {State::kFirstRequest, Bytes({5, 2, 1})},
      {State::kAuth, Bytes({1, 0, 5, 0})},
  };
  for (const Case& c : cases) {
    ProxyClient client(Options(common::kProxySocks5, "u", "p"));
    client.set_state(c.state);
    EXPECT_EQ(net::ERR_FAILED, Feed(&client, c.reply));
    EXPECT_EQ(c.state, client.state());
  }
}

TEST(ProxyClientTest, AFailureSticksUntilTheStateIsSetAgain) {
  ProxyClient client(Options(common::kProxySocks4));
  client.set_state(State::kFirstRequest);
  ASSERT_EQ(net::ERR_FAILED, Feed(&client, Bytes({0, 91, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(net::ERR_FAILED, Feed(&client, Bytes({0, 90, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(State::kFirstRequest, client.state());
  client.set_state(State::kFirstRequest);
  EXPECT_EQ(net::OK, Feed(&client, Bytes({0, 90, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(State::kEstablished, client.state());
}

TEST(ProxyClientTest, IdleAndEstablishedIgnoreReplies) {
  for (State state : {State::kIdle, State::kEstablished}) {
    ProxyClient client(Options(common::kProxySocks5));
    client.set_state(state);
    EXPECT_EQ(net::OK, Feed(&client, Bytes({1, 2, 3})));
    EXPECT_EQ(state, client.state());
    EXPECT_EQ(0u, client.buffered_size());
  }
}

TEST(ProxyClientTest, BytesBehindTheFinalReplyBelongToTheSession) {
  struct Case {
    const char* name;
    common::ProxyOptions options;
    State state;
    std::string reply;
  };
  const std::string tail = "hello\r\n\r\nworld";
  const Case cases[] = {
      {"socks4", Options(common::kProxySocks4), State::kFirstRequest,
       Bytes({0, 90, 0, 0, 0, 0, 0, 0})},
      {"relay", Options(common::kProxyRelay), State::kFirstRequest,
       Bytes({0, 90})},
      {"connect", Options(common::kProxySocks5), State::kConnect,
       Bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0})},
      {"http", Options(common::kProxyHttp), State::kFirstRequest,
       "HTTP/1.1 200 OK\r\nVia: p\r\n\r\n"},
  };
  for (const Case& c : cases) {
    const std::string all = c.reply + tail;
    // Every cut of reply and tail, including inside the tail.
    for (size_t at = 1; at <= all.size(); ++at) {
      SCOPED_TRACE(testing::Message() << c.name << " split " << at);
      ProxyClient client(c.options);
      client.set_state(c.state);
      const int first = Feed(&client, all.substr(0, at));
      std::string session;
      if (at < c.reply.size()) {
        EXPECT_EQ(net::ERR_IO_PENDING, first);
        EXPECT_EQ(std::string(), SessionData(&client));
        EXPECT_EQ(net::OK, Feed(&client, all.substr(at)));
        session = SessionData(&client);
      } else {
        EXPECT_EQ(net::OK, first);
        session = SessionData(&client);
        // The rest came after the handshake: the session reads it itself.
        session += all.substr(at);
      }
      EXPECT_EQ(State::kEstablished, client.state());
      EXPECT_EQ(tail, session);
      EXPECT_EQ(std::string(), SessionData(&client));
    }
  }
}

TEST(ProxyClientTest, BothBindRepliesInOneReceive) {
  ProxyClient client(Options(common::kProxySocks5));
  client.set_listen(true);
  client.set_state(State::kBind);
  const std::string first = Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x30, 0x39});
  const std::string second = Bytes({5, 0, 0, 1, 10, 9, 8, 7, 0xAB, 0xCD});
  uint32_t address = 0;
  uint16_t port = 0;
  ASSERT_EQ(net::OK,
            Feed(&client, first + second + "data", false, &address, &port));
  EXPECT_EQ(State::kBindSecondReply, client.state());
  EXPECT_EQ(0, std::memcmp(&address, first.data() + 4, 4));
  EXPECT_EQ(0, std::memcmp(&port, first.data() + 8, 2));
  EXPECT_EQ(second.size() + 4, client.buffered_size());
  ASSERT_EQ(net::OK, client.OnReply(nullptr, 0, false, &address, &port));
  EXPECT_EQ(State::kEstablished, client.state());
  EXPECT_EQ(0, std::memcmp(&address, second.data() + 4, 4));
  EXPECT_EQ(0, std::memcmp(&port, second.data() + 8, 2));
  EXPECT_EQ("data", SessionData(&client));
}

TEST(ProxyClientTest, NothingBufferedMeansWaitForMore) {
  ProxyClient client(Options(common::kProxySocks5));
  client.set_state(State::kBindSecondReply);
  EXPECT_EQ(net::ERR_IO_PENDING,
            client.OnReply(nullptr, 0, false, nullptr, nullptr));
}

TEST(ProxyClientTest, HttpRepliesAreBounded) {
  {
    // A status line that never ends.
    ProxyClient client(Options(common::kProxyHttp));
    client.set_state(State::kFirstRequest);
    int result = Feed(&client, "HTTP/1.1 200 ");
    const std::string filler(4096, 'x');
    while (result == net::ERR_IO_PENDING)
      result = Feed(&client, filler);
    EXPECT_EQ(net::ERR_FAILED, result);
    EXPECT_EQ(0u, client.buffered_size());
  }
  {
    // Headers that never end.
    ProxyClient client(Options(common::kProxyHttp));
    client.set_state(State::kFirstRequest);
    int result = Feed(&client, "HTTP/1.1 200 OK\r\n");
    size_t fed = 0;
    while (result == net::ERR_IO_PENDING) {
      result = Feed(&client, "X-Filler: abcdefghijklmnopqrstuvwxyz\r\n");
      fed += 38;
      ASSERT_LT(fed, 2 * ProxyClient::kMaxHttpReplySize);
    }
    EXPECT_EQ(net::ERR_FAILED, result);
  }
  {
    // Long but within the limit.
    ProxyClient client(Options(common::kProxyHttp));
    client.set_state(State::kFirstRequest);
    const std::string reply =
        "HTTP/1.1 200 OK\r\nX-Long: " + std::string(8000, 'y') + "\r\n\r\n";
    EXPECT_EQ(net::OK, Feed(&client, reply));
  }
}

TEST(ProxyClientTest, RepliesWithoutBytesPointerFail) {
  ProxyClient client(Options(common::kProxySocks5));
  client.set_state(State::kFirstRequest);
  EXPECT_EQ(net::ERR_FAILED,
            client.OnReply(nullptr, 2, false, nullptr, nullptr));
}

}  // namespace
}  // namespace aio
