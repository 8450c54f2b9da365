// The factory: ids, finding and creating by endpoint and flags, the variant
// choice, failed creations and the removal of broken multiplexers.
#include "core/aio/drive/faketcp/multiplexer_factory.h"

#include <sys/socket.h>

#include <vector>

#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/faketcp/multiplexer_async.h"
#include "core/aio/drive/faketcp/multiplexer_block.h"
#include "core/aio/drive/faketcp/tests/support/multiplexer_test_support.h"
#include "core/aio/engine_options.h"
#include "core/aio/shared_data.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

using test::MakeHeader;
using test::RecordingSink;
using test::UdpPeer;

net::IPEndPoint AnyPort(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4AllZeros(), port);
}

class MultiplexerFactoryTest : public testing::Test {
 protected:
  void SetUp() override { factory_.Start(); }
  void TearDown() override { factory_.TerminateAll(); }

  RecordingSink kcp_;
  RecordingSink shared_;
  MultiplexerFactory factory_{&kcp_, &shared_, nullptr};
};

TEST_F(MultiplexerFactoryTest, IsTheProcessWideInstance) {
  EXPECT_EQ(&factory_, MultiplexerFactory::GetInstance());
  {
    MultiplexerFactory later(&kcp_, nullptr, nullptr);
    EXPECT_EQ(&later, MultiplexerFactory::GetInstance());
  }
  EXPECT_EQ(nullptr, MultiplexerFactory::GetInstance());
}

TEST_F(MultiplexerFactoryTest, FailedCreationUsesUpItsId) {
  EXPECT_FALSE(factory_.GetListenMultiplexer(
      net::IPEndPoint(net::IPAddress(192, 0, 2, 1), 4000), kMultiplexerDirect));
  EXPECT_EQ(0u, factory_.GetMultiplexerCount());
  scoped_refptr<Multiplexer> m =
      factory_.GetKcpMultiplexer(AF_INET, kMultiplexerDirect);
  ASSERT_TRUE(m);
  EXPECT_EQ(1, m->GetId());
  EXPECT_EQ(1u, factory_.GetMultiplexerCount());
}

TEST_F(MultiplexerFactoryTest, SharesByEndpointAndFlags) {
  scoped_refptr<Multiplexer> a = factory_.GetKcpMultiplexer(AF_INET, 1);
  scoped_refptr<Multiplexer> b = factory_.GetKcpMultiplexer(AF_INET, 1);
  scoped_refptr<Multiplexer> c = factory_.GetKcpMultiplexer(AF_INET, 0);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(0, a->GetId());
  EXPECT_FALSE(a->IsListen());
  // The echo sockets share the connecting sockets' multiplexer.
  scoped_refptr<Multiplexer> echo =
      factory_.GetSharedUdpMultiplexer(AF_INET, 1);
  EXPECT_EQ(a, echo);

  UdpPeer peer;
  const net::IPEndPoint target = test::LoopbackOf(*a);
  ASSERT_TRUE(peer.SendTo(target, MakeHeader(0, 5)));
  std::vector<uint8_t> reply(32, 0);
  const uint8_t marker[8] = {0xA1, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD};
  std::copy(marker, marker + 8, reply.begin());
  ASSERT_TRUE(peer.SendTo(target, reply));
  ASSERT_TRUE(kcp_.WaitForPackets(1));
  ASSERT_TRUE(shared_.WaitForEchoReplies(1));
  EXPECT_TRUE(shared_.packets().empty());
  EXPECT_TRUE(kcp_.echo_replies().empty());
}

TEST_F(MultiplexerFactoryTest, EchoSocketsFirstThenConnectingSocket) {
  scoped_refptr<Multiplexer> echo =
      factory_.GetSharedUdpMultiplexer(AF_INET, 1);
  scoped_refptr<Multiplexer> kcp = factory_.GetKcpMultiplexer(AF_INET, 1);
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo, kcp);
  EXPECT_TRUE(kcp->GetKcpUnitedLink());
}

TEST_F(MultiplexerFactoryTest, ListenersShareOnlyTheirOwnEndpoint) {
  uint16_t port = 0;
  {
    UdpPeer probe;  // a free port: bind, note it, let it go
    port = probe.endpoint().port();
  }
  scoped_refptr<Multiplexer> connecting =
      factory_.GetKcpMultiplexer(AF_INET, 1);
  scoped_refptr<Multiplexer> l1 =
      factory_.GetListenMultiplexer(AnyPort(port), 1);
  scoped_refptr<Multiplexer> l2 =
      factory_.GetListenMultiplexer(AnyPort(port), 1);
  ASSERT_TRUE(connecting && l1);
  EXPECT_EQ(l1, l2);
  EXPECT_TRUE(l1->IsListen());
  EXPECT_EQ(port, l1->GetLocalEndPoint().port());
  EXPECT_NE(connecting, l1);
  scoped_refptr<Multiplexer> other =
      factory_.GetListenMultiplexer(AnyPort(port + 1), 1);
  if (other) {
    EXPECT_NE(l1, other);
  }
}

