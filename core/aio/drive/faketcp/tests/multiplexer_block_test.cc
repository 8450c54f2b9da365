// The blocking multiplexer on its own native socket: binding, buffer sizes,
// the wake-up datagram, queued datagrams, gathered sends and their
// failures, delayed sends.
#include "core/aio/drive/faketcp/multiplexer_block.h"

#include <sys/socket.h>

#include <cstring>
#include <vector>

#include "base/ref_counted.h"
#include "core/aio/drive/faketcp/multiplexer_packet.h"
#include "core/aio/drive/faketcp/tests/support/multiplexer_test_support.h"
#include "core/aio/packet_buffer.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::MakeHeader;
using test::RecordingSink;
using test::UdpPeer;

class NullDelegate : public Multiplexer::Delegate {
 public:
  void OnMultiplexerError(int32_t) override {}
  void OnMultiplexerFactoryError() override {}
};

scoped_refptr<MultiplexerBlock> MakeBlock(Multiplexer::Delegate* delegate,
                                          bool listen,
                                          uint16_t port = 0) {
  return base::MakeRefCounted<MultiplexerBlock>(
      delegate, 1, net::IPEndPoint(net::IPAddress::IPv4AllZeros(), port), 1,
      listen, false);
}

int ReceiveBufferOf(const MultiplexerBlock& multiplexer) {
  int size = 0;
  socklen_t length = sizeof(size);
  getsockopt(multiplexer.native_socket_for_testing(), SOL_SOCKET, SO_RCVBUF,
             &size, &length);
  return size;
}

scoped_refptr<BufferData> Bytes(const char* text) {
  return base::MakeRefCounted<PacketBuffer>(
      text, static_cast<uint32_t>(strlen(text)));
}

std::vector<uint8_t> Tail(const std::vector<uint8_t>& bytes) {
  return std::vector<uint8_t>(bytes.begin() + 16, bytes.end());
}

std::vector<uint8_t> Text(const char* text) {
  return std::vector<uint8_t>(text, text + strlen(text));
}

class MultiplexerBlockTest : public testing::Test {
 protected:
  NullDelegate delegate_;
  RecordingSink sink_;
  UdpPeer peer_;
};

TEST_F(MultiplexerBlockTest, PortZeroReportsTheChosenPort) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  EXPECT_NE(0, m->GetLocalEndPoint().port());
  // The configured endpoint keeps port 0: that is what the factory finds.
  EXPECT_TRUE(
      m->IsLocalEndPoint(net::IPEndPoint(net::IPAddress::IPv4AllZeros(), 0)));
  m->Terminate();
}

TEST_F(MultiplexerBlockTest, ListenerGetsLargerSocketBuffers) {
  scoped_refptr<MultiplexerBlock> listener = MakeBlock(&delegate_, true);
  scoped_refptr<MultiplexerBlock> connector = MakeBlock(&delegate_, false);
  ASSERT_TRUE(listener->Initializ());
  ASSERT_TRUE(connector->Initializ());
  // The kernel doubles the value and caps it at its maximum.
  EXPECT_EQ(2 * Multiplexer::kConnectBufferSize, ReceiveBufferOf(*connector));
  EXPECT_GT(ReceiveBufferOf(*listener), ReceiveBufferOf(*connector));
  listener->Terminate();
  connector->Terminate();
}

TEST_F(MultiplexerBlockTest, BindFailureIsReported) {
  scoped_refptr<MultiplexerBlock> m = base::MakeRefCounted<MultiplexerBlock>(
      &delegate_, 1, net::IPEndPoint(net::IPAddress(192, 0, 2, 1), 4000), 1,
      false, false);
  EXPECT_FALSE(m->Initializ());
  EXPECT_EQ(-1, m->native_socket_for_testing());
}

TEST_F(MultiplexerBlockTest, IdleLinkArrivesWithTheWakeUpAndOneByteIsIgnored) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  ASSERT_TRUE(m->InitKcpUnited(&sink_));
  const net::IPEndPoint target = test::LoopbackOf(*m);
  ASSERT_TRUE(peer_.SendTo(target, {0x80}));
  ASSERT_TRUE(peer_.SendTo(target, MakeHeader(0, 42)));
  ASSERT_TRUE(sink_.WaitForPackets(1));
  ASSERT_EQ(1u, sink_.packets().size());
  EXPECT_EQ(MakeHeader(0, 42), sink_.packets()[0].bytes);
  m->Terminate();
}

