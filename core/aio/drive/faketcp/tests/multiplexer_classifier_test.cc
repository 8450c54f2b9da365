// The classifier of a multiplexer over a real UDP socket on loopback: each
// datagram from a peer is answered, handed to a receiver or dropped.
#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "core/aio/drive/faketcp/multiplexer_block.h"
#include "core/aio/drive/faketcp/tests/support/multiplexer_test_support.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

using test::MakeHeader;
using test::RecordingSink;
using test::UdpPeer;

class ClassifierNullDelegate : public Multiplexer::Delegate {
 public:
  void OnMultiplexerError(int32_t) override {}
  void OnMultiplexerFactoryError() override {}
};

enum class Outcome { kToKcp, kToEcho, kReply, kDrop };

struct Case {
  const char* name;
  std::vector<uint8_t> datagram;
  Outcome outcome;
  // For kReply: the answer expected back at the sender.
  std::vector<uint8_t> reply = {};
};

std::vector<uint8_t> EchoRequest(size_t n) {
  std::vector<uint8_t> bytes(n);
  const uint8_t marker[8] = {0xA0, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD};
  for (size_t i = 0; i < n; ++i)
    bytes[i] = i < 8 ? marker[i] : static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

std::vector<uint8_t> Control(uint32_t type, uint32_t word3, size_t extra) {
  return MakeHeader(0x80000000u | (type << 16), word3, extra);
}

std::vector<uint8_t> EchoProbe(uint32_t kind, size_t total) {
  std::vector<uint8_t> bytes = Control(13, 0x1234, total - 16);
  bytes[19] = static_cast<uint8_t>(kind);
  return bytes;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"15 bytes", std::vector<uint8_t>(15, 0), Outcome::kDrop});
  cases.push_back(
      {"data, highest id", MakeHeader(0, 0x3FFFFFFF), Outcome::kToKcp});
  cases.push_back(
      {"data, id too large", MakeHeader(0, 0x40000000), Outcome::kDrop});
  {
    std::vector<uint8_t> request = EchoRequest(40);
    std::vector<uint8_t> reply = request;
    reply[0] = 0xA1;
    reply[28] = 0x00;
    reply[29] = 0x03;
    reply[30] = 0x13;
    reply[31] = 0xEC;
    cases.push_back({"echo request 40", request, Outcome::kReply, reply});
  }
  {
    std::vector<uint8_t> request = EchoRequest(31);
    std::vector<uint8_t> reply = request;
    reply[0] = 0xA1;
    cases.push_back({"echo request 31", request, Outcome::kReply, reply});
  }
  {
    std::vector<uint8_t> reply = EchoRequest(32);
    reply[0] = 0xA1;
    cases.push_back({"echo reply", reply, Outcome::kToEcho});
  }
  cases.push_back({"echo probe 23", EchoProbe(1, 23), Outcome::kDrop});
  {
    std::vector<uint8_t> reflected = EchoProbe(0, 24);
    cases.push_back(
        {"echo probe request", EchoProbe(1, 24), Outcome::kReply, reflected});
  }
  cases.push_back({"echo probe home", EchoProbe(0, 24), Outcome::kToKcp});
  cases.push_back({"echo probe bad kind", EchoProbe(2, 24), Outcome::kDrop});
  cases.push_back(
      {"handshake, word 3 high", Control(11, 0x80000001, 40), Outcome::kToKcp});
  cases.push_back(
      {"probe, word 3 high", Control(10, 0xFFFFFFFF, 16), Outcome::kToKcp});
  cases.push_back(
      {"close, word 3 high", Control(16, 0xC0000000, 12), Outcome::kToKcp});
  cases.push_back(
      {"type 12, word 3 high", Control(12, 0x40000000, 0), Outcome::kDrop});
  cases.push_back({"type 12, in range", Control(12, 5, 0), Outcome::kToKcp});
  return cases;
}

class MultiplexerClassifierTest : public testing::Test {
 protected:
  void SetUp() override {
    multiplexer_ = base::MakeRefCounted<MultiplexerBlock>(
        &delegate_, 7, net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 1,
        false, false);
    ASSERT_TRUE(multiplexer_->Initializ());
    ASSERT_TRUE(peer_.ok());
    target_ = test::LoopbackOf(*multiplexer_);
  }
  void TearDown() override {
    if (multiplexer_)
      multiplexer_->Terminate();
  }

  // A data packet that marks the end of a step: once it has reached the
  // sink, everything sent before it has been classified.
  void SendSentinelAndWait(uint32_t serial) {
    const std::vector<uint8_t> sentinel = MakeHeader(0, 0x100000 + serial);
    ASSERT_TRUE(peer_.SendTo(target_, sentinel));
    for (size_t seen = 1;; ++seen) {
      ASSERT_TRUE(sink_.WaitForPackets(seen));
      if (sink_.packets()[seen - 1].bytes == sentinel)
        return;
    }
  }

