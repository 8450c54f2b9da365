// Sessions of one engine on the readiness drives over real loopback sockets:
// connecting, accepting, framed TCP and UDP exchanges (large messages go out
// in several partial sends), a peer's close reported as a close, a refused
// connect, raw echo requests answered by the drive, many sockets at once,
// and the traffic-class byte of a datagram socket read back after the code
// point was set.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/aio/asyncsocket/native_socket_base.h"
#include "core/aio/asyncsocket/qos_flow.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/native/tests/support/drive_cases.h"
#include "core/aio/service_factory.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

using testing::DriveCase;
using testing::OptionsFor;

class EventDrivesTest : public ::testing::TestWithParam<DriveCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(OptionsFor(GetParam())));
    ASSERT_NE(shared_.GetDrive(GetParam().slot), nullptr);
    ASSERT_TRUE(registry_.RegisterHandler(&server_, 20, true, 256));
    ASSERT_TRUE(registry_.RegisterHandler(&client_, 21, true, 256));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  int slot() const { return GetParam().slot; }

  uint16_t Listen(test::RecordingHandler* handler, int type, bool framed) {
    return static_cast<uint16_t>(handler->Call<int>([=, this]() -> int {
      scoped_refptr<Session> s =
          handler->impl()->CreateSession(slot(), framed, type, 0);
      const int listened = s ? s->ListenOnPort(0, 10) : net::ERR_FAILED;
      if (listened != 0 && listened != -1)
        return 0;
      handler->Keep(s);
      if (type == kSocketUdp)
        s->NeedMoreData(8, 1);
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  // The key of a new session connecting to `port` and the connect result.
  uint64_t Connect(test::RecordingHandler* handler,
                   uint16_t port,
                   int type,
                   int* result) {
    const size_t before = handler->Count(Event::kConnected);
    const uint64_t key = handler->Call<uint64_t>([=, this]() -> uint64_t {
      scoped_refptr<Session> s =
          handler->impl()->CreateSession(slot(), true, type, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
                     base::TimeDelta::FromSeconds(10));
      if (r != 0 && r != -1) {
        *result = r;
        return 0;
      }
      handler->Keep(s);
      return s->GetKey();
    });
    if (!key)
      return 0;
    if (!handler->WaitForCount(Event::kConnected, before + 1)) {
      *result = -999;
      return 0;
    }
    *result = handler->Of(Event::kConnected).back().code;
    return key;
  }

  int Send(test::RecordingHandler* handler,
           uint64_t key,
           uint16_t cmd,
           const std::string& body) {
    return handler->Call<int>([&]() -> int {
      scoped_refptr<Session> s = handler->Get(key);
      if (!s)
        return -999;
      const std::string bytes = test::WithRoom(body);
      return s->SendBytes(cmd, bytes.data(), static_cast<int>(body.size()), 0);
    });
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  test::RecordingHandler client_;
  ServiceFactory registry_{&shared_};
};

TEST_P(EventDrivesTest, FramedStreamMessagesArriveWholeBothWays) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(&client_, port, kSocketTcp, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));

  // Large bodies fill the socket buffer, so their sends finish on the
  // drive thread after several partial writes.
  const std::vector<size_t> sizes = {0, 1, 1000, 65528, 200000, 3000000, 7};
  for (size_t i = 0; i < sizes.size(); ++i) {
    ASSERT_EQ(Send(&client_, key, static_cast<uint16_t>(100 + i),
                   test::Body(sizes[i], static_cast<int>(i))),
              0)
        << i;
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, sizes.size()));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  ASSERT_EQ(got.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(got[i].cmd, 100 + i);
    EXPECT_EQ(got[i].bytes, test::Body(sizes[i], static_cast<int>(i)))
        << "message " << i;
  }

  // The answer travels back on the accepted session.
  const uint64_t accepted = server_.Of(Event::kAccepted)[0].key;
  ASSERT_EQ(Send(&server_, accepted, 900, "answer"), 0);
  ASSERT_TRUE(client_.WaitForCount(Event::kMessage, 1));
  EXPECT_EQ(client_.Of(Event::kMessage)[0].bytes, "answer");
  EXPECT_GE(client_.Count(Event::kSendDone), 1u);
  EXPECT_EQ(server_.Count(Event::kError), 0u);
  EXPECT_EQ(client_.Count(Event::kError), 0u);
}

TEST_P(EventDrivesTest, PeerCloseIsReportedAsAClose) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  ASSERT_NE(port, 0);
  test::PeerSocket peer;
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  peer.Close();
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
}