// Datagrams that queue up together are taken several to a receive task:
// more than one task's worth, with one-byte wake-ups among them, all arrive
// in order, and the receive goes back to waiting once the queue is empty.
TEST_F(MultiplexerBlockTest, QueuedDatagramsAllArriveInOrder) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  ASSERT_TRUE(m->InitKcpUnited(&sink_));
  const net::IPEndPoint target = test::LoopbackOf(*m);
  ASSERT_TRUE(peer_.SendTo(target, {0x80}));
  ASSERT_TRUE(peer_.SendTo(target, MakeHeader(0, 1)));
  ASSERT_TRUE(sink_.WaitForPackets(1));
  constexpr uint32_t kQueued = 150;
  for (uint32_t i = 2; i <= kQueued; ++i) {
    ASSERT_TRUE(peer_.SendTo(target, MakeHeader(0, i)));
    if (i % 50 == 0) {
      ASSERT_TRUE(peer_.SendTo(target, {0x80}));
    }
  }
  ASSERT_TRUE(sink_.WaitForPackets(kQueued));
  ASSERT_EQ(kQueued, sink_.packets().size());
  for (uint32_t i = 0; i < kQueued; ++i)
    EXPECT_EQ(MakeHeader(0, i + 1), sink_.packets()[i].bytes) << i;
  // Waiting again: a datagram sent once all were taken arrives too.
  ASSERT_TRUE(peer_.SendTo(target, MakeHeader(0, kQueued + 1)));
  ASSERT_TRUE(sink_.WaitForPackets(kQueued + 1));
  EXPECT_EQ(MakeHeader(0, kQueued + 1), sink_.packets().back().bytes);
  m->Terminate();
}

TEST_F(MultiplexerBlockTest, TerminateReturnsWithoutPeerTraffic) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  m->Terminate();
  EXPECT_EQ(-1, m->native_socket_for_testing());
}

TEST_F(MultiplexerBlockTest, SendsGatherHeaderPayloadAndBuffer) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  scoped_refptr<SocketAddressRef> to =
      SocketAddressRef::FromEndPoint(peer_.endpoint());
  ASSERT_TRUE(to);

  MultiplexerPacket packet;
  packet.SetData(0, 0x00012345, Bytes("head"));
  // A packet buffer whose bytes continue in a chunk.
  scoped_refptr<PacketBuffer> buffer =
      base::MakeRefCounted<PacketBuffer>("body", 4u);
  scoped_refptr<PacketBuffer> chunk =
      base::MakeRefCounted<PacketBuffer>("-more", 5u);
  ASSERT_TRUE(
      buffer->AppendChunk(base::MakeRefCounted<PacketBufferMemory>(chunk, 0)));

  struct Send {
    const char* name;
    int (*call)(MultiplexerBlock*,
                scoped_refptr<SocketAddressRef>,
                MultiplexerPacket*,
                scoped_refptr<BufferData>);
    std::vector<uint8_t> tail;
    bool has_header;
  };
  const Send sends[] = {
      {"packet",
       [](MultiplexerBlock* m, scoped_refptr<SocketAddressRef> a,
          MultiplexerPacket* p,
          scoped_refptr<BufferData>) { return m->SendToPacket(a, p); },
       Text("head"), true},
      {"packet and data",
       [](MultiplexerBlock* m, scoped_refptr<SocketAddressRef> a,
          MultiplexerPacket* p, scoped_refptr<BufferData>) {
         const uint8_t data[] = {'x', 'y'};
         return m->SendToPacketAndData(a, p, data, 2);
       },
       Text("headxy"), true},
      {"packet and buffer",
       [](MultiplexerBlock* m, scoped_refptr<SocketAddressRef> a,
          MultiplexerPacket* p, scoped_refptr<BufferData> b) {
         return m->SendToPacketAndBuffer(a, p, b);
       },
       Text("headbody-more"), true},
      {"buffer",
       [](MultiplexerBlock* m, scoped_refptr<SocketAddressRef> a,
          MultiplexerPacket*,
          scoped_refptr<BufferData> b) { return m->SendToBuffer(a, b); },
       Text("body-more"), false},
  };
  for (const Send& send : sends) {
    SCOPED_TRACE(send.name);
    ASSERT_EQ(net::OK, send.call(m.get(), to, &packet, buffer));
    std::vector<uint8_t> got;
    ASSERT_TRUE(peer_.Receive(&got, nullptr));
    if (send.has_header) {
      ASSERT_GE(got.size(), 16u);
      EXPECT_EQ(send.tail, Tail(got));
      // The receiving conversation, big-endian, and a verifying checksum.
      auto context = base::MakeRefCounted<IoEContext>();
      context->buffer = base::MakeRefCounted<PooledBlock>(
          got.data(), static_cast<uint32_t>(got.size()));
      MultiplexerPacket parsed;
      ASSERT_EQ(0, parsed.Parse(context));
      EXPECT_EQ(0x00012345u, parsed.Value());
    } else {
      EXPECT_EQ(send.tail, got);
    }
    // The packet is as it was.
    EXPECT_EQ(0x00012345u, packet.Value());
    EXPECT_FALSE(packet.IsControl());
  }
  m->Terminate();
}

