#include "core/aio/asyncsocket/tcp_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "core/aio/asyncsocket/tests/support/fake_drive.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace {

constexpr int kTcpSession = 5;
const net::IPEndPoint kTcpLoopbackAnyPort(net::IPAddress::IPv4Localhost(), 0);

TEST(TcpSocketTest, SecondConnectIsRefusedAndKeepsTheFirst) {
  FakeDrive drive;
  PlainTcpSocket server(&drive);
  ASSERT_EQ(net::OK, server.Listen(1, 1, 1, kTcpLoopbackAnyPort, 4));
  const net::IPEndPoint target = *server.GetLocalAddress();
  PlainTcpSocket client(&drive);
  ASSERT_EQ(net::ERR_IO_PENDING, client.Connect(2, kTcpSession, 3, target));
  const aio::SocketHandle first = client.handle();
  EXPECT_EQ(net::ERR_SOCKET_IS_CONNECTED,
            client.Connect(2, kTcpSession, 3, target));
  EXPECT_EQ(first, client.handle());
  EXPECT_EQ(2, drive.created);
  auto connects = drive.Events(aio::kOperConnect);
  ASSERT_EQ(1u, connects.size());
  EXPECT_EQ(kTcpSession, connects[0]->session_id);
  EXPECT_EQ(3, connects[0]->session_serial);
  EXPECT_EQ(AF_INET, client.GetFamily());
}

TEST(TcpSocketTest, BadEndpointsMakeNoHandle) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  EXPECT_EQ(net::ERR_ADDRESS_INVALID,
            tcp.Listen(1, 1, 1, net::IPEndPoint(), 1));
  EXPECT_EQ(net::ERR_ADDRESS_INVALID, tcp.Connect(1, 1, 1, net::IPEndPoint()));
  EXPECT_EQ(0, drive.created);
  EXPECT_FALSE(tcp.has_handle());
}

TEST(TcpSocketTest, FailedDriveStepClosesTheFreshHandle) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  tcp.connect_impl_result = net::ERR_CONNECTION_REFUSED;
  EXPECT_EQ(net::ERR_CONNECTION_REFUSED,
            tcp.Connect(1, 1, 1,
                        net::IPEndPoint(net::IPAddress::IPv4Localhost(), 9)));
  EXPECT_FALSE(tcp.has_handle());
  ASSERT_EQ(1u, drive.closed.size());
  // The socket may be used again.
  tcp.connect_impl_result = 0;
  PlainTcpSocket server(&drive);
  ASSERT_EQ(net::OK, server.Listen(1, 1, 1, kTcpLoopbackAnyPort, 1));
  EXPECT_EQ(net::ERR_IO_PENDING,
            tcp.Connect(1, 1, 1, *server.GetLocalAddress()));
  // Listening on a port in use fails and closes that handle too.
  PlainTcpSocket second(&drive);
  EXPECT_EQ(net::ERR_ADDRESS_IN_USE,
            second.Listen(1, 1, 1, *server.GetLocalAddress(), 1));
  EXPECT_FALSE(second.has_handle());
  EXPECT_EQ(2u, drive.closed.size());
}

TEST(TcpSocketTest, PlatformSocketErrorIsReturned) {
  FakeDrive drive;
  drive.create_error = net::ERR_INSUFFICIENT_RESOURCES;
  PlainTcpSocket tcp(&drive);
  EXPECT_EQ(net::ERR_INSUFFICIENT_RESOURCES,
            tcp.Listen(1, 1, 1, kTcpLoopbackAnyPort, 1));
}

TEST(TcpSocketTest, ListenOnPortFollowsTheIPv6Switch) {
  const uint8_t saved = GetAioIPv6EnabledInternal();
  for (uint8_t ipv6 : {0, 1}) {
    SCOPED_TRACE(ipv6);
    SetAioIPv6EnabledInternal(ipv6);
    FakeDrive drive;
    PlainTcpSocket tcp(&drive);
    ASSERT_EQ(net::OK, tcp.ListenOnPort(1, 1, 1, 0, 1));
    EXPECT_EQ(ipv6 ? AF_INET6 : AF_INET, tcp.GetFamily());
    std::unique_ptr<net::IPEndPoint> local = tcp.GetLocalAddress();
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->address().IsZero());
    EXPECT_EQ(ipv6 ? 16u : 4u, local->address().size());
  }
  SetAioIPv6EnabledInternal(saved);
}

TEST(TcpSocketTest, SendsInOrderOneAtATime) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  drive.results[aio::kOperSend] = net::ERR_IO_PENDING;
  scoped_refptr<aio::IoEContext> contexts[3];
  for (auto& context : contexts) {
    context = base::MakeRefCounted<aio::IoEContext>();
    const uint8_t byte = 1;
    context->buffer = base::MakeRefCounted<aio::PacketBuffer>(&byte, 1);
    EXPECT_EQ(net::ERR_IO_PENDING, tcp.Send(kTcpSession, context));
  }
  EXPECT_EQ(1u, drive.CountOf(aio::kOperSend));
  EXPECT_EQ(aio::kOperNone, contexts[1]->operation);
  EXPECT_EQ(net::ERR_IO_PENDING,
            tcp.DrainStreamSendQueue(kTcpSession, contexts[0]));
  EXPECT_EQ(net::ERR_IO_PENDING,
            tcp.DrainStreamSendQueue(kTcpSession, contexts[1]));
  auto sends = drive.Events(aio::kOperSend);
  ASSERT_EQ(3u, sends.size());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(contexts[i], sends[i]);
}

