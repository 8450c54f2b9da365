// Conversation ids and slots of the table, datagram queues of the
// endpoints, and the shared-UDP echo sockets.
#include <memory>
#include <string>

#include "core/aio/drive/faketcp/kcp/kcp_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_united.h"
#include "core/aio/drive/faketcp/kcp/shared_udp_united.h"
#include "core/aio/drive/faketcp/kcp/tests/support/rudp_harness.h"
#include "core/aio/shared_data.h"
#include "core/jbase/byte_order.h"
#include "gtest/gtest.h"

namespace {

net::IPEndPoint Loopback(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

TEST(KcpUnitedTableTest, IdsSlotsAndGenerations) {
  kcp_test::LoopbackSource source;
  aio::KcpUnited united(3, nullptr, &source);
  EXPECT_EQ(0x00000000, united.CreateSocket(0));
  EXPECT_EQ(0x00100001, united.CreateSocket(0));
  EXPECT_EQ(0x00200002, united.CreateSocket(2));
  EXPECT_EQ(-1, united.CreateSocket(0));
  EXPECT_EQ(aio::KcpSocket::kEcho, united.kind_for_testing(0x00200002));
  united.CloseSocket(0x00000000, 0);
  EXPECT_EQ(-1, united.kind_for_testing(0x00000000));
  // The freed slot comes back with a later generation; the old id is gone.
  EXPECT_EQ(0x00300000, united.CreateSocket(0));
  EXPECT_EQ(-1, united.kind_for_testing(0x00000000));
  // Placeholders never make a second manager.
  EXPECT_EQ(1u, united.manager_count());
  // Requests naming a manager that does not exist go nowhere.
  EXPECT_EQ(-1, united.RecvEx(0x00050000, nullptr));
  int out = 0;
  EXPECT_EQ(-1, united.SendEx(0x00050000, nullptr, &out));
  EXPECT_EQ(-1, out);
  united.Uninit();
}

TEST(KcpUnitedTableTest, OptionFlagsAndSizes) {
  kcp_test::LoopbackSource source;
  aio::KcpUnited united(8, nullptr, &source);
  const uint32_t id = static_cast<uint32_t>(united.CreateSocket(0));
  bool on = false;
  ASSERT_EQ(0, united.SetAckNoDelay(id, true));  // flags 7
  ASSERT_EQ(0, united.SetAckNoDelay(id, false));
  ASSERT_EQ(0, united.GetFlushOnTimer(id, &on));
  EXPECT_TRUE(on);
  ASSERT_EQ(0, united.SetStreamMode(id, false));
  ASSERT_EQ(0, united.GetStreamMode(id, &on));
  EXPECT_FALSE(on);
  EXPECT_EQ(0, united.SetReceiveBufferSize(id, 65536));
  int32_t size = 0;
  ASSERT_EQ(0, united.GetReceiveBufferSize(id, &size));
  EXPECT_EQ(65536, size);
  EXPECT_EQ(-1, united.SetKcpMode(id + 1, 2));
  EXPECT_EQ(-1, united.GetLocalAddress(id, nullptr));
  united.Uninit();
}

TEST(KcpEndpointTest, QueueKeepsNewest51AndDatagramWithoutPeerFails) {
  kcp_test::CompletionWaiter waiter;
  aio::KcpDatagramSocket socket(5);
  for (int i = 0; i < 60; ++i) {
    const std::string bytes(1 + i, 'a');
    socket.Deliver(base::MakeRefCounted<aio::PooledBlock>(
        bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  EXPECT_EQ(51u, socket.queued_for_testing());
  // Without a centre a receive waits even though datagrams are there.
  socket.RecvFrom(base::MakeRefCounted<aio::IoEContext>());
  EXPECT_EQ(0u, waiter.Pending());
  socket.SetMessageCenter(waiter.centre());
  socket.RecvFrom(base::MakeRefCounted<aio::IoEContext>());
  // Both waiting receives pair with the oldest kept datagrams (the tenth
  // and eleventh delivered) once another one arrives.
  socket.Deliver(base::MakeRefCounted<aio::PooledBlock>("zz", 2));
  auto first = waiter.Next(5);
  ASSERT_TRUE(first);
  EXPECT_EQ(10u, first->bytes);
  EXPECT_EQ(-1, socket.SendTo(base::MakeRefCounted<aio::IoEContext>(),
                              base::TimeDelta()));

  aio::ListenKey a{Loopback(1), 7, 1}, b{Loopback(1), 7, 2};
  aio::KcpListenSocket listener(9);
  listener.AddAccepted(a, 100);
  listener.AddAccepted(b, 101);
  EXPECT_EQ(100, listener.FindAccepted(a));
  EXPECT_EQ(101, listener.FindAccepted(b));
  listener.RemoveAccepted(100);
  EXPECT_EQ(-1, listener.FindAccepted(a));
}

scoped_refptr<aio::IoEContext> EchoRequest(size_t size) {
  std::string bytes(size, '\x55');
  const uint8_t marker[] = {0xA0, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD};
  bytes.replace(0, 8, reinterpret_cast<const char*>(marker), 8);
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = base::MakeRefCounted<aio::PacketBuffer>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  return context;
}

TEST(SharedUdpUnitedTest, EchoRoundTripOnlyFromThePeerSentTo) {
  SetAioLoopbackFlagInternal(0);
  kcp_test::LoopbackSource mine, theirs;
  aio::SharedUdpUnited shared(256, &mine);
  mine.Link(nullptr, &shared);
  // The peer: a multiplexer that reflects echo requests.
  scoped_refptr<aio::Multiplexer> peer =
      theirs.GetListenMultiplexer(Loopback(0), 0);
  ASSERT_TRUE(peer);
  const net::IPEndPoint peer_address = peer->GetLocalEndPoint();

  kcp_test::CompletionWaiter waiter;
  EXPECT_EQ(0x40000000, shared.CreateSocket());
  const int32_t id = shared.CreateSocket();
  EXPECT_EQ(0x40000001, id);
  EXPECT_FALSE(shared.ConnectEx(id, peer_address,
                                base::MakeRefCounted<aio::IoEContext>(), 0));
  ASSERT_TRUE(shared.SetMessageCenter(id, waiter.centre()));
  ASSERT_TRUE(shared.ConnectEx(id, peer_address,
                               base::MakeRefCounted<aio::IoEContext>(), 0));
  ASSERT_TRUE(waiter.Next(id));

  EXPECT_EQ(-1, shared.SendTo(id, EchoRequest(27), base::TimeDelta()));
  ASSERT_EQ(0, shared.SendTo(id, EchoRequest(40), base::TimeDelta()));
  shared.RecvFrom(id, base::MakeRefCounted<aio::IoEContext>());
  auto reply = waiter.Next(id);
  ASSERT_TRUE(reply);
  ASSERT_EQ(40u, reply->bytes);
  const uint8_t* bytes = reply->context->buffer->data();
  EXPECT_EQ(0xA1, bytes[0]);
  EXPECT_EQ(static_cast<uint32_t>(id),
            base::byte_order::LoadBigEndian<uint32_t>(bytes + 24));
  EXPECT_EQ(201708u, base::byte_order::LoadBigEndian<uint32_t>(bytes + 28));

  // A reply that claims the id but comes from someone else is dropped.
  std::string forged(40, '\0');
  forged[0] = '\xA1';
  base::byte_order::StoreBigEndian<uint32_t>(forged.data() + 24,
                                             static_cast<uint32_t>(id));
  shared.OnEchoReply(nullptr, kcp_test::DatagramFrom(forged, Loopback(9)));
  EXPECT_EQ(0u, shared.queued_for_testing(id));
  for (int i = 0; i < 52; ++i)
    shared.OnEchoReply(nullptr, kcp_test::DatagramFrom(forged, peer_address));
  EXPECT_EQ(51u, shared.queued_for_testing(id));

  // Closing fails what waits.
  const int32_t other = 0x40000000;
  ASSERT_TRUE(shared.SetMessageCenter(other, waiter.centre()));
  shared.RecvFrom(other, base::MakeRefCounted<aio::IoEContext>());
  shared.RecvFrom(other, base::MakeRefCounted<aio::IoEContext>());
  shared.CloseSocket(other, 0);
  for (int i = 0; i < 2; ++i) {
    auto failed = waiter.Next(other);
    ASSERT_TRUE(failed);
    EXPECT_EQ(-100, failed->context->result);
  }
  shared.Uninit();
  mine.TerminateAll();
  theirs.TerminateAll();
}

}  // namespace
