// When a connection's sends and acknowledgements leave: an accepted
// connection driven by hand, with a host whose timer never fires unless the
// test fires it, so what leaves before the update step is what the options
// send at once.
#include <memory>
#include <string>
#include <vector>

#include "core/aio/drive/faketcp/kcp/ikcp.h"
#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/kcp/tests/support/kcp_link.h"
#include "core/aio/drive/faketcp/kcp/tests/support/rudp_harness.h"
#include "core/aio/drive/faketcp/multiplexer_packet.h"
#include "core/aio/drive/faketcp/socket_address_ref.h"
#include "gtest/gtest.h"

namespace {

using aio::KcpConnectedSocket;
using aio::KcpSocketOptions;
using kcp_test::RecordingMultiplexer;

constexpr uint32_t kServerId = 0x00100002;
constexpr uint32_t kClientId = 0x00100001;
constexpr uint32_t kCookie = 0x1234;

// The manager as the connection sees it: arming only records, and posted
// acknowledgement flushes wait until the test runs them.
class ManualHost : public aio::KcpConnectionHost {
 public:
  void ArmTimer(KcpConnectedSocket* connection) override {
    armed_ = connection;
  }
  void UnlinkTimer(KcpConnectedSocket* connection) override {
    if (armed_ == connection)
      armed_ = nullptr;
  }
  bool IsArmed(const KcpConnectedSocket* connection) const override {
    return armed_ == connection;
  }
  void PostAckFlush(KcpConnectedSocket* connection) override {
    posted_.push_back(connection);
  }
  aio::KcpPeerRegistry* registry() const override { return nullptr; }

  // Runs the posted flushes, as the manager's queue reaches them.
  void RunPosted() {
    std::vector<KcpConnectedSocket*> posted;
    posted.swap(posted_);
    for (KcpConnectedSocket* connection : posted)
      connection->FlushPendingAcks();
  }
  size_t posted_count() const { return posted_.size(); }

 private:
  KcpConnectedSocket* armed_ = nullptr;
  std::vector<KcpConnectedSocket*> posted_;
};

// The client's KCP, producing the segment datagrams a peer would send.
class Peer {
 public:
  Peer() : kcp_(ikcp_create(kCookie, this)) {
    ikcp_setoutput(kcp_, &Peer::Output);
    ikcp_nodelay(kcp_, 1, 10, 2, 1);
    kcp_->stream = 1;
  }
  ~Peer() { ikcp_release(kcp_); }

  // The datagrams that carry `bytes`, as received packets.
  std::vector<std::unique_ptr<aio::MultiplexerPacket>> Send(
      const std::string& bytes) {
    ikcp_send(kcp_, bytes.data(), static_cast<int>(bytes.size()));
    return Flush();
  }

  // Takes what the connection sent; the acknowledgements it answers with.
  std::vector<std::unique_ptr<aio::MultiplexerPacket>> Receive(
      const std::vector<RecordingMultiplexer::Sent>& sent) {
    for (const auto& datagram : sent) {
      auto parsed = kcp_test::ParseWire(datagram.bytes);
      if (parsed && !parsed->control)
        ikcp_input(kcp_, parsed->payload.data(),
                   static_cast<long>(parsed->payload.size()));
    }
    return Flush();
  }

  std::vector<std::unique_ptr<aio::MultiplexerPacket>> Flush() {
    ikcp_flush(kcp_);
    std::vector<std::unique_ptr<aio::MultiplexerPacket>> packets;
    for (const std::string& segment : out_) {
      aio::MultiplexerPacket wrap;
      wrap.SetSourceConversation(kClientId);
      wrap.SetData(aio::kKcpSegment, kServerId,
                   base::MakeRefCounted<aio::PacketBuffer>(
                       segment.data(), static_cast<uint32_t>(segment.size())));
      auto packet = std::make_unique<aio::MultiplexerPacket>();
      EXPECT_EQ(0, packet->Parse(kcp_test::DatagramFrom(
                       kcp_test::WireBytes(&wrap), Address())));
      packets.push_back(std::move(packet));
    }
    out_.clear();
    return packets;
  }

  static net::IPEndPoint Address() {
    return net::IPEndPoint(net::IPAddress::IPv4Localhost(), 5000);
  }

 private:
  static int Output(const char* buf, int len, ikcpcb*, void* user) {
    static_cast<Peer*>(user)->out_.emplace_back(buf, len);
    return 0;
  }