TEST_P(EventDrivesTest, ClosingASessionClosesThePeersConnection) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  int result = -999;
  const uint64_t key = Connect(&client_, port, kSocketTcp, &result);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  client_.Do([&] { client_.CloseAndForget(client_.Get(key)); });
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
}

TEST_P(EventDrivesTest, ConnectToAClosedPortFails) {
  // A port nobody listens on: bound and closed again.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(a);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len);
  close(probe);
  int result = 0;
  Connect(&client_, ntohs(a.sin_port), kSocketTcp, &result);
  EXPECT_EQ(result, net::ERR_CONNECTION_REFUSED);
}

TEST_P(EventDrivesTest, RawEchoRequestsAreAnsweredByTheDrive) {
  const uint16_t port = Listen(&server_, kSocketUdp, true);
  ASSERT_NE(port, 0);
  const int peer = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  struct Case {
    size_t size;
    bool stamped;
  };
  for (const Case& c : std::vector<Case>{{31, false}, {32, true}, {64, true}}) {
    SCOPED_TRACE(c.size);
    std::string request(c.size, '\x5A');
    MakeTestSpeedRequset(reinterpret_cast<uint8_t*>(request.data()));
    ASSERT_EQ(sendto(peer, request.data(), request.size(), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof(to)),
              static_cast<ssize_t>(request.size()));
    pollfd p{peer, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    char reply[128];
    const ssize_t n = recv(peer, reply, sizeof(reply), 0);
    ASSERT_EQ(n, static_cast<ssize_t>(c.size));
    std::string expected = request;
    expected[0] = static_cast<char>(0xA1);
    if (c.stamped)
      expected.replace(28, 4, std::string("\x00\x03\x13\xEC", 4));
    EXPECT_EQ(std::string(reply, static_cast<size_t>(n)), expected);
  }
  close(peer);
  EXPECT_EQ(server_.Count(Event::kDatagram), 0u);
}

TEST_P(EventDrivesTest, FramedDatagramsArriveWholeBothWays) {
  const uint16_t port = Listen(&server_, kSocketUdp, true);
  ASSERT_NE(port, 0);
  int result = -999;
  const uint64_t key = Connect(&client_, port, kSocketUdp, &result);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(result, 0);
  // A connected datagram session receives on the datagram channel.
  ASSERT_EQ(client_.Call<int>(
                [&]() -> int { return client_.Get(key)->NeedMoreData(8, 1); }),
            0);
  struct Case {
    size_t size;
    int flags;
  };
  const std::vector<Case> cases = {{0, 0},    {1, 0},  {100, 0}, {954, 0},
                                   {2040, 0}, {50, 1}, {1500, 1}};
  auto send = [](test::RecordingHandler* h, uint64_t session,
                 const net::IPEndPoint* to, uint16_t cmd,
                 const std::string& body, int flags) {
    return h->Call<int>([&]() -> int {
      scoped_refptr<Session> s = h->Get(session);
      if (!s)
        return -999;
      std::unique_ptr<net::IPEndPoint> peer;
      s->GetRemoteAddress(&peer);
      const std::string bytes = test::WithRoom(body);
      return s->SendToBytes(to ? *to : *peer, cmd, bytes.data(),
                            static_cast<int>(body.size()), flags);
    });
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const uint16_t cmd = static_cast<uint16_t>(50 + i);
    const std::string body = cases[i].flags ? std::string(cases[i].size, 'z')
                                            : test::Body(cases[i].size, cmd);
    ASSERT_EQ(send(&client_, key, nullptr, cmd, body, cases[i].flags), 0);
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1));
    const Event got = server_.Of(Event::kDatagram)[i];
    EXPECT_EQ(got.cmd, cmd);
    EXPECT_TRUE(got.bytes == body);
    // Answered on the listening session to the sender's address.
    ASSERT_EQ(send(&server_, got.key, &got.from, cmd, body, cases[i].flags), 0);
    ASSERT_TRUE(client_.WaitForCount(Event::kDatagram, i + 1));
    EXPECT_TRUE(client_.Of(Event::kDatagram)[i].bytes == body);
  }
  EXPECT_EQ(client_.Count(Event::kError), 0u);
  EXPECT_EQ(server_.Count(Event::kError), 0u);
}

