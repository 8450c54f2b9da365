#include "core/aio/asyncsocket/async_socket.h"

#include <netinet/in.h>

#include <memory>

#include "core/aio/asyncsocket/tests/support/fake_drive.h"
#include "core/aio/engine_options.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/shared_data.h"
#include "core/aio/traffic_statistics.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace {

constexpr int kSession = 0x123;

class AsyncSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    aio::EngineOptions options = aio::MakeDefaultEngineOptions(false);
    options.network_status = 0;
    ASSERT_TRUE(shared_.Initialize(options));
    drive_ = std::make_unique<FakeDrive>(&shared_);
  }
  void TearDown() override {
    drive_.reset();
    shared_.Uninitialize();
  }

  scoped_refptr<aio::IoEContext> SendContext(uint8_t tag) {
    auto context = base::MakeRefCounted<aio::IoEContext>();
    context->buffer = base::MakeRefCounted<aio::PacketBuffer>(&tag, 1);
    return context;
  }

  IoESharedData shared_;
  std::unique_ptr<FakeDrive> drive_;
};

TEST_F(AsyncSocketTest, StatisticsRegistrationHappensOnce) {
  PlainTcpSocket socket(drive_.get());
  IoETrafficStatistics* statistics = shared_.GetTrafficStatistics();
  ASSERT_TRUE(statistics);
  EXPECT_FALSE(socket.IsStatisticsRegistered());
  EXPECT_TRUE(socket.RegisterStatistics(kSession));
  EXPECT_TRUE(statistics->IsRegistered(kSession));
  // Registering the key again would fail in the statistics; the socket
  // answers true without asking.
  EXPECT_TRUE(socket.RegisterStatistics(kSession));
  EXPECT_TRUE(socket.IsStatisticsRegistered());
  EXPECT_TRUE(socket.UnregisterStatistics(kSession));
  EXPECT_FALSE(statistics->IsRegistered(kSession));
  EXPECT_FALSE(socket.IsStatisticsRegistered());
}

TEST_F(AsyncSocketTest, UnregisterAllClearsEveryRegistration) {
  PlainTcpSocket socket(drive_.get());
  socket.RegisterStatistics(kSession);
  socket.RegisterSendDump(kSession, testing::TempDir() + "send-");
  socket.RegisterRecvDump(kSession, testing::TempDir() + "recv-");
  EXPECT_TRUE(socket.IsStatisticsRegistered());
  EXPECT_TRUE(socket.IsSendDumpRegistered());
  EXPECT_TRUE(socket.IsRecvDumpRegistered());
  socket.UnregisterAll(kSession);
  EXPECT_FALSE(socket.IsStatisticsRegistered());
  EXPECT_FALSE(socket.IsSendDumpRegistered());
  EXPECT_FALSE(socket.IsRecvDumpRegistered());
  EXPECT_FALSE(shared_.GetTrafficStatistics()->IsRegistered(kSession));
}

TEST_F(AsyncSocketTest, DumpSwitchesAreIndependent) {
  PlainTcpSocket socket(drive_.get());
  socket.RegisterRecvDump(kSession, testing::TempDir() + "recv-");
  EXPECT_TRUE(socket.IsRecvDumpRegistered());
  EXPECT_FALSE(socket.IsSendDumpRegistered());
  socket.UnregisterSendDump(kSession);
  EXPECT_TRUE(socket.IsRecvDumpRegistered());
  socket.UnregisterRecvDump(kSession);
  EXPECT_FALSE(socket.IsRecvDumpRegistered());
}

TEST_F(AsyncSocketTest, PendingSendCountWithoutQueueIsZero) {
  PlainTcpSocket tcp(drive_.get());
  PlainUdpSocket udp(drive_.get());
  EXPECT_EQ(0, tcp.GetPendingSendCount(kStreamChannel));
  EXPECT_EQ(0, udp.GetPendingSendCount(kDatagramChannel));
}

TEST_F(AsyncSocketTest, SendsAndReceivesAreCounted) {
  PlainTcpSocket socket(drive_.get());
  socket.RegisterStatistics(kSession);
  drive_->results[aio::kOperSend] = net::OK;
  auto send = SendContext(1);
  EXPECT_EQ(net::OK, socket.Send(kSession, send));
  auto receive = base::MakeRefCounted<aio::IoEContext>();
  receive->buffer = base::MakeRefCounted<aio::PooledBlock>(64);
  receive->buffer->SetLength(40);
  EXPECT_EQ(0, socket.AccountStreamReceive(kSession, receive));
  const aio::TrafficRates rates =
      shared_.GetTrafficStatistics()->GetTotalRates();
  EXPECT_EQ(1, rates.total_bytes_sent);
  EXPECT_EQ(40, rates.total_bytes_received);
}

