#include <netinet/in.h>
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <string>

#include "core/aio/asyncsocket/tests/support/fake_drive.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace {

const net::IPEndPoint kLoopbackAnyPort(net::IPAddress::IPv4Localhost(), 0);

struct OptionCase {
  const char* name;
  std::function<int(IoESocket*)> call;
  int tcp_closed;
  int tcp_open;
  int udp_closed;
  int udp_open;
};

// Every option call on a stream and a datagram socket, before a handle
// exists and after it was opened.
TEST(NativeSocketTest, OptionCallsWithAndWithoutHandle) {
  const net::IPAddress group(239, 1, 2, 3);
  int size = 0;
  bool flag = false;
  const OptionCase cases[] = {
      {"SetSendBufferSize",
       [](IoESocket* s) { return s->SetSendBufferSize(65536); }, -15, 0, -15,
       0},
      {"GetSendBufferSize",
       [&](IoESocket* s) { return s->GetSendBufferSize(&size); }, -15, 0, -15,
       0},
      {"SetReceiveBufferSize",
       [](IoESocket* s) { return s->SetReceiveBufferSize(65536); }, -15, 0, -15,
       0},
      {"GetReceiveBufferSize",
       [&](IoESocket* s) { return s->GetReceiveBufferSize(&size); }, -15, 0,
       -15, 0},
      {"SetNoDelay", [](IoESocket* s) { return s->SetNoDelay(true); }, -15, 0,
       -2, -2},
      {"GetNoDelay", [&](IoESocket* s) { return s->GetNoDelay(&flag); }, -15, 0,
       -2, -2},
      {"AllowAddressReuse", [](IoESocket* s) { return s->AllowAddressReuse(); },
       -2, -2, 0, -2},
      {"AllowBroadcast", [](IoESocket* s) { return s->AllowBroadcast(); }, -2,
       -2, 0, -2},
      {"JoinGroup (wrong family)",
       [](IoESocket* s) {
         return s->JoinGroup(net::IPAddress::IPv6Localhost());
       },
       -2, -2, -15, -108},
      {"LeaveGroup", [&](IoESocket* s) { return s->LeaveGroup(group); }, -2, -2,
       -15, -108},
      {"SetMulticastInterface",
       [](IoESocket* s) { return s->SetMulticastInterface(0); }, -2, -2, 0,
       -23},
      {"SetMulticastTimeToLive 255",
       [](IoESocket* s) { return s->SetMulticastTimeToLive(255); }, -2, -2, 0,
       -23},
      {"SetMulticastTimeToLive 256",
       [](IoESocket* s) { return s->SetMulticastTimeToLive(256); }, -2, -2, -4,
       -23},
      {"SetMulticastTimeToLive -1",
       [](IoESocket* s) { return s->SetMulticastTimeToLive(-1); }, -2, -2, -4,
       -23},
      {"SetMulticastLoopbackMode",
       [](IoESocket* s) { return s->SetMulticastLoopbackMode(false); }, -2, -2,
       0, -23},
      {"SetDiffServCodePoint",
       [](IoESocket* s) { return s->SetDiffServCodePoint(46); }, -2, -2, -15,
       0},
      {"SetTransportOption1",
       [](IoESocket* s) { return s->SetTransportOption1(5); }, 0, 0, 0, 0},
      {"SetTransportFlag",
       [](IoESocket* s) { return s->SetTransportFlag(true); }, 0, 0, 0, 0},
      {"ListenEx", [](IoESocket* s) { return s->ListenEx(1, 2, 3, 4, 5, 6); },
       -2, -2, -2, -2},
      {"Reserved31", [](IoESocket* s) { return s->Reserved31(); }, -2, -2, -2,
       -2},
      {"ConnectFrom",
       [](IoESocket* s) {
         return s->ConnectFrom(1, 2, 3, kLoopbackAnyPort, kLoopbackAnyPort);
       },
       -2, -2, -2, -2},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDrive drive;
    PlainTcpSocket tcp(&drive);
    PlainUdpSocket udp(&drive);
    EXPECT_EQ(c.tcp_closed, c.call(&tcp));
    EXPECT_EQ(c.udp_closed, c.call(&udp));
    ASSERT_EQ(net::OK, tcp.Listen(1, 1, 1, kLoopbackAnyPort, 1));
    ASSERT_EQ(net::OK, udp.Listen(1, 2, 1, kLoopbackAnyPort, 0));
    EXPECT_EQ(c.tcp_open, c.call(&tcp));
    EXPECT_EQ(c.udp_open, c.call(&udp));
  }
}

