#include "core/aio/asyncsocket/udp_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

#include "core/aio/asyncsocket/tests/support/fake_drive.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace {

constexpr int kUdpSession = 7;

scoped_refptr<aio::IoEContext> Datagram() {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  const uint8_t byte = 0x42;
  context->buffer = base::MakeRefCounted<aio::PacketBuffer>(&byte, 1);
  return context;
}

net::IPEndPoint SentTo(const aio::IoEContext& context) {
  net::IPEndPoint endpoint;
  EXPECT_TRUE(
      endpoint.FromSockAddr(context.address.addr, context.address.addr_len));
  return endpoint;
}

TEST(UdpSocketTest, OptionsBeforeOpeningReachTheHandle) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  EXPECT_EQ(4, udp.option_bits());
  EXPECT_EQ(1, udp.multicast_ttl());
  ASSERT_EQ(net::OK, udp.AllowAddressReuse());
  ASSERT_EQ(net::OK, udp.AllowBroadcast());
  ASSERT_EQ(net::OK, udp.SetMulticastTimeToLive(9));
  ASSERT_EQ(net::OK, udp.SetMulticastLoopbackMode(false));
  ASSERT_EQ(net::OK,
            udp.Listen(1, kUdpSession, 1,
                       net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  const int fd = static_cast<int>(udp.handle());
  int value = 0;
  socklen_t length = sizeof(value);
  ASSERT_EQ(0, getsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &value, &length));
  EXPECT_NE(0, value);
  ASSERT_EQ(0, getsockopt(fd, SOL_SOCKET, SO_BROADCAST, &value, &length));
  EXPECT_NE(0, value);
  ASSERT_EQ(0, getsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &value, &length));
  EXPECT_EQ(9, value);
  ASSERT_EQ(0, getsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &value, &length));
  EXPECT_EQ(0, value);
  // Options that need a closed socket are refused now and change nothing.
  EXPECT_EQ(net::ERR_FAILED, udp.AllowBroadcast());
  EXPECT_EQ(net::ERR_SOCKET_IS_CONNECTED, udp.SetMulticastTimeToLive(3));
  EXPECT_EQ(9, udp.multicast_ttl());
}

TEST(UdpSocketTest, ListenTwiceIsRefused) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  const net::IPEndPoint any(net::IPAddress::IPv4Localhost(), 0);
  ASSERT_EQ(net::OK, udp.Listen(1, kUdpSession, 1, any, 0));
  EXPECT_EQ(net::ERR_SOCKET_IS_CONNECTED,
            udp.Listen(1, kUdpSession, 1, any, 0));
  EXPECT_EQ(net::ERR_SOCKET_IS_CONNECTED,
            udp.Connect(1, kUdpSession, 1,
                        net::IPEndPoint(net::IPAddress(10, 0, 0, 1), 9)));
  EXPECT_EQ(1, drive.created);
}

