// The server side of the two-step connect, the probe and close answers,
// fed datagrams by hand: cookies are checked before anything is made,
// replays are recognised, peer-supplied path values are clamped.
#include <memory>
#include <string>

#include "base/bind.h"
#include "base/simple_test_tick_clock.h"
#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_united.h"
#include "core/aio/drive/faketcp/kcp/tests/support/rudp_harness.h"
#include "core/aio/shared_data.h"
#include "core/jbase/byte_order.h"
#include "gtest/gtest.h"

namespace {

using aio::KcpHandShake;
using base::byte_order::LoadBigEndian;
using kcp_test::BigEndianWords;
using kcp_test::OneMultiplexerSource;
using kcp_test::RecordingMultiplexer;

net::IPEndPoint HandshakeLoopback(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

KcpHandShake ParseHandShake(const std::string& payload) {
  KcpHandShake hs;
  EXPECT_EQ(0, hs.Parse(reinterpret_cast<const uint8_t*>(payload.data()),
                        static_cast<uint32_t>(payload.size())));
  return hs;
}

class HandShakeTest : public ::testing::Test {
 protected:
  explicit HandShakeTest(uint32_t capacity = 256)
      : multiplexer_(
            base::MakeRefCounted<RecordingMultiplexer>(HandshakeLoopback(7000),
                                                       true)),
        source_(multiplexer_),
        united_(capacity, nullptr, &source_) {}

  void SetUp() override {
    SetAioLoopbackFlagInternal(0);
    // Cookies follow periods of the clock: the tests start a second into
    // one, so two requests a moment apart always share it.
    clock_.SetNowTicks(base::TimeTicks() +
                       base::TimeDelta::FromMilliseconds(
                           100 * aio::HandShakeCookie::kPeriodMs + 1000));
    united_.set_handshake_clock_for_testing(&clock_);
    united_.Init();
    listener_ = static_cast<uint32_t>(united_.CreateSocket(0));
    ASSERT_TRUE(united_.SetMessageCenter(listener_, waiter_.centre()));
    ASSERT_EQ(0, united_.Listen(listener_, HandshakeLoopback(7000),
                                base::MakeRefCounted<aio::IoEContext>(), 0));
  }
  void TearDown() override { united_.Uninit(); }

  // Feeds one datagram from `from` and returns what was sent back.
  std::vector<RecordingMultiplexer::Sent> Feed(const std::string& bytes,
                                               const net::IPEndPoint& from,
                                               int32_t listener) {
    united_.OnUdpPacket(multiplexer_, kcp_test::DatagramFrom(bytes, from),
                        listener);
    return multiplexer_->TakeSent();
  }
  std::vector<RecordingMultiplexer::Sent> Feed(const std::string& bytes,
                                               const net::IPEndPoint& from) {
    return Feed(bytes, from, static_cast<int32_t>(listener_));
  }

  KcpHandShake Request(int32_t type, uint32_t client, int32_t cookie) {
    KcpHandShake hs;
    hs.w1 = type;
    hs.w2 = static_cast<int32_t>(client);
    hs.w3 = cookie;
    hs.w4 = 2;
    hs.w5 = 5;
    hs.w6 = 1428;
    hs.w7 = 20;
    return hs;
  }

  // Runs the first step and returns the cookie.
  int32_t FirstStep(uint32_t client, const net::IPEndPoint& from) {
    auto sent = Feed(
        kcp_test::HandShakeDatagram(
            client, Request(KcpHandShake::kConnectFirstRequest, client, 0)),
        from);
    EXPECT_EQ(1u, sent.size());
    if (sent.empty())
      return 0;
    KcpHandShake answer =
        ParseHandShake(kcp_test::ParseWire(sent[0].bytes)->payload);
    EXPECT_EQ(KcpHandShake::kConnectFirstResponse, answer.w1);
    return answer.w3;
  }

  base::SimpleTestTickClock clock_;
  scoped_refptr<RecordingMultiplexer> multiplexer_;
  OneMultiplexerSource source_;
  aio::KcpUnited united_;
  kcp_test::CompletionWaiter waiter_;
  uint32_t listener_ = 0;
};

TEST_F(HandShakeTest, FirstRequestIsAnsweredWithACookieForThatSender) {
  const int32_t cookie = FirstStep(0x00100001, HandshakeLoopback(5000));
  // Stateless: the same sender and conversation get the same cookie again,
  // another port gets another one.
  EXPECT_EQ(cookie, FirstStep(0x00100001, HandshakeLoopback(5000)));
  EXPECT_NE(cookie, FirstStep(0x00100001, HandshakeLoopback(5001)));
  EXPECT_EQ(1u, united_.manager_count());
  EXPECT_EQ(0u, united_.connection_count(0));
}

// A cookie opens a connection in its own period and the next one, not
// later: a peer cannot keep a cookie it was once handed.
TEST_F(HandShakeTest, ACookieIsGoodForItsPeriodAndTheNextOnly) {
  const net::IPEndPoint from = HandshakeLoopback(5000);
  struct Case {
    const char* what;
    int64_t later_ms;
    bool accepted;
  } cases[] = {
      {"same period", 0, true},
      {"next period", aio::HandShakeCookie::kPeriodMs, true},
      {"two periods on", 2 * aio::HandShakeCookie::kPeriodMs, false},
  };
  uint32_t client = 0x00300001;
  size_t connections = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t cookie = FirstStep(++client, from);
    clock_.Advance(base::TimeDelta::FromMilliseconds(c.later_ms));
    const auto sent =
        Feed(kcp_test::HandShakeDatagram(
                 client,
                 Request(KcpHandShake::kConnectSecondRequset, client, cookie)),
             from);
    if (c.accepted) {
      ASSERT_EQ(1u, sent.size());
      EXPECT_EQ(KcpHandShake::kConnectSecondResponse,
                ParseHandShake(kcp_test::ParseWire(sent[0].bytes)->payload).w1);
      ++connections;
    } else {
      EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(connections, united_.connection_count(0));
  }
}

TEST_F(HandShakeTest, SecondRequestWithTheCookieAcceptsOnceAndReplaysRepeat) {
  const uint32_t client = 0x00200003;
  const net::IPEndPoint from = HandshakeLoopback(5000);
  const int32_t cookie = FirstStep(client, from);
  const std::string second = kcp_test::HandShakeDatagram(
      client, Request(KcpHandShake::kConnectSecondRequset, client, cookie));

  auto sent = Feed(second, from);
  ASSERT_EQ(1u, sent.size());
  auto parsed = kcp_test::ParseWire(sent[0].bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(client, parsed->value);
  KcpHandShake answer = ParseHandShake(parsed->payload);
  EXPECT_EQ(KcpHandShake::kConnectSecondResponse, answer.w1);
  const uint32_t accepted = static_cast<uint32_t>(answer.w2);
  EXPECT_EQ(answer.w3, cookie);
  EXPECT_EQ(sent[0].to, from);

  std::unique_ptr<aio::IoECompletionItem> item =
      waiter_.Next(static_cast<int32_t>(listener_));
  ASSERT_TRUE(item);
  EXPECT_EQ(0, item->context->result);
  EXPECT_EQ(256u, item->bytes);
  EXPECT_EQ(static_cast<aio::SocketHandle>(accepted), item->context->socket);
  EXPECT_EQ(aio::kOperAccept, item->context->operation);
  EXPECT_EQ(aio::KcpSocket::kDatagram, united_.kind_for_testing(accepted));
  EXPECT_EQ(client, united_.peer_of_for_testing(accepted));
  EXPECT_EQ(listener_, united_.listener_of_for_testing(accepted));
  EXPECT_EQ(1u, united_.connection_count(0));

  // The replay gets the id accepted then; nothing new is made.
  sent = Feed(second, from);
  ASSERT_EQ(1u, sent.size());
  answer = ParseHandShake(kcp_test::ParseWire(sent[0].bytes)->payload);
  EXPECT_EQ(KcpHandShake::kConnectRepeatResponse, answer.w1);
  EXPECT_EQ(accepted, static_cast<uint32_t>(answer.w2));
  EXPECT_EQ(1u, united_.connection_count(0));
  EXPECT_FALSE(waiter_.Next(static_cast<int32_t>(listener_),
                            base::TimeDelta::FromMilliseconds(200)));
}

TEST_F(HandShakeTest, ForgedOrStolenCookiesMakeNothing) {
  const uint32_t client = 0x00000007;
  const int32_t cookie = FirstStep(client, HandshakeLoopback(5000));
  struct Case {
    const char* name;
    net::IPEndPoint from;
    uint32_t client;
    int32_t cookie;
  } cases[] = {
      {"wrong cookie", HandshakeLoopback(5000), client, cookie ^ 1},
      {"never issued", HandshakeLoopback(5000), client, 0},
      {"other sender", HandshakeLoopback(6000), client, cookie},
      {"other conversation", HandshakeLoopback(5000), client + 1, cookie},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sent = Feed(kcp_test::HandShakeDatagram(
                         c.client, Request(KcpHandShake::kConnectSecondRequset,
                                           c.client, c.cookie)),
                     c.from);
    EXPECT_TRUE(sent.empty());
  }
  EXPECT_EQ(0u, united_.connection_count(0));
  EXPECT_EQ(0u, waiter_.Pending());
}

TEST_F(HandShakeTest, VersionErrorAndDropsWithoutAnswer) {
  KcpHandShake hs = Request(KcpHandShake::kConnectFirstRequest, 9, 0);
  hs.w0 = 2;
  auto sent = Feed(kcp_test::HandShakeDatagram(9, hs), HandshakeLoopback(5000));
  ASSERT_EQ(1u, sent.size());
  KcpHandShake answer =
      ParseHandShake(kcp_test::ParseWire(sent[0].bytes)->payload);
  EXPECT_EQ(KcpHandShake::kConnectVersionError, answer.w1);
  EXPECT_EQ(2, answer.w0);
  EXPECT_EQ(9, answer.w2);
  EXPECT_EQ(1428, answer.w6);

  const std::string first = kcp_test::HandShakeDatagram(
      9, Request(KcpHandShake::kConnectFirstRequest, 9, 0));
  // A multiplexer without listener, a listener id naming something else.
  EXPECT_TRUE(Feed(first, HandshakeLoopback(5000), -1).empty());
  EXPECT_TRUE(Feed(first, HandshakeLoopback(5000), 0x3FFF).empty());
  // A 39-byte record, a broken checksum, an answer type.
  EXPECT_TRUE(
      Feed(first.substr(0, first.size() - 1), HandshakeLoopback(5000)).empty());
  std::string broken = first;
  broken[5] ^= 0x40;
  EXPECT_TRUE(Feed(broken, HandshakeLoopback(5000)).empty());
  EXPECT_TRUE(Feed(kcp_test::HandShakeDatagram(
                       9, Request(KcpHandShake::kConnectSecondResponse, 9, 0)),
                   HandshakeLoopback(5000))
                  .empty());
}

TEST_F(HandShakeTest, ProbeAnswersNeverExceedTheRequest) {
  const std::string request = kcp_test::ControlDatagram(
      aio::kProbe, 0x55,
      BigEndianWords({1, 1234, 0, 516}) + std::string(516, '\0'));
  auto sent = Feed(request, HandshakeLoopback(5000));
  ASSERT_EQ(1u, sent.size());
  auto parsed = kcp_test::ParseWire(sent[0].bytes);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->control);
  EXPECT_EQ(10u, parsed->type);
  EXPECT_EQ(0x55u, parsed->value);
  ASSERT_EQ(532u, parsed->payload.size());
  EXPECT_EQ(BigEndianWords({0, 1234, 0, 516}), parsed->payload.substr(0, 16));

  // Claims 60000 bytes of padding but carries none: not answered.
  EXPECT_TRUE(Feed(kcp_test::ControlDatagram(
                       aio::kProbe, 0x55, BigEndianWords({1, 1234, 0, 60000})),
                   HandshakeLoopback(5000))
                  .empty());
}

TEST_F(HandShakeTest, CloseRequestsAreAnsweredEvenForUnknownIds) {
  auto sent =
      Feed(kcp_test::ControlDatagram(aio::kClose, 0x00100009,
                                     BigEndianWords({1, 777, 0x00000123})),
           HandshakeLoopback(5000));
  ASSERT_EQ(1u, sent.size());
  auto parsed = kcp_test::ParseWire(sent[0].bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(16u, parsed->type);
  EXPECT_EQ(0x00000123u, parsed->value);
  EXPECT_EQ(BigEndianWords({0, 777, 0x00100009}), parsed->payload);
}

TEST_F(HandShakeTest, PeerPathValuesAreClampedBeforeUse) {
  struct Case {
    int32_t mtu;
    int32_t rtt;
    int32_t mode;
    int32_t expected_mtu;
  } cases[] = {
      {100000, -5, 0x7FFFFFFF, 1500},
      {0, 100, -1, 576},
      {44, 0, 3, 576},
      {1428, 70000, 1, 1428},
  };
  uint16_t port = 5100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mtu);
    const uint32_t client = 0x00000100u + port;
    const net::IPEndPoint from = HandshakeLoopback(port++);
    const int32_t cookie = FirstStep(client, from);
    KcpHandShake hs =
        Request(KcpHandShake::kConnectSecondRequset, client, cookie);
    hs.w4 = c.mode;
    hs.w6 = c.mtu;
    hs.w7 = c.rtt;
    auto sent = Feed(kcp_test::HandShakeDatagram(client, hs), from);
    ASSERT_EQ(1u, sent.size());
    const uint32_t accepted = static_cast<uint32_t>(
        ParseHandShake(kcp_test::ParseWire(sent[0].bytes)->payload).w2);
    aio::KcpSocketManager* manager = united_.manager_for_testing(0);
    ASSERT_TRUE(manager);
    int32_t mtu = 0, chunk = 0, rtt = -1;
    manager->RunAndWaitForTesting(base::BindOnce(
        [](aio::KcpSocketManager* m, uint32_t id, int32_t* mtu, int32_t* chunk,
           int32_t* rtt) {
          aio::KcpConnectedSocket* connection = m->FindForTesting(id);
          if (!connection)
            return;
          *mtu = connection->path_mtu();
          *chunk = connection->send_chunk();
          *rtt = connection->smoothed_rtt();
        },
        manager, accepted, &mtu, &chunk, &rtt));
    EXPECT_EQ(c.expected_mtu, mtu);
    EXPECT_GT(chunk, 0);
    EXPECT_GE(rtt, 0);
    EXPECT_LE(rtt, aio::kKcpMaxRtt);
  }
}

class FullTableTest : public HandShakeTest {
 protected:
  FullTableTest() : HandShakeTest(2) {}
};

TEST_F(FullTableTest, SecondRequestWithoutRoomGetsNoAnswer) {
  const int32_t first = FirstStep(1, HandshakeLoopback(5000));
  EXPECT_EQ(1u,
            Feed(kcp_test::HandShakeDatagram(
                     1, Request(KcpHandShake::kConnectSecondRequset, 1, first)),
                 HandshakeLoopback(5000))
                .size());
  const int32_t second = FirstStep(2, HandshakeLoopback(5001));
  EXPECT_TRUE(
      Feed(kcp_test::HandShakeDatagram(
               2, Request(KcpHandShake::kConnectSecondRequset, 2, second)),
           HandshakeLoopback(5001))
          .empty());
  EXPECT_EQ(1u, united_.connection_count(0));
}

}  // namespace