TEST(NativeSocketTest, BufferSizesAndNoDelayReachTheHandle) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  ASSERT_EQ(net::OK, tcp.Listen(1, 1, 1, kLoopbackAnyPort, 1));
  int before = 0, after = 0;
  ASSERT_EQ(net::OK, tcp.GetSendBufferSize(&before));
  ASSERT_EQ(net::OK, tcp.SetSendBufferSize(before * 2));
  ASSERT_EQ(net::OK, tcp.GetSendBufferSize(&after));
  EXPECT_GT(after, before);
  bool no_delay = true;
  ASSERT_EQ(net::OK, tcp.GetNoDelay(&no_delay));
  EXPECT_FALSE(no_delay);
  ASSERT_EQ(net::OK, tcp.SetNoDelay(true));
  ASSERT_EQ(net::OK, tcp.GetNoDelay(&no_delay));
  EXPECT_TRUE(no_delay);
}

TEST(NativeSocketTest, FailedSetOnClosedSocketStoresNothing) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  EXPECT_EQ(net::ERR_SOCKET_NOT_CONNECTED, tcp.SetSendBufferSize(12345));
  EXPECT_FALSE(tcp.has_handle());
  EXPECT_EQ(0, drive.created);
}

TEST(NativeSocketTest, CloseTwiceClosesOnce) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  ASSERT_EQ(net::OK, tcp.Listen(1, 1, 1, kLoopbackAnyPort, 1));
  const aio::SocketHandle handle = tcp.handle();
  tcp.Close(false);
  EXPECT_FALSE(tcp.has_handle());
  tcp.Close(true);
  ASSERT_EQ(1u, drive.closed.size());
  EXPECT_EQ(handle, drive.closed[0]);
  EXPECT_EQ(0, drive.Events(aio::kOperClose)[0]->result);
}

TEST(NativeSocketTest, DestructorAbortsAHeldHandle) {
  FakeDrive drive;
  aio::SocketHandle handle = aio::kInvalidSocket;
  {
    PlainUdpSocket udp(&drive);
    ASSERT_EQ(net::OK, udp.Listen(1, 1, 1, kLoopbackAnyPort, 0));
    handle = udp.handle();
  }
  auto closes = drive.Events(aio::kOperClose);
  ASSERT_EQ(1u, closes.size());
  EXPECT_EQ(handle, closes[0]->socket);
  EXPECT_EQ(net::ERR_ABORTED, closes[0]->result);
}

TEST(NativeSocketTest, AddressesComeFromTheHandle) {
  FakeDrive drive;
  PlainTcpSocket server(&drive);
  ASSERT_EQ(net::OK, server.Listen(1, 1, 1, kLoopbackAnyPort, 1));
  std::unique_ptr<net::IPEndPoint> local = server.GetLocalAddress();
  ASSERT_TRUE(local);
  EXPECT_EQ(net::IPAddress::IPv4Localhost(), local->address());
  EXPECT_NE(0, local->port());
  EXPECT_EQ(AF_INET, server.GetFamily());
  // A listening handle has no peer.
  EXPECT_FALSE(server.GetRemoteAddress());

  PlainTcpSocket client(&drive);
  ASSERT_EQ(net::ERR_IO_PENDING, client.Connect(1, 2, 1, *local));
  std::unique_ptr<net::IPEndPoint> remote = client.GetRemoteAddress();
  ASSERT_TRUE(remote);
  EXPECT_EQ(*local, *remote);
}

TEST(NativeSocketTest, LocalAddressWithoutHandleIsALocalIPv4Address) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  std::unique_ptr<net::IPEndPoint> local = tcp.GetLocalAddress();
  if (local) {
    EXPECT_TRUE(local->address().IsIPv4());
    EXPECT_EQ(0, local->port());
  }
  tcp.SetLocalAddress(net::IPEndPoint(net::IPAddress(10, 2, 3, 4), 99));
  EXPECT_EQ(99, tcp.GetLocalAddress()->port());
}

}  // namespace