TEST(UdpSocketTest, FailedOpenLeavesNoHandle) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  drive.create_error = net::ERR_INSUFFICIENT_RESOURCES;
  EXPECT_EQ(net::ERR_INSUFFICIENT_RESOURCES,
            udp.Listen(1, kUdpSession, 1,
                       net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  EXPECT_FALSE(udp.has_handle());
  // A bind that fails closes the fresh handle again.
  drive.create_error = 0;
  PlainUdpSocket holder(&drive);
  ASSERT_EQ(
      net::OK,
      holder.Listen(1, kUdpSession, 1,
                    net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  const net::IPEndPoint taken = *holder.GetLocalAddress();
  EXPECT_EQ(net::ERR_ADDRESS_IN_USE, udp.Listen(1, kUdpSession, 1, taken, 0));
  EXPECT_FALSE(udp.has_handle());
  EXPECT_EQ(1u, drive.closed.size());
}

struct ConnectCase {
  const char* name;
  net::IPEndPoint endpoint;
  bool keeps_peer;
};

TEST(UdpSocketTest, ConnectKeepsOnlyAFullPeer) {
  const ConnectCase cases[] = {
      {"any address", net::IPEndPoint(net::IPAddress::IPv4AllZeros(), 5000),
       false},
      {"port 0", net::IPEndPoint(net::IPAddress(1, 2, 3, 4), 0), false},
      {"full peer", net::IPEndPoint(net::IPAddress(127, 0, 0, 1), 5000), true},
  };
  for (const ConnectCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDrive drive;
    PlainUdpSocket udp(&drive);
    ASSERT_EQ(net::OK, udp.Connect(3, kUdpSession, 11, c.endpoint));
    auto connects = drive.Events(aio::kOperConnect);
    ASSERT_EQ(1u, connects.size());
    EXPECT_EQ(3, connects[0]->service_id);
    EXPECT_EQ(kUdpSession, connects[0]->session_id);
    EXPECT_EQ(11, connects[0]->session_serial);
    EXPECT_EQ(aio::kInvalidSocket, connects[0]->socket);
    EXPECT_EQ(0, connects[0]->result);
    const int sent = udp.SendTo(kUdpSession, Datagram(), nullptr, 0);
    if (c.keeps_peer) {
      EXPECT_EQ(net::OK, sent);
      EXPECT_EQ(c.endpoint, SentTo(*drive.Events(aio::kOperSendTo)[0]));
      EXPECT_EQ(c.endpoint, *udp.GetRemoteAddress());
    } else {
      EXPECT_EQ(net::ERR_ADDRESS_INVALID, sent);
      EXPECT_EQ(0u, drive.CountOf(aio::kOperSendTo));
    }
  }
}

TEST(UdpSocketTest, ConnectToAnEmptyEndpointIsInvalid) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            udp.Connect(1, kUdpSession, 1, net::IPEndPoint()));
  EXPECT_EQ(0, drive.created);
}

TEST(UdpSocketTest, DestinationFamilies) {
  FakeDrive drive;
  PlainUdpSocket v6(&drive);
  ASSERT_EQ(net::OK,
            v6.Listen(1, kUdpSession, 1,
                      net::IPEndPoint(net::IPAddress::IPv6AllZeros(), 0), 0));
  const net::IPEndPoint v4_peer(net::IPAddress(10, 9, 8, 7), 4000);
  ASSERT_EQ(net::OK, v6.SendTo(kUdpSession, Datagram(), &v4_peer, 0));
  const net::IPEndPoint mapped = SentTo(*drive.Events(aio::kOperSendTo)[0]);
  EXPECT_TRUE(mapped.address().IsIPv4MappedIPv6());
  EXPECT_EQ(net::ConvertIPv4ToIPv4MappedIPv6(v4_peer.address()),
            mapped.address());
  EXPECT_EQ(4000, mapped.port());

  PlainUdpSocket v4(&drive);
  ASSERT_EQ(net::OK,
            v4.Listen(1, kUdpSession, 1,
                      net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  const net::IPEndPoint v6_peer(net::IPAddress::IPv6Localhost(), 4000);
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            v4.SendTo(kUdpSession, Datagram(), &v6_peer, 0));
}

TEST(UdpSocketTest, SendToOnClosedSocketIsConnectionClosed) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  const net::IPEndPoint peer(net::IPAddress(10, 0, 0, 1), 1);
  EXPECT_EQ(net::ERR_CONNECTION_CLOSED,
            udp.SendTo(kUdpSession, Datagram(), &peer, 0));
}

TEST(UdpSocketTest, OneReceiveAtATime) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  auto receive = base::MakeRefCounted<aio::IoEContext>();
  EXPECT_EQ(net::OK, udp.RecvFrom(receive));  // no handle: nothing posted
  EXPECT_EQ(0u, drive.CountOf(aio::kOperRecvFrom));
  ASSERT_EQ(net::OK,
            udp.Listen(1, kUdpSession, 1,
                       net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  EXPECT_TRUE(udp.IsReceiveIdle(kDatagramChannel));
  drive.results[aio::kOperRecvFrom] = net::ERR_IO_PENDING;
  EXPECT_EQ(net::ERR_IO_PENDING, udp.RecvFrom(receive));
  EXPECT_EQ(udp.handle(), receive->socket);
  EXPECT_FALSE(udp.IsReceiveIdle(kDatagramChannel));
  EXPECT_EQ(net::OK, udp.RecvFrom(base::MakeRefCounted<aio::IoEContext>()));
  EXPECT_EQ(1u, drive.CountOf(aio::kOperRecvFrom));
  // A completion of another (older) handle is nobody's.
  EXPECT_TRUE(udp.IsReceiveIdleOn(udp.handle() + 1000, kDatagramChannel));
  EXPECT_FALSE(udp.IsReceiveIdleOn(udp.handle(), kDatagramChannel));
  receive->buffer = base::MakeRefCounted<aio::PooledBlock>(16);
  EXPECT_EQ(0, udp.AccountDatagramReceive(kUdpSession, receive));
  EXPECT_TRUE(udp.IsReceiveIdle(kDatagramChannel));
}

TEST(UdpSocketTest, SendWhileBusyIsQueuedAndResetDropsIt) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  ASSERT_EQ(net::OK,
            udp.Listen(1, kUdpSession, 1,
                       net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), 0));
  drive.results[aio::kOperSendTo] = net::ERR_IO_PENDING;
  const net::IPEndPoint peer(net::IPAddress::IPv4Localhost(), 9);
  EXPECT_EQ(net::ERR_IO_PENDING, udp.SendTo(kUdpSession, Datagram(), &peer, 0));
  auto queued = Datagram();
  EXPECT_EQ(net::ERR_IO_PENDING, udp.SendTo(kUdpSession, queued, &peer, 0));
  EXPECT_EQ(1u, drive.CountOf(aio::kOperSendTo));
  EXPECT_EQ(1, udp.GetPendingSendCount(kDatagramChannel));
  EXPECT_EQ(aio::kOperNone, queued->operation);
  udp.UnregisterAll(kUdpSession);
  EXPECT_EQ(0, udp.GetPendingSendCount(kDatagramChannel));
  EXPECT_FALSE(udp.busy());
  EXPECT_TRUE(queued->HasOneRef());
}

