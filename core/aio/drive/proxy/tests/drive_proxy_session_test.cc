// Engine sessions through the proxy drive: with the engine's proxy settings
// set, a framed session goes through a loopback proxy of each kind to an
// echo target and back, byte for byte, while the proxy checks the exact
// request bytes; refusals, bad credentials, a proxy that hangs up or never
// answers, and bytes that come right behind an HTTP status line.
#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/proxy/drive_proxy.h"
#include "core/aio/drive/proxy/proxy_socket.h"
#include "core/aio/drive/proxy/tests/support/loopback_server.h"
#include "core/aio/drive/proxy/tests/support/loopback_socket.h"
#include "core/aio/drive/proxy/tests/support/proxy_wire_bytes.h"
#include "core/aio/drive/proxy/tests/support/test_proxy_server.h"
#include "core/aio/drive/proxy/tests/support/udp_relay_server.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/pdu_header.h"
#include "core/aio/relay_address.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using proxy_test::Bytes;
using proxy_test::Port;
using proxy_test::ScopedFd;
using proxy_test::TestProxyConfig;
using proxy_test::TestProxyFault;
using proxy_test::TestProxyKind;
using proxy_test::TestProxyServer;
using proxy_test::TestProxySession;
using test::Event;

constexpr uint8_t kSessionClientId = 21;

const std::string kSessionLoopback = Bytes({127, 0, 0, 1});

// One framed message as it stands on the wire.
std::string Framed(uint16_t cmd, const std::string& body) {
  std::string out(kPduHeaderSize, '\0');
  WritePduHeader(reinterpret_cast<uint8_t*>(&out[0]),
                 {cmd, static_cast<uint16_t>(body.size()), 1,
                  static_cast<uint8_t>(kPduFlagFirst | kPduFlagLast)});
  return out + body;
}

// Holds every connection open and never answers.
class SilentProxy : public proxy_test::LoopbackServer {
 public:
  ~SilentProxy() override { Stop(); }

 protected:
  void Serve(ScopedFd connection, size_t) override {
    while (!stopping()) {
      if (WaitReadableUnlessStopping(connection.get(), 100) &&
          proxy_test::ReadSome(connection.get(), 4096).empty()) {
        return;
      }
    }
  }
};

// Reads the first request and hangs up.
class HangUpProxy : public proxy_test::LoopbackServer {
 public:
  ~HangUpProxy() override { Stop(); }

 protected:
  void Serve(ScopedFd connection, size_t) override {
    proxy_test::ReadSome(connection.get(), 4096);
  }
};

// The engine (completion-port and select drives) with a client service that
// goes through whatever proxy a test configures.
class ProxyEngineTest : public testing::Test {
 protected:
  // Which native drive carries the proxied sockets.
  virtual int NativeDrive() const = 0;

  void SetUp() override {
    EngineOptions options;
    options.iocp_drive = 1;
    options.select_drive = 1;
    options.wsa_event_drive = 0;
    ASSERT_TRUE(engine_.Initialize(options));
    ASSERT_TRUE(echo_.Start());
    ASSERT_TRUE(udp_echo_.Start());
  }

  void TearDown() override {
    if (registered_)
      engine_.DeRegisterHandler(kSessionClientId);
    engine_.Uninitialize();
  }

  // The proxy settings go in before the service starts, so that no change
  // notice reaches its sessions.
  void UseProxy(int32_t kind,
                uint16_t port,
                const std::string& user = "",
                const std::string& password = "") {
    common::ProxyOptions proxy;
    proxy.kind = kind;
    proxy.host = "127.0.0.1";
    proxy.port = port;
    proxy.user = user;
    proxy.password = password;
    engine_.SetProxyOptions(proxy);
    ASSERT_TRUE(engine_.RegisterHandler(&client(), kSessionClientId, true, 16));
    registered_ = true;
  }

  // A fresh service with a fresh handler, for the next settings.
  void RestartService() {
    engine_.DeRegisterHandler(kSessionClientId);
    registered_ = false;
    handler_ = std::make_unique<test::RecordingHandler>();
  }

  test::RecordingHandler& client() { return *handler_; }

  IoEProxyDrive* proxy_drive() {
    return static_cast<IoEProxyDrive*>(engine_.GetDrive(kDriveProxy));
  }