  ikcpcb* kcp_;
  std::vector<std::string> out_;
};

// Segments of KCP command `cmd` in what the connection sent.
size_t Segments(const std::vector<RecordingMultiplexer::Sent>& sent,
                uint32_t cmd) {
  std::vector<std::string> payloads;
  for (const auto& datagram : sent) {
    auto parsed = kcp_test::ParseWire(datagram.bytes);
    if (parsed)
      payloads.push_back(parsed->payload);
  }
  return kcp_test::CountSegments(payloads, cmd);
}

struct Case {
  const char* name;
  uint32_t flags;
  // What leaves before the update step.
  bool reply_at_once;
  bool ack_before_timer;
};

class FlushTest : public ::testing::TestWithParam<Case> {
 protected:
  FlushTest()
      : multiplexer_(base::MakeRefCounted<RecordingMultiplexer>(
            net::IPEndPoint(net::IPAddress::IPv4Localhost(), 7000),
            true)),
        connection_(kServerId, &host_) {}

  // `rtt` above 5 ms keeps the windows at the buffer sizes.
  void Accept(uint32_t flags, int32_t send_buffer = 32768, int32_t rtt = 1) {
    KcpSocketOptions options;
    options.mode = 3;
    options.flags = flags;
    options.send_buffer_size = send_buffer;
    aio::KcpHandShake hs;
    hs.w1 = aio::KcpHandShake::kConnectSecondRequset;
    hs.w2 = static_cast<int32_t>(kClientId);
    hs.w3 = static_cast<int32_t>(kCookie);
    hs.w6 = 1428;
    hs.w7 = rtt;
    auto context = base::MakeRefCounted<aio::IoEContext>();
    connection_.AcceptEx(
        0x00100000, waiter_.centre(), context, multiplexer_, hs,
        aio::SocketAddressRef::FromEndPoint(Peer::Address()), options);
    ASSERT_EQ(KcpConnectedSocket::kConnected, connection_.state());
    connection_.SetMessageCenter(waiter_.centre());
    multiplexer_->TakeSent();
  }