TEST(TcpSocketTest, ReceiveIdleFollowsTheNeededCount) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  EXPECT_TRUE(tcp.IsReceiveIdle(kStreamChannel));
  tcp.set_needed(100);
  EXPECT_FALSE(tcp.IsReceiveIdle(kStreamChannel));
  EXPECT_FALSE(tcp.IsReceiveIdleOn(12345, kStreamChannel));
  tcp.ClearReceiveRequest(kStreamChannel);
  EXPECT_TRUE(tcp.IsReceiveIdleOn(12345, kStreamChannel));
}

TEST(TcpSocketTest, RecvSetsOperationAndHandle) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  ASSERT_EQ(net::OK, tcp.Listen(1, 1, 1, kTcpLoopbackAnyPort, 1));
  drive.results[aio::kOperRecv] = net::ERR_IO_PENDING;
  auto context = base::MakeRefCounted<aio::IoEContext>();
  EXPECT_EQ(net::ERR_IO_PENDING, tcp.Recv(context));
  EXPECT_EQ(aio::kOperRecv, context->operation);
  EXPECT_EQ(tcp.handle(), context->socket);
}

TEST(TcpSocketTest, DatagramOperationsAreRefused) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  auto context = base::MakeRefCounted<aio::IoEContext>();
  const net::IPEndPoint peer(net::IPAddress::IPv4Localhost(), 1);
  EXPECT_EQ(net::ERR_FAILED, tcp.RecvFrom(context));
  EXPECT_EQ(net::ERR_FAILED, tcp.SendTo(kTcpSession, context, &peer, 0));
  EXPECT_EQ(net::ERR_FAILED, tcp.DrainDatagramSendQueue(kTcpSession, context));
  EXPECT_EQ(net::ERR_FAILED, tcp.AccountDatagramReceive(kTcpSession, context));
  EXPECT_EQ(nullptr, tcp.GetDatagramChannel());
  EXPECT_EQ(&tcp, static_cast<StreamQueue*>(tcp.GetStreamChannel()));
  EXPECT_EQ(0, tcp.GetType());
}

TEST(TcpSocketTest, UnregisterAllEmptiesTheStreamQueue) {
  FakeDrive drive;
  PlainTcpSocket tcp(&drive);
  aio::StreamBufferPool pool;
  tcp.set_stream_buffer_pool(&pool);
  const uint8_t bytes[3] = {1, 2, 3};
  tcp.Append(bytes, 3);
  tcp.set_needed(9);
  tcp.set_busy(true);
  tcp.Push(base::MakeRefCounted<aio::IoEContext>());
  tcp.UnregisterAll(kTcpSession);
  EXPECT_EQ(0u, tcp.BufferedSize());
  EXPECT_EQ(0u, tcp.needed());
  EXPECT_FALSE(tcp.busy());
  EXPECT_EQ(0, tcp.GetPendingSendCount(kStreamChannel));
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));
}

struct MapCase {
  int os_error;
  bool offline;
  int expected;
};

TEST(TcpSocketTest, MapConnectError) {
  const MapCase cases[] = {
      {EACCES, false, net::ERR_NETWORK_ACCESS_DENIED},
      {ETIMEDOUT, false, net::ERR_CONNECTION_TIMED_OUT},
      {ECONNREFUSED, false, net::ERR_CONNECTION_REFUSED},
      {EINPROGRESS, false, net::ERR_IO_PENDING},
      {0, false, net::OK},
      {ENETUNREACH, false, net::ERR_ADDRESS_UNREACHABLE},
      {ENETUNREACH, true, net::ERR_INTERNET_DISCONNECTED},
      {ENOTRECOVERABLE, false, net::ERR_CONNECTION_FAILED},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.os_error);
    EXPECT_EQ(c.expected, MapConnectError(c.os_error, c.offline));
  }
}

TEST(TcpSocketTest, SocketPairCarriesBytesBothWays) {
  aio::SocketHandle handles[2];
  ASSERT_EQ(0, CreateSocketPair(handles));
  const int a = static_cast<int>(handles[0]);
  const int b = static_cast<int>(handles[1]);
  EXPECT_TRUE(fcntl(a, F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(fcntl(b, F_GETFL) & O_NONBLOCK);
  ASSERT_EQ(5, write(a, "hello", 5));
  char buffer[8] = {};
  ssize_t n = -1;
  for (int i = 0; i < 1000 && n < 0; ++i) {
    n = read(b, buffer, sizeof(buffer));
    if (n < 0)
      usleep(1000);
  }
  ASSERT_EQ(5, n);
  EXPECT_EQ(std::string("hello"), std::string(buffer, 5));
  ASSERT_EQ(2, write(b, "ok", 2));
  n = -1;
  for (int i = 0; i < 1000 && n < 0; ++i) {
    n = read(a, buffer, sizeof(buffer));
    if (n < 0)
      usleep(1000);
  }
  EXPECT_EQ(2, n);
  close(a);
  close(b);
}

}  // namespace