  // Opens a framed session of `type` to `target` and waits for its connect
  // result; `*key` is 0 when the connect was refused at once.
  int Connect(int type,
              const net::IPEndPoint& target,
              uint64_t* key,
              int timeout_seconds = 20) {
    int immediate = net::OK;
    *key = client().Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          client().impl()->CreateSession(NativeDrive(), true, type, 0);
      if (!s) {
        immediate = net::ERR_FAILED;
        return 0;
      }
      const int r =
          s->Connect(target, base::TimeDelta::FromSeconds(timeout_seconds));
      if (r != net::OK && r != net::ERR_IO_PENDING) {
        immediate = r;
        s->Close();
        return 0;
      }
      client().Keep(s);
      return s->GetKey();
    });
    if (!*key)
      return immediate;
    if (!client().WaitForCount(Event::kConnected, 1))
      return net::ERR_TIMED_OUT;
    return client().Of(Event::kConnected)[0].code;
  }

  void Close(uint64_t key) {
    client().Do([&] {
      if (scoped_refptr<Session> s = client().Get(key))
        client().CloseAndForget(s);
    });
  }

  bool RemoteIs(uint64_t key, const net::IPEndPoint& expected) {
    return client().Call<bool>([&]() -> bool {
      std::unique_ptr<net::IPEndPoint> peer;
      client().Get(key)->GetRemoteAddress(&peer);
      return peer && *peer == expected;
    });
  }

  // Framed messages from empty to more than one piece go out and come back
  // from the echo target identical and in order.
  void ExpectStreamEcho(uint64_t key, size_t already = 0) {
    std::vector<std::string> bodies;
    for (size_t size : {0, 1, 100, 5000, 70000})
      bodies.push_back(test::Body(size, static_cast<int>(size)));
    for (size_t i = 0; i < bodies.size(); ++i) {
      const int sent = client().Call<int>([&]() -> int {
        const std::string bytes = test::WithRoom(bodies[i]);
        return client().Get(key)->SendBytes(
            static_cast<uint16_t>(300 + i), bytes.data(),
            static_cast<int>(bodies[i].size()), 0);
      });
      ASSERT_EQ(sent, net::OK) << i;
    }
    ASSERT_TRUE(
        client().WaitForCount(Event::kMessage, already + bodies.size(), 30));
    const std::vector<Event> got = client().Of(Event::kMessage);
    ASSERT_EQ(got.size(), already + bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
      EXPECT_EQ(got[already + i].cmd, 300 + i);
      EXPECT_TRUE(got[already + i].bytes == bodies[i]) << "message " << i;
    }
    EXPECT_EQ(client().Count(Event::kError), 0u);
  }

  // Framed datagrams go to the echo target and come back from it.
  void ExpectDatagramEcho(uint64_t key) {
    client().Do([&] { client().Get(key)->NeedMoreData(kPduHeaderSize, 1); });
    // Up to datagrams that fill the session's 2048-byte receive block,
    // which the proxy's header must not push over it on the way back.
    const std::vector<size_t> sizes = {0, 1, 300, 1200, 2023, 2032, 2040};
    for (size_t i = 0; i < sizes.size(); ++i) {
      const std::string body = test::Body(sizes[i], 40 + static_cast<int>(i));
      const int sent = client().Call<int>([&]() -> int {
        scoped_refptr<Session> s = client().Get(key);
        std::unique_ptr<net::IPEndPoint> peer;
        s->GetRemoteAddress(&peer);
        if (!peer)
          return net::ERR_ADDRESS_INVALID;
        const std::string bytes = test::WithRoom(body);
        return s->SendToBytes(*peer, static_cast<uint16_t>(500 + i),
                              bytes.data(), static_cast<int>(body.size()), 0);
      });
      ASSERT_EQ(sent, net::OK) << i;
      ASSERT_TRUE(client().WaitForCount(Event::kDatagram, i + 1, 20)) << i;
      const Event got = client().Of(Event::kDatagram)[i];
      EXPECT_EQ(got.cmd, 500 + i);
      EXPECT_TRUE(got.bytes == body) << i;
      EXPECT_EQ(got.from, udp_echo_.endpoint());
    }
  }

  IoESharedData engine_;
  std::unique_ptr<test::RecordingHandler> handler_ =
      std::make_unique<test::RecordingHandler>();
  bool registered_ = false;
  proxy_test::TcpEchoServer echo_;
  proxy_test::UdpEchoServer udp_echo_;
};