TEST_F(MultiplexerBlockTest, SendsWithoutAPathFail) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  const uint8_t byte = 1;
  // Nothing to send: success, nothing sent.
  EXPECT_EQ(net::OK, m->SendToPacketAndBuffer(
                         SocketAddressRef::FromEndPoint(peer_.endpoint()),
                         nullptr, nullptr));
  std::vector<uint8_t> got;
  EXPECT_FALSE(
      peer_.Receive(&got, nullptr, base::TimeDelta::FromMilliseconds(100)));
  // No address.
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            m->SendTo(scoped_refptr<SocketAddressRef>(), &byte, 1));
  m->Terminate();
  // No socket any more.
  EXPECT_EQ(
      net::ERR_SOCKET_NOT_CONNECTED,
      m->SendTo(SocketAddressRef::FromEndPoint(peer_.endpoint()), &byte, 1));
  MultiplexerPacket packet;
  packet.SetData(0, 1, nullptr);
  EXPECT_EQ(net::ERR_SOCKET_NOT_CONNECTED,
            m->DelaySendToPacketAndBuffer(
                SocketAddressRef::FromEndPoint(peer_.endpoint()),
                std::move(packet), nullptr, base::TimeDelta()));
}

TEST_F(MultiplexerBlockTest, DelayedSendsReturnAtOnceAndArrive) {
  scoped_refptr<MultiplexerBlock> m = MakeBlock(&delegate_, false);
  ASSERT_TRUE(m->Initializ());
  scoped_refptr<SocketAddressRef> to =
      SocketAddressRef::FromEndPoint(peer_.endpoint());
  for (int delay_ms : {0, 5}) {
    SCOPED_TRACE(delay_ms);
    MultiplexerPacket packet;
    packet.SetData(1, static_cast<uint32_t>(100 + delay_ms), nullptr);
    const base::TimeTicks start = base::TimeTicks::Now();
    EXPECT_EQ(0, m->DelaySendToPacketAndBuffer(
                     to, std::move(packet), Bytes("late"),
                     base::TimeDelta::FromMilliseconds(delay_ms)));
    std::vector<uint8_t> got;
    ASSERT_TRUE(peer_.Receive(&got, nullptr));
    EXPECT_GE(base::TimeTicks::Now() - start,
              base::TimeDelta::FromMilliseconds(delay_ms));
    ASSERT_EQ(20u, got.size());
    EXPECT_EQ(Text("late"), Tail(got));
    EXPECT_EQ(100 + delay_ms, got[15]);
  }
  EXPECT_EQ(0, m->DelaySendToBuffer(to, Bytes("plain"), base::TimeDelta()));
  std::vector<uint8_t> got;
  ASSERT_TRUE(peer_.Receive(&got, nullptr));
  EXPECT_EQ(Text("plain"), got);
  m->Terminate();
}

}  // namespace
}  // namespace aio