TEST(UdpSocketTest, StreamOperationsAreRefused) {
  FakeDrive drive;
  PlainUdpSocket udp(&drive);
  auto context = base::MakeRefCounted<aio::IoEContext>();
  EXPECT_EQ(net::ERR_FAILED, udp.Recv(context));
  EXPECT_EQ(net::ERR_FAILED, udp.Send(kUdpSession, context));
  EXPECT_EQ(net::ERR_FAILED, udp.DrainStreamSendQueue(kUdpSession, context));
  EXPECT_EQ(net::ERR_FAILED, udp.AccountStreamReceive(kUdpSession, context));
  EXPECT_EQ(nullptr, udp.GetStreamChannel());
  EXPECT_EQ(&udp, static_cast<DatagramSendQueue*>(udp.GetDatagramChannel()));
  EXPECT_EQ(1, udp.GetType());
}

TEST(UdpSocketTest, ListenOnPortFollowsTheIPv6Switch) {
  const uint8_t saved = GetAioIPv6EnabledInternal();
  for (uint8_t ipv6 : {0, 1}) {
    SCOPED_TRACE(ipv6);
    SetAioIPv6EnabledInternal(ipv6);
    FakeDrive drive;
    PlainUdpSocket udp(&drive);
    ASSERT_EQ(net::OK, udp.ListenOnPort(1, kUdpSession, 1, 0, 0));
    EXPECT_EQ(ipv6 ? AF_INET6 : AF_INET, udp.GetFamily());
    EXPECT_TRUE(udp.GetLocalAddress()->address().IsZero());
  }
  SetAioIPv6EnabledInternal(saved);
}

}  // namespace