struct StreamCase {
  const char* name;
  TestProxyKind server_kind;
  int32_t kind;
  const char* user;
  const char* password;
};

const StreamCase kStreamCases[] = {
    {"socks4", TestProxyKind::kSocks4, common::kProxySocks4, "alice", ""},
    {"socks5", TestProxyKind::kSocks5, common::kProxySocks5, "", ""},
    {"socks5_user_password", TestProxyKind::kSocks5, common::kProxySocks5,
     "alice", "s3cret"},
    {"http_basic", TestProxyKind::kHttp, common::kProxyHttp, "alice", "s3cret"},
    {"relay", TestProxyKind::kRelay, common::kProxyRelay, "", ""},
};

// The requests the proxy must read for a stream to `target`.
std::vector<std::string> ExpectedRequests(const StreamCase& k,
                                          const net::IPEndPoint& target) {
  const std::string port = Port(target.port());
  const std::string user = k.user;
  const std::string password = k.password;
  switch (k.kind) {
    case common::kProxySocks4:
      return {Bytes({4, 1}) + port + kSessionLoopback + user +
              std::string(1, '\0')};
    case common::kProxySocks5: {
      std::vector<std::string> out;
      if (user.empty()) {
        out.push_back(Bytes({5, 1, 0}));
      } else {
        out.push_back(Bytes({5, 1, 2}));
        out.push_back(Bytes({1, static_cast<int>(user.size())}) + user +
                      Bytes({static_cast<int>(password.size())}) + password);
      }
      out.push_back(Bytes({5, 1, 0, 1}) + kSessionLoopback + port);
      return out;
    }
    case common::kProxyHttp:
      return {"CONNECT 127.0.0.1:" + std::to_string(target.port()) +
              " HTTP/1.1\r\nProxy-authorization: Basic " +
              base::Base64Encode(user + ":" + password) + "\r\n\r\n"};
    case common::kProxyRelay:
      return {Bytes({4, 1}) + port + Bytes({0, 4}) + kSessionLoopback};
    default:
      return {};
  }
}

class ProxyStreamTest
    : public ProxyEngineTest,
      public testing::WithParamInterface<std::tuple<int, StreamCase>> {
 protected:
  int NativeDrive() const override { return std::get<0>(GetParam()); }
};

TEST_P(ProxyStreamTest, FramedSessionEndToEnd) {
  const StreamCase& k = std::get<1>(GetParam());
  TestProxyConfig config;
  config.kind = k.server_kind;
  config.user = k.user;
  config.password = k.password;
  TestProxyServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  UseProxy(k.kind, proxy.port(), k.user, k.password);

  uint64_t key = 0;
  ASSERT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key), net::OK);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 1u);
  ExpectStreamEcho(key);

  const TestProxySession session = proxy.WaitForSession(0);
  EXPECT_TRUE(session.granted);
  EXPECT_EQ(session.requests, ExpectedRequests(k, echo_.endpoint()));
  // The session's peer is the target, not the proxy.
  EXPECT_TRUE(RemoteIs(key, echo_.endpoint()));

  Close(key);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    ProxyStreamTest,
    testing::Combine(testing::Values(kDriveNative, kDriveSelect),
                     testing::ValuesIn(kStreamCases)),
    [](const testing::TestParamInfo<std::tuple<int, StreamCase>>& info) {
      return std::string(std::get<0>(info.param) == kDriveNative ? "iocp_"
                                                                 : "select_") +
             std::get<1>(info.param).name;
    });

class ProxyDriveTest : public ProxyEngineTest,
                       public testing::WithParamInterface<int> {
 protected:
  int NativeDrive() const override { return GetParam(); }
};