  ClassifierNullDelegate delegate_;
  RecordingSink sink_;
  UdpPeer peer_;
  net::IPEndPoint target_;
  scoped_refptr<MultiplexerBlock> multiplexer_;
};

TEST_F(MultiplexerClassifierTest, SortsEveryKindOfDatagram) {
  ASSERT_TRUE(multiplexer_->InitKcpUnited(&sink_));
  ASSERT_TRUE(multiplexer_->InitSharedUdpUnited(&sink_));
  uint32_t serial = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const size_t packets_before = sink_.packets().size();
    const size_t echoes_before = sink_.echo_replies().size();
    ASSERT_TRUE(peer_.SendTo(target_, c.datagram));
    SendSentinelAndWait(++serial);
    std::vector<test::ReceivedDatagram> packets = sink_.packets();
    const size_t new_packets = packets.size() - packets_before;
    const size_t new_echoes = sink_.echo_replies().size() - echoes_before;
    std::vector<uint8_t> answer;
    net::IPEndPoint from;
    const bool answered =
        peer_.Receive(&answer, &from, base::TimeDelta::FromMilliseconds(200));
    switch (c.outcome) {
      case Outcome::kToKcp:
        ASSERT_EQ(2u, new_packets);
        EXPECT_EQ(c.datagram, packets[packets_before].bytes);
        EXPECT_EQ(peer_.endpoint(), packets[packets_before].from);
        EXPECT_EQ(7, packets[packets_before].multiplexer_id);
        EXPECT_EQ(0u, new_echoes);
        EXPECT_FALSE(answered);
        break;
      case Outcome::kToEcho:
        EXPECT_EQ(1u, new_packets);
        ASSERT_EQ(1u, new_echoes);
        EXPECT_EQ(c.datagram, sink_.echo_replies().back().bytes);
        EXPECT_FALSE(answered);
        break;
      case Outcome::kReply:
        EXPECT_EQ(1u, new_packets);
        EXPECT_EQ(0u, new_echoes);
        ASSERT_TRUE(answered);
        EXPECT_EQ(c.reply, answer);
        EXPECT_EQ(target_.port(), from.port());
        break;
      case Outcome::kDrop:
        EXPECT_EQ(1u, new_packets);
        EXPECT_EQ(0u, new_echoes);
        EXPECT_FALSE(answered);
        break;
    }
  }
}

TEST_F(MultiplexerClassifierTest, PassesTheListenerConversationId) {
  ASSERT_TRUE(multiplexer_->InitKcpUnited(&sink_));
  SendSentinelAndWait(1);
  EXPECT_EQ(-1, sink_.packets().back().listener_id);
  multiplexer_->GetKcpUnitedLink()->set_listener_id(0x00012345);
  SendSentinelAndWait(2);
  EXPECT_EQ(0x00012345, sink_.packets().back().listener_id);
}

TEST_F(MultiplexerClassifierTest, EchoReplyWithoutEchoSocketsIsDropped) {
  ASSERT_TRUE(multiplexer_->InitKcpUnited(&sink_));
  std::vector<uint8_t> reply = EchoRequest(32);
  reply[0] = 0xA1;
  ASSERT_TRUE(peer_.SendTo(target_, reply));
  SendSentinelAndWait(1);
  // Only the sentinel: the reply went neither to the table nor anywhere.
  EXPECT_EQ(1u, sink_.packets().size());
  EXPECT_TRUE(sink_.echo_replies().empty());
}

TEST_F(MultiplexerClassifierTest, SecondLinkChangesNothing) {
  RecordingSink other;
  ASSERT_TRUE(multiplexer_->InitKcpUnited(&sink_));
  scoped_refptr<KcpUnitedLink> link = multiplexer_->GetKcpUnitedLink();
  EXPECT_TRUE(multiplexer_->InitKcpUnited(&other));
  EXPECT_EQ(link, multiplexer_->GetKcpUnitedLink());
  SendSentinelAndWait(1);
  EXPECT_TRUE(other.packets().empty());
}

TEST_F(MultiplexerClassifierTest, NothingArrivesAfterTerminate) {
  ASSERT_TRUE(multiplexer_->InitKcpUnited(&sink_));
  ASSERT_TRUE(multiplexer_->InitSharedUdpUnited(&sink_));
  SendSentinelAndWait(1);
  multiplexer_->Terminate();
  EXPECT_FALSE(multiplexer_->GetKcpUnitedLink());
  ASSERT_TRUE(peer_.SendTo(target_, MakeHeader(0, 9)));
  std::vector<uint8_t> reply = EchoRequest(32);
  reply[0] = 0xA1;
  ASSERT_TRUE(peer_.SendTo(target_, reply));
  EXPECT_FALSE(sink_.WaitForPackets(2, base::TimeDelta::FromMilliseconds(300)));
  EXPECT_TRUE(sink_.echo_replies().empty());
  multiplexer_ = nullptr;
}

}  // namespace
}  // namespace aio