  ManualHost host_;
  kcp_test::CompletionWaiter waiter_;
  scoped_refptr<RecordingMultiplexer> multiplexer_;
  KcpConnectedSocket connection_;
};

// A request arrives (which arms the update timer) and is answered at once:
// without the flush-on-timer flag the answer leaves with the send, with it
// the answer waits for the update step; acknowledging at once sends the
// acknowledgement once the queued input has run, else the update step does.
TEST_P(FlushTest, ReplyAndAcknowledgementLeaveAsTheOptionsSay) {
  const Case& c = GetParam();
  Accept(c.flags);
  Peer peer;
  // Three datagrams of one burst: one acknowledgement datagram for all.
  auto packets = peer.Send(std::string(3 * 1300, 'q'));
  ASSERT_EQ(3u, packets.size());
  for (const auto& packet : packets)
    connection_.Input(*packet);
  EXPECT_TRUE(host_.IsArmed(&connection_));
  EXPECT_EQ(0u, multiplexer_->TakeSent().size())
      << "nothing leaves while the input is being taken";

  host_.RunPosted();
  auto acked = multiplexer_->TakeSent();
  EXPECT_EQ(c.ack_before_timer ? 1u : 0u, acked.size());
  EXPECT_EQ(c.ack_before_timer ? 3u : 0u, Segments(acked, IKCP_CMD_ACK));

  auto reply = base::MakeRefCounted<aio::IoEContext>();
  reply->buffer = base::MakeRefCounted<aio::PacketBuffer>("answer", 6);
  connection_.SendEx(reply);
  auto sent = multiplexer_->TakeSent();
  EXPECT_EQ(c.reply_at_once ? 1u : 0u, Segments(sent, IKCP_CMD_PUSH));
  // A flush takes the acknowledgements still pending along.
  const bool acks_with_reply = c.reply_at_once && !c.ack_before_timer;
  EXPECT_EQ(acks_with_reply ? 3u : 0u, Segments(sent, IKCP_CMD_ACK));

  // The update step sends whatever was held back.
  connection_.OnTimer();
  sent = multiplexer_->TakeSent();
  EXPECT_EQ(c.reply_at_once ? 0u : 1u, Segments(sent, IKCP_CMD_PUSH));
  EXPECT_EQ(c.ack_before_timer || acks_with_reply ? 0u : 3u,
            Segments(sent, IKCP_CMD_ACK));
}

INSTANTIATE_TEST_SUITE_P(
    Options,
    FlushTest,
    ::testing::Values(
        Case{"ChannelDefaults",
             KcpSocketOptions::kFlushOnTimer | KcpSocketOptions::kStreamMode,
             false, false},
        Case{"Fast",
             KcpSocketOptions::kAckNoDelay | KcpSocketOptions::kStreamMode,
             true, true},
        Case{"FlushOnSendOnly", KcpSocketOptions::kStreamMode, true, false},
        Case{"AcksAtOnceOnly",
             KcpSocketOptions::kFlushOnTimer | KcpSocketOptions::kAckNoDelay |
                 KcpSocketOptions::kStreamMode,
             false, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A send that found the send window full waits in the queue. When sends
// flush at once, the acknowledgement that opens room sends it there and
// then; with flush-on-timer it waits for the update step.
TEST_P(FlushTest, AcknowledgedRoomTakesAWaitingSendAsTheOptionsSay) {
  const Case& c = GetParam();
  Accept(c.flags, /*send_buffer=*/2048, /*rtt=*/20);
  ASSERT_EQ(2u, connection_.kcp()->snd_wnd);
  for (int i = 0; i < 3; ++i) {
    auto send = base::MakeRefCounted<aio::IoEContext>();
    send->buffer = base::MakeRefCounted<aio::PacketBuffer>(
        std::string(1000, static_cast<char>('a' + i)).data(), 1000u);
    connection_.SendEx(send);
  }
  EXPECT_EQ(1u, connection_.send_queue_size());
  if (!c.reply_at_once)
    connection_.OnTimer();  // the two fed sends leave with the step
  Peer peer;
  auto acks = peer.Receive(multiplexer_->TakeSent());
  ASSERT_FALSE(acks.empty());
  for (const auto& packet : acks)
    connection_.Input(*packet);
  auto sent = multiplexer_->TakeSent();
  EXPECT_EQ(c.reply_at_once ? 0u : 1u, connection_.send_queue_size());
  EXPECT_EQ(c.reply_at_once ? 1u : 0u, Segments(sent, IKCP_CMD_PUSH));

  // The update step feeds it after its flush, so with flush-on-timer it
  // leaves with the step after.
  connection_.OnTimer();
  EXPECT_EQ(0u, connection_.send_queue_size());
  EXPECT_EQ(0u, Segments(multiplexer_->TakeSent(), IKCP_CMD_PUSH));
  if (!c.reply_at_once) {
    connection_.OnTimer();
    EXPECT_EQ(1u, Segments(multiplexer_->TakeSent(), IKCP_CMD_PUSH));
  }
}

// A send is taken whole while the send window has room, so KCP queues the
// segments beyond the window and no request waits. When sends flush at
// once, the acknowledgement that opens the window sends them there and
// then; with flush-on-timer they wait for the update step.
TEST_P(FlushTest, AcknowledgedRoomTakesQueuedSegmentsAsTheOptionsSay) {
  const Case& c = GetParam();
  Accept(c.flags, /*send_buffer=*/2048, /*rtt=*/20);
  ASSERT_EQ(2u, connection_.kcp()->snd_wnd);
  auto send = base::MakeRefCounted<aio::IoEContext>();
  const std::string bytes(4 * 1300, 's');
  send->buffer = base::MakeRefCounted<aio::PacketBuffer>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  connection_.SendEx(send);
  EXPECT_EQ(0u, connection_.send_queue_size());
  if (!c.reply_at_once)
    connection_.OnTimer();  // the window's two leave with the step
  auto first = multiplexer_->TakeSent();
  EXPECT_EQ(2u, Segments(first, IKCP_CMD_PUSH));
  ASSERT_EQ(2u, connection_.kcp()->nsnd_que);

  Peer peer;
  auto acks = peer.Receive(first);
  ASSERT_FALSE(acks.empty());
  for (const auto& packet : acks)
    connection_.Input(*packet);
  EXPECT_EQ(c.reply_at_once ? 2u : 0u,
            Segments(multiplexer_->TakeSent(), IKCP_CMD_PUSH));

  connection_.OnTimer();
  EXPECT_EQ(c.reply_at_once ? 0u : 2u,
            Segments(multiplexer_->TakeSent(), IKCP_CMD_PUSH));
  EXPECT_EQ(0u, connection_.kcp()->nsnd_que);
}

// A posted acknowledgement flush that finds the connection closed sends
// nothing.
TEST_F(FlushTest, PostedFlushAfterCloseSendsNothing) {
  Accept(KcpSocketOptions::kAckNoDelay | KcpSocketOptions::kStreamMode);
  Peer peer;
  for (const auto& packet : peer.Send("ping"))
    connection_.Input(*packet);
  EXPECT_EQ(1u, host_.posted_count());
  connection_.Close(true);
  multiplexer_->TakeSent();
  host_.RunPosted();
  EXPECT_TRUE(multiplexer_->TakeSent().empty());
}

}  // namespace