TEST_P(ProxyDriveTest, Socks5UdpAssociateCarriesDatagrams) {
  for (const bool with_password : {false, true}) {
    SCOPED_TRACE(with_password ? "user/password" : "no authentication");
    TestProxyConfig config;
    config.kind = TestProxyKind::kSocks5;
    if (with_password) {
      config.user = "bob";
      config.password = "pw";
    }
    TestProxyServer proxy(config);
    ASSERT_TRUE(proxy.Start());
    // Each round's service sees its settings from its start.
    if (registered_)
      RestartService();
    UseProxy(common::kProxySocks5, proxy.port(), config.user, config.password);

    uint64_t key = 0;
    ASSERT_EQ(Connect(kSocketUdp, udp_echo_.endpoint(), &key), net::OK);
    // OnConnect came only after the association and the relay connect.
    const net::IPEndPoint bound = proxy.WaitForBound(0);
    EXPECT_NE(bound.port(), 0);
    ExpectDatagramEcho(key);

    std::vector<std::string> expected;
    if (with_password) {
      expected = {Bytes({5, 1, 2}), Bytes({1, 3}) + "bob" + Bytes({2}) + "pw"};
    } else {
      expected = {Bytes({5, 1, 0})};
    }
    // The datagrams' source is not known when the association is asked
    // for: all zeros, which the proxy (strict about a named source) takes.
    expected.push_back(Bytes({5, 3, 0, 1, 0, 0, 0, 0, 0, 0}));
    const TestProxySession session = proxy.WaitForSession(0);
    EXPECT_TRUE(session.granted);
    EXPECT_EQ(session.requests, expected);
    Close(key);
    EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
  }
}

// RFC 1928 ends an association with its TCP connection: when the proxy
// goes, the session hears of it and its sends stop reporting success.
TEST_P(ProxyDriveTest, Socks5AssociationEndsWithItsControlConnection) {
  TestProxyConfig config;
  config.kind = TestProxyKind::kSocks5;
  auto proxy = std::make_unique<TestProxyServer>(config);
  ASSERT_TRUE(proxy->Start());
  UseProxy(common::kProxySocks5, proxy->port());
  uint64_t key = 0;
  ASSERT_EQ(Connect(kSocketUdp, udp_echo_.endpoint(), &key), net::OK);
  EXPECT_TRUE(proxy->WaitForSession(0).granted);
  proxy.reset();
  ASSERT_TRUE(client().WaitForCount(Event::kError, 1));
  EXPECT_EQ(client().Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
  const int sent = client().Call<int>([&]() -> int {
    scoped_refptr<Session> s = client().Get(key);
    if (!s)
      return net::ERR_SOCKET_NOT_CONNECTED;  // closed by the handler
    const std::string bytes = test::WithRoom("late");
    return s->SendToBytes(udp_echo_.endpoint(), 5, bytes.data(), 4, 0);
  });
  EXPECT_NE(sent, net::OK);
}

TEST_P(ProxyDriveTest, RelayRecordCarriesDatagrams) {
  proxy_test::UdpRelayServer relay;
  ASSERT_TRUE(relay.Start());
  UseProxy(common::kProxyRelay, relay.endpoint().port());

  uint64_t key = 0;
  ASSERT_EQ(Connect(kSocketUdp, udp_echo_.endpoint(), &key), net::OK);
  ExpectDatagramEcho(key);

  uint8_t record[kMaxRelayAddressSize];
  const int size = EncodeRelayAddress(record, udp_echo_.endpoint());
  const std::string prefix(reinterpret_cast<char*>(record),
                           static_cast<size_t>(size));
  const std::vector<std::string> sent = relay.received();
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[1], prefix + Framed(501, test::Body(1, 41)));
  for (const std::string& datagram : sent)
    EXPECT_EQ(datagram.substr(0, prefix.size()), prefix);
  Close(key);
}

struct FailureCase {
  const char* name;
  TestProxyKind server_kind;
  TestProxyFault fault;
  int32_t kind;
  // What the proxy insists on and what the client offers.
  const char* proxy_user;
  const char* proxy_password;
  const char* user;
  const char* password;
};