TEST_F(MultiplexerFactoryTest, NoConversationTableGivesNothing) {
  MultiplexerFactory bare(nullptr, &shared_, nullptr);
  EXPECT_FALSE(bare.GetKcpMultiplexer(AF_INET, 1));
  EXPECT_FALSE(bare.GetListenMultiplexer(AnyPort(0), 1));
  EXPECT_TRUE(bare.GetSharedUdpMultiplexer(AF_INET, 1));
  bare.TerminateAll();
}

TEST_F(MultiplexerFactoryTest, ErrorRemovesTellsAndTerminatesOnce) {
  scoped_refptr<Multiplexer> m = factory_.GetKcpMultiplexer(AF_INET, 1);
  ASSERT_TRUE(m);
  ASSERT_TRUE(factory_.GetSharedUdpMultiplexer(AF_INET, 1));
  factory_.OnMultiplexerError(m->GetId());
  ASSERT_TRUE(kcp_.WaitForErrors(1));
  ASSERT_TRUE(shared_.WaitForErrors(1));
  // The removal has run to its end once the factory's thread is idle.
  base::WaitableTaskRunnerEvent(factory_.task_runner().get()).Wait();
  EXPECT_EQ(0u, factory_.GetMultiplexerCount());
  EXPECT_FALSE(m->GetKcpUnitedLink());
  factory_.OnMultiplexerError(m->GetId());
  EXPECT_FALSE(kcp_.WaitForErrors(2, base::TimeDelta::FromMilliseconds(200)));
  // A new request opens a new multiplexer with a new id.
  scoped_refptr<Multiplexer> again = factory_.GetKcpMultiplexer(AF_INET, 1);
  ASSERT_TRUE(again);
  EXPECT_NE(m->GetId(), again->GetId());
}

TEST_F(MultiplexerFactoryTest, FactoryErrorDropsAll) {
  ASSERT_TRUE(factory_.GetKcpMultiplexer(AF_INET, 1));
  ASSERT_TRUE(factory_.GetKcpMultiplexer(AF_INET, 0));
  factory_.OnMultiplexerFactoryError();
  ASSERT_TRUE(kcp_.WaitForErrors(2));
  EXPECT_EQ(0u, factory_.GetMultiplexerCount());
}

class MultiplexerFactoryVariantTest : public testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options = MakeDefaultEngineOptions(false);
    options.network_status = 0;
    options.wsa_event_drive = 0;
    options.iocp_drive = 1;
    ASSERT_TRUE(shared_data_.Initialize(options));
  }
  void TearDown() override { shared_data_.Uninitialize(); }

  RecordingSink sink_;
  IoESharedData shared_data_;
};

TEST_F(MultiplexerFactoryVariantTest, VariantFollowsFlagsAndProxy) {
  MultiplexerFactory factory(&sink_, &sink_, &shared_data_);
  factory.Start();
  scoped_refptr<Multiplexer> plain = factory.GetKcpMultiplexer(AF_INET, 0);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(dynamic_cast<MultiplexerBlock*>(plain.get()));
  common::ProxyOptions proxy;
  proxy.kind = common::kProxySocks5;
  proxy.host = "127.0.0.1";
  proxy.port = 1080;
  shared_data_.SetProxyOptions(proxy);
  // A direct socket stays blocking whatever the proxy.
  scoped_refptr<Multiplexer> direct = factory.GetKcpMultiplexer(AF_INET6, 1);
  if (direct) {
    EXPECT_TRUE(dynamic_cast<MultiplexerBlock*>(direct.get()));
  }
  // Without a direct socket a proxy means the engine's socket. A proxied
  // datagram socket cannot listen on a given endpoint (only on a port,
  // through the proxy's association), and without a proxy drive there is
  // no socket at all: either way the creation fails cleanly.
  const size_t before = factory.GetMultiplexerCount();
  scoped_refptr<Multiplexer> proxied = factory.GetListenMultiplexer(
      net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0);
  EXPECT_FALSE(proxied);
  EXPECT_EQ(before, factory.GetMultiplexerCount());
  // The inter-process flag always asks for the engine's socket.
  scoped_refptr<Multiplexer> ipc = factory.GetKcpMultiplexer(AF_INET, 2);
  if (shared_data_.GetDrive(kDriveIpc))
    EXPECT_TRUE(ipc && dynamic_cast<MultiplexerAsync*>(ipc.get()));
  else
    EXPECT_FALSE(ipc);
  factory.TerminateAll();
}

}  // namespace
}  // namespace aio