TEST_P(EventDrivesTest, ManySocketsAreServedTogether) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  ASSERT_NE(port, 0);
  constexpr size_t kSockets = 80;
  std::vector<uint64_t> keys;
  for (size_t i = 0; i < kSockets; ++i) {
    int result = -999;
    const uint64_t key = Connect(&client_, port, kSocketTcp, &result);
    ASSERT_NE(key, 0u) << i;
    ASSERT_EQ(result, 0) << i;
    keys.push_back(key);
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, kSockets));
  // Every connection has a receive waiting on both sides; each sends once.
  for (size_t i = 0; i < kSockets; ++i) {
    ASSERT_EQ(Send(&client_, keys[i], 7, "hello " + std::to_string(i)), 0);
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, kSockets));
  std::vector<std::string> got;
  for (const Event& e : server_.Of(Event::kMessage))
    got.push_back(e.bytes);
  std::sort(got.begin(), got.end());
  std::vector<std::string> expected;
  for (size_t i = 0; i < kSockets; ++i)
    expected.push_back("hello " + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST_P(EventDrivesTest, DscpGoesIntoTheTrafficClassByte) {
  struct Case {
    int dscp;
    int result;
    int tos_after;  // -1: as before
  };
  const std::vector<Case> cases = {
      {46, net::OK, 46 << 2}, {0, net::OK, 0}, {9, net::OK, 9 << 2},
      {-1, net::OK, -1},      {64, -4, -1},    {56, net::OK, 56 << 2},
  };
  for (bool v6 : {false, true}) {
    SCOPED_TRACE(v6 ? "IPv6" : "IPv4");
    const uint64_t key = server_.Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(slot(), true, kSocketUdp, 0);
      const net::IPAddress any = v6 ? net::IPAddress::IPv6Localhost()
                                    : net::IPAddress::IPv4Localhost();
      const int listened = s ? s->Listen(net::IPEndPoint(any, 0), 0) : -999;
      // The select drive takes the first receive at once; the event-select
      // drive reports it pending.
      if (listened != (GetParam().wsa_event ? net::ERR_IO_PENDING : net::OK))
        return 0;
      server_.Keep(s);
      return s->GetKey();
    });
    ASSERT_NE(key, 0u);
    int tos = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.dscp);
      server_.Do([&] {
        scoped_refptr<Session> s = server_.Get(key);
        EXPECT_EQ(s->SetDiffServCodePoint(c.dscp), c.result);
        auto* native = static_cast<NativeSocketBase*>(s->socket());
        int value = -1;
        socklen_t length = sizeof(value);
        ASSERT_EQ(getsockopt(static_cast<int>(native->handle()),
                             v6 ? IPPROTO_IPV6 : IPPROTO_IP,
                             v6 ? IPV6_TCLASS : IP_TOS, &value, &length),
                  0);
        if (c.tos_after >= 0)
          tos = c.tos_after;
        EXPECT_EQ(value, tos);
      });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Drives,
                         EventDrivesTest,
                         testing::ReadinessDrives(),
                         testing::DriveCaseName);

TEST(QosFlowTest, TrafficTypesFollowTheCodePoint) {
  struct Case {
    int dscp;
    QosTrafficType type;
  };
  const std::vector<Case> cases = {
      {0, kQosTrafficBestEffort},       {8, kQosTrafficBackground},
      {10, kQosTrafficExcellentEffort}, {32, kQosTrafficExcellentEffort},
      {34, kQosTrafficAudioVideo},      {40, kQosTrafficAudioVideo},
      {46, kQosTrafficVoice},           {48, kQosTrafficVoice},
      {56, kQosTrafficControl},         {9, kQosTrafficBestEffort},
      {63, kQosTrafficBestEffort},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrafficTypeForDscp(c.dscp), c.type) << c.dscp;
}

TEST(QosFlowTest, NoChangeAndNoSocket) {
  intptr_t handle = 0;
  uint32_t flow = 0;
  EXPECT_EQ(SetDscp(-1, kInvalidSocket, AF_INET, &handle, &flow), net::OK);
  EXPECT_EQ(SetDscp(46, kInvalidSocket, AF_INET, &handle, &flow),
            net::ERR_SOCKET_NOT_CONNECTED);
  EXPECT_EQ(handle, 0);
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_EQ(SetDscp(46, fd, AF_INET, &handle, &flow), net::OK);
  const uint32_t first = flow;
  EXPECT_NE(first, 0u);
  // A socket is in one flow at a time: a new code point makes a new flow.
  ASSERT_EQ(SetDscp(0, fd, AF_INET, &handle, &flow), net::OK);
  EXPECT_NE(flow, first);
  CloseQosHandle(&handle, &flow);
  EXPECT_EQ(handle, 0);
  close(fd);
}

}  // namespace
}  // namespace aio