TEST_P(ProxyDriveTest, RefusalsAndBadCredentialsFailTheConnect) {
  const FailureCase cases[] = {
      {"socks4 refuses", TestProxyKind::kSocks4, TestProxyFault::kRefuse,
       common::kProxySocks4, "", "", "", ""},
      {"socks5 refuses", TestProxyKind::kSocks5, TestProxyFault::kRefuse,
       common::kProxySocks5, "", "", "", ""},
      {"http refuses", TestProxyKind::kHttp, TestProxyFault::kRefuse,
       common::kProxyHttp, "", "", "", ""},
      {"relay refuses", TestProxyKind::kRelay, TestProxyFault::kRefuse,
       common::kProxyRelay, "", "", "", ""},
      {"socks5 wrong version", TestProxyKind::kSocks5,
       TestProxyFault::kBadVersion, common::kProxySocks5, "", "", "", ""},
      {"socks5 bad password", TestProxyKind::kSocks5, TestProxyFault::kNone,
       common::kProxySocks5, "alice", "right", "alice", "wrong"},
      {"http bad password", TestProxyKind::kHttp, TestProxyFault::kNone,
       common::kProxyHttp, "alice", "right", "alice", "wrong"},
      {"socks4 wrong user", TestProxyKind::kSocks4, TestProxyFault::kNone,
       common::kProxySocks4, "alice", "", "mallory", ""},
  };
  for (const FailureCase& k : cases) {
    SCOPED_TRACE(k.name);
    TestProxyConfig config;
    config.kind = k.server_kind;
    config.fault = k.fault;
    config.user = k.proxy_user;
    config.password = k.proxy_password;
    TestProxyServer proxy(config);
    ASSERT_TRUE(proxy.Start());
    if (registered_)
      RestartService();
    UseProxy(k.kind, proxy.port(), k.user, k.password);
    uint64_t key = 0;
    EXPECT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key), net::ERR_FAILED);
    EXPECT_FALSE(proxy.WaitForSession(0).granted);
    Close(key);
    EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
  }
}

TEST_P(ProxyDriveTest, ProxyHangingUpMidHandshakeFailsTheConnect) {
  HangUpProxy proxy;
  ASSERT_TRUE(proxy.Start());
  UseProxy(common::kProxySocks5, proxy.port());
  uint64_t key = 0;
  const int result = Connect(kSocketTcp, echo_.endpoint(), &key);
  EXPECT_TRUE(result == net::ERR_CONNECTION_CLOSED ||
              result == net::ERR_CONNECTION_RESET)
      << result;
  Close(key);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

TEST_P(ProxyDriveTest, SilentProxyRunsIntoTheConnectDeadline) {
  SilentProxy proxy;
  ASSERT_TRUE(proxy.Start());
  UseProxy(common::kProxyHttp, proxy.port());
  uint64_t key = 0;
  EXPECT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key, 1),
            net::ERR_CONNECTION_TIMED_OUT);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 1u);
  Close(key);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

TEST_P(ProxyDriveTest, UnreachableProxyFailsTheConnect) {
  uint16_t port = 0;
  {
    ScopedFd unused = proxy_test::ListenTcpLoopback();
    port = proxy_test::LocalEndpointOf(unused.get()).port();
  }
  UseProxy(common::kProxySocks4, port);
  uint64_t key = 0;
  EXPECT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key),
            net::ERR_CONNECTION_REFUSED);
  Close(key);
}

TEST_P(ProxyDriveTest, BytesBehindTheHttpStatusLineReachTheSession) {
  const std::string early = test::Body(77, 9);
  TestProxyConfig config;
  config.kind = TestProxyKind::kHttp;
  // The target's first message came in the proxy's last read.
  config.after_reply = Framed(42, early);
  TestProxyServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  UseProxy(common::kProxyHttp, proxy.port());

  uint64_t key = 0;
  ASSERT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key), net::OK);
  ASSERT_TRUE(client().WaitForCount(Event::kMessage, 1));
  const Event first = client().Of(Event::kMessage)[0];
  EXPECT_EQ(first.cmd, 42);
  EXPECT_TRUE(first.bytes == early);
  // And the tunnel goes on behind them.
  ExpectStreamEcho(key, 1);
  EXPECT_EQ(proxy.WaitForSession(0).requests,
            std::vector<std::string>{
                "CONNECT 127.0.0.1:" + std::to_string(echo_.endpoint().port()) +
                " HTTP/1.1\r\n\r\n"});
  Close(key);
}

TEST_P(ProxyDriveTest, NothingIsProxiedWithoutSettings) {
  ASSERT_TRUE(engine_.RegisterHandler(&client(), kSessionClientId, true, 16));
  registered_ = true;
  uint64_t key = 0;
  ASSERT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key), net::OK);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
  ExpectStreamEcho(key);
  Close(key);
}