// A completed send that was not pending leaves the queue alone; the pending
// one's completion sends the next, which goes pending again.
TEST_F(AsyncSocketTest, StreamDrainFollowsThePendingSend) {
  PlainTcpSocket socket(drive_.get());
  drive_->results[aio::kOperSend] = net::ERR_IO_PENDING;
  auto a = SendContext(1), b = SendContext(2), c = SendContext(3);
  EXPECT_EQ(net::ERR_IO_PENDING, socket.Send(kSession, a));
  EXPECT_EQ(net::ERR_IO_PENDING, socket.Send(kSession, b));
  EXPECT_EQ(net::ERR_IO_PENDING, socket.Send(kSession, c));
  EXPECT_EQ(1u, drive_->CountOf(aio::kOperSend));
  EXPECT_EQ(2, socket.GetPendingSendCount(kStreamChannel));

  auto not_pending = SendContext(9);
  EXPECT_EQ(0, socket.DrainStreamSendQueue(kSession, not_pending));
  EXPECT_TRUE(socket.busy());
  EXPECT_EQ(1u, drive_->CountOf(aio::kOperSend));

  EXPECT_EQ(net::ERR_IO_PENDING, socket.DrainStreamSendQueue(kSession, a));
  auto sends = drive_->Events(aio::kOperSend);
  ASSERT_EQ(2u, sends.size());
  EXPECT_EQ(b, sends[1]);
  EXPECT_EQ(1, socket.GetPendingSendCount(kStreamChannel));

  // The next one completes at once: the drain goes on to the end.
  drive_->results[aio::kOperSend] = net::OK;
  EXPECT_EQ(net::OK, socket.DrainStreamSendQueue(kSession, b));
  sends = drive_->Events(aio::kOperSend);
  ASSERT_EQ(3u, sends.size());
  EXPECT_EQ(c, sends[2]);
  EXPECT_FALSE(socket.busy());
  EXPECT_EQ(0, socket.GetPendingSendCount(kStreamChannel));
}

TEST_F(AsyncSocketTest, StreamDrainStopsAtFailure) {
  PlainTcpSocket socket(drive_.get());
  drive_->results[aio::kOperSend] = net::ERR_IO_PENDING;
  auto a = SendContext(1), b = SendContext(2), c = SendContext(3);
  socket.Send(kSession, a);
  socket.Send(kSession, b);
  socket.Send(kSession, c);
  drive_->results[aio::kOperSend] = net::ERR_CONNECTION_RESET;
  EXPECT_EQ(net::ERR_CONNECTION_RESET,
            socket.DrainStreamSendQueue(kSession, a));
  EXPECT_EQ(1, socket.GetPendingSendCount(kStreamChannel));
}

TEST_F(AsyncSocketTest, DatagramDrainSendsToTheStoredDestination) {
  PlainUdpSocket socket(drive_.get());
  ASSERT_EQ(
      net::OK,
      socket.Listen(1, kSession, 1,
                    net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  drive_->results[aio::kOperSendTo] = net::ERR_IO_PENDING;
  const net::IPEndPoint first(net::IPAddress(10, 0, 0, 1), 5000);
  const net::IPEndPoint second(net::IPAddress(10, 0, 0, 2), 6000);
  auto a = SendContext(1), b = SendContext(2);
  EXPECT_EQ(net::ERR_IO_PENDING, socket.SendTo(kSession, a, &first, 0));
  EXPECT_EQ(net::ERR_IO_PENDING, socket.SendTo(kSession, b, &second, 0));
  EXPECT_EQ(1u, drive_->CountOf(aio::kOperSendTo));
  EXPECT_EQ(1, socket.GetPendingSendCount(kDatagramChannel));
  EXPECT_EQ(net::ERR_IO_PENDING, socket.DrainDatagramSendQueue(kSession, a));
  auto sends = drive_->Events(aio::kOperSendTo);
  ASSERT_EQ(2u, sends.size());
  net::IPEndPoint sent_to;
  ASSERT_TRUE(
      sent_to.FromSockAddr(sends[1]->address.addr, sends[1]->address.addr_len));
  EXPECT_EQ(second, sent_to);
}

TEST_F(AsyncSocketTest, StoredEndpointsAreCopies) {
  PlainTcpSocket socket(drive_.get());
  EXPECT_FALSE(socket.GetRemoteAddress());
  const net::IPEndPoint peer(net::IPAddress(192, 168, 1, 9), 443);
  socket.SetRemoteAddress(peer);
  socket.SetLocalAddress(net::IPEndPoint(net::IPAddress(10, 1, 1, 1), 80));
  std::unique_ptr<net::IPEndPoint> remote = socket.GetRemoteAddress();
  ASSERT_TRUE(remote);
  EXPECT_EQ(peer, *remote);
  EXPECT_EQ(80, socket.GetLocalAddress()->port());
  EXPECT_EQ(-1, socket.GetUserPort());
}

TEST_F(AsyncSocketTest, CloseAcceptedPostsACloseRequest) {
  PlainTcpSocket socket(drive_.get());
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  socket.CloseAccepted(pair[0], true);
  socket.CloseAccepted(pair[1], false);
  auto closes = drive_->Events(aio::kOperClose);
  ASSERT_EQ(2u, closes.size());
  EXPECT_EQ(pair[0], closes[0]->socket);
  EXPECT_EQ(net::ERR_ABORTED, closes[0]->result);
  EXPECT_EQ(0, closes[1]->result);
}

TEST_F(AsyncSocketTest, CreateAioSocketWithoutIpcDriveMakesNothing) {
  EXPECT_EQ(nullptr,
            CreateAioSocket(&shared_, aio::kSocketTcp, kSocketOnIpcDrive));
  EXPECT_EQ(nullptr, CreateAioSocket(nullptr, aio::kSocketTcp, 0));
}

}  // namespace