TEST_P(ProxyDriveTest, TableHandsOutKeysInOrderUpToItsCapacity) {
  UseProxy(common::kProxySocks5, 1080);
  IoEDrive* native = engine_.GetDrive(NativeDrive());
  std::vector<std::unique_ptr<IoESocket>> sockets;
  for (uint32_t i = 0; i < IoEProxyDrive::kDefaultCapacity; ++i) {
    std::unique_ptr<IoESocket> socket(
        proxy_drive()->CreateProxiedSocket(native, kSocketTcp));
    ASSERT_TRUE(socket) << i;
    EXPECT_EQ(static_cast<ProxySocket*>(socket.get())->Socket(),
              static_cast<int>(i));
    sockets.push_back(std::move(socket));
  }
  EXPECT_EQ(proxy_drive()->CreateProxiedSocket(native, kSocketTcp), nullptr);
  // A closed key comes back only after every other free key.
  sockets[3]->Close(true);
  sockets[7].reset();
  std::unique_ptr<IoESocket> again(
      proxy_drive()->CreateProxiedSocket(native, kSocketTcp));
  ASSERT_TRUE(again);
  EXPECT_EQ(static_cast<ProxySocket*>(again.get())->Socket(), 3);
  again.reset();
  sockets.clear();
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

TEST_P(ProxyDriveTest, SocketBeforeItsHandshakeRefusesData) {
  SilentProxy proxy;
  ASSERT_TRUE(proxy.Start());
  UseProxy(common::kProxySocks5, proxy.port());
  std::unique_ptr<IoESocket> socket(proxy_drive()->CreateProxiedSocket(
      engine_.GetDrive(NativeDrive()), kSocketTcp));
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->GetType(), kProxiedSocketType);
  EXPECT_EQ(socket->GetRemoteAddress(), nullptr);
  // Not registered with the proxy drive: refused before anything is sent.
  EXPECT_EQ(socket->Connect(99, 1, 1, echo_.endpoint()), net::ERR_ABORTED);
  const int connecting =
      socket->Connect(kSessionClientId, 1, 1, echo_.endpoint());
  EXPECT_TRUE(connecting == net::OK || connecting == net::ERR_IO_PENDING)
      << connecting;
  EXPECT_EQ(socket->Connect(kSessionClientId, 1, 1, echo_.endpoint()),
            net::ERR_SOCKET_IS_CONNECTED);
  auto context = base::MakeRefCounted<IoEContext>();
  context->buffer = base::MakeRefCounted<PacketBuffer>("hello", 5);
  EXPECT_EQ(socket->Send(1, context), net::ERR_SOCKET_NOT_CONNECTED);
  EXPECT_EQ(socket->GetStreamChannel(), nullptr);
  EXPECT_FALSE(socket->IsReceiveIdle(kStreamChannel));
  EXPECT_EQ(socket->GetRemoteAddress(), nullptr);
  socket.reset();
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

TEST_P(ProxyDriveTest, DatagramsThroughAProxyWithoutRelayFailTheConnect) {
  TestProxyConfig config;
  config.kind = TestProxyKind::kSocks4;
  TestProxyServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  UseProxy(common::kProxySocks4, proxy.port());
  uint64_t key = 0;
  // The proxy grants the request, but SOCKS4 names no datagram relay.
  EXPECT_EQ(Connect(kSocketUdp, echo_.endpoint(), &key), net::ERR_FAILED);
  EXPECT_TRUE(proxy.WaitForSession(0).granted);
  Close(key);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

TEST_P(ProxyDriveTest, ProxyHostMustBeAnIPv4Literal) {
  common::ProxyOptions proxy;
  proxy.kind = common::kProxySocks4;
  proxy.host = "proxy.example";
  proxy.port = 1080;
  engine_.SetProxyOptions(proxy);
  ASSERT_TRUE(engine_.RegisterHandler(&client(), kSessionClientId, true, 16));
  registered_ = true;
  uint64_t key = 0;
  EXPECT_EQ(Connect(kSocketTcp, echo_.endpoint(), &key),
            net::ERR_ADDRESS_INVALID);
  EXPECT_EQ(proxy_drive()->SocketCountForTesting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(NativeDrives,
                         ProxyDriveTest,
                         testing::Values(kDriveNative, kDriveSelect));

}  // namespace
}  // namespace aio
