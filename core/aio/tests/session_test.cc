// The session object's own checks and its forwarding to the socket: what it
// answers without a socket, outside the connected state, and what it hands
// the socket. Paths through the service are covered by the engine exchange
// tests.
#include "core/aio/session.h"

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "base/bind.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgPointee;

class MockSocket : public IoESocket {
 public:
  MockSocket() : IoESocket(nullptr) {}
  MOCK_METHOD(int, GetType, (), (override));
  MOCK_METHOD(int, SetSendBufferSize, (int), (override));
  MOCK_METHOD(int, GetSendBufferSize, (int*), (override));
  MOCK_METHOD(int, SetReceiveBufferSize, (int), (override));
  MOCK_METHOD(int, GetReceiveBufferSize, (int*), (override));
  MOCK_METHOD(int, SetNoDelay, (bool), (override));
  MOCK_METHOD(int, GetNoDelay, (bool*), (override));
  MOCK_METHOD(int, SetTransportOption1, (int), (override));
  MOCK_METHOD(int, GetTransportOption1, (int*), (override));
  MOCK_METHOD(int, SetTransportOption2, (bool), (override));
  MOCK_METHOD(int, GetTransportOption2, (bool*), (override));
  MOCK_METHOD(int, SetTransportOption3, (bool), (override));
  MOCK_METHOD(int, GetTransportOption3, (bool*), (override));
  MOCK_METHOD(int, SetTransportOption4, (bool), (override));
  MOCK_METHOD(int, GetTransportOption4, (bool*), (override));
  MOCK_METHOD(int, AllowAddressReuse, (), (override));
  MOCK_METHOD(int, AllowBroadcast, (), (override));
  MOCK_METHOD(int, JoinGroup, (const net::IPAddress&), (override));
  MOCK_METHOD(int, LeaveGroup, (const net::IPAddress&), (override));
  MOCK_METHOD(int, SetMulticastInterface, (uint32_t), (override));
  MOCK_METHOD(int, SetMulticastTimeToLive, (int), (override));
  MOCK_METHOD(int, SetMulticastLoopbackMode, (bool), (override));
  MOCK_METHOD(int, SetDiffServCodePoint, (int), (override));
  MOCK_METHOD(int, SetTransportFlag, (bool), (override));
  MOCK_METHOD(bool, IsReceiveIdle, (int), (override));
  MOCK_METHOD(void, ClearReceiveRequest, (int), (override));
  MOCK_METHOD(bool, IsReceiveIdleOn, (SocketHandle, int), (override));
  MOCK_METHOD(int, ListenEx, (uint8_t, int, int, int, int, int), (override));
  MOCK_METHOD(int,
              Listen,
              (uint8_t, int, int, const net::IPEndPoint&, int),
              (override));
  MOCK_METHOD(int,
              ListenOnPort,
              (uint8_t, int, int, uint16_t, int),
              (override));
  MOCK_METHOD(int, Reserved31, (), (override));
  MOCK_METHOD(
      int,
      ConnectFrom,
      (uint8_t, int, int, const net::IPEndPoint&, const net::IPEndPoint&),
      (override));
  MOCK_METHOD(int,
              Connect,
              (uint8_t, int, int, const net::IPEndPoint&),
              (override));
  MOCK_METHOD(void, Close, (bool), (override));
  MOCK_METHOD(int, Recv, (scoped_refptr<IoEContext>), (override));
  MOCK_METHOD(int, RecvFrom, (scoped_refptr<IoEContext>), (override));
  MOCK_METHOD(int, Send, (int, scoped_refptr<IoEContext>), (override));
  MOCK_METHOD(int,
              SendTo,
              (int, scoped_refptr<IoEContext>, const net::IPEndPoint*, int64_t),
              (override));
  MOCK_METHOD(bool, RegisterStatistics, (int), (override));
  MOCK_METHOD(bool, IsStatisticsRegistered, (), (override));
};

constexpr uint32_t kId = (7u << 24) | (0u << 20) | (0u << 16) | 5u;

TEST(SessionTest, IdentityFromIdAndSerial) {
  auto session = base::MakeRefCounted<Session>(nullptr, kId, nullptr, true);
  EXPECT_EQ(session->GetKey(),
            (static_cast<uint64_t>(session->serial()) << 32) | kId);
  EXPECT_EQ(session->GetSocketType(), 0);
  EXPECT_FALSE(session->IsSocketType2());
  EXPECT_EQ(SessionServiceId(kId), 7);
  EXPECT_EQ(SessionSlotIndex(kId), 5);

  auto twin = base::MakeRefCounted<Session>(nullptr, kId, nullptr, true);
  // Same id, later serial: another session that reuses the slot.
  EXPECT_NE(twin->serial(), session->serial());
  EXPECT_FALSE(session->IsSameSession(twin));
  EXPECT_TRUE(session->IsSameSession(session));
  EXPECT_FALSE(session->IsSameSession(nullptr));
  EXPECT_FALSE(session->GetLinkedSession());

  const uint32_t stream2 = (1u << 24) | (4u << 20) | (2u << 16) | 9u;
  auto rudp = base::MakeRefCounted<Session>(nullptr, stream2, nullptr, false);
  EXPECT_TRUE(rudp->IsSocketType2());
  EXPECT_EQ(SessionDriveIndex(stream2), 4);
  EXPECT_FALSE(rudp->IsFramed());
}

TEST(SessionTest, WithoutSocketEveryOperationAnswersItsMissingValue) {
  auto session = base::MakeRefCounted<Session>(nullptr, kId, nullptr, true);
  const net::IPEndPoint any;
  EXPECT_FALSE(session->IsValid());
  EXPECT_EQ(session->Listen(any, 5), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->ListenOnPort(80, 5), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->Connect(any, base::TimeDelta()), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->NeedMoreData(8, 0), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->SetSendBufferSize(1), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->GetSendBufferSize(), 0);
  EXPECT_EQ(session->SetReceiveBufferSize(1), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->GetReceiveBufferSize(), 0);
  EXPECT_EQ(session->SetSocketFlag(true), net::ERR_INVALID_HANDLE);
  EXPECT_FALSE(session->GetSocketFlag());
  EXPECT_EQ(session->GetTuning1(), -1);
  EXPECT_FALSE(session->GetTuning2());
  EXPECT_EQ(session->SetMulticastTimeToLive(3), net::ERR_INVALID_HANDLE);
  EXPECT_EQ(session->GetPendingCount(0), 0);
  EXPECT_EQ(session->SetTimer(1, base::TimeDelta::FromSeconds(1), true, false),
            net::ERR_INVALID_HANDLE);
  EXPECT_FALSE(session->RegTrafficStatistics());
  EXPECT_FALSE(session->IsTrafficStatisticsRegistered());
  EXPECT_FALSE(session->IsSendDumpRegistered());
  EXPECT_EQ(session->RegSendDump("/tmp/x-"), net::ERR_INVALID_HANDLE);
  std::unique_ptr<net::IPEndPoint> local(new net::IPEndPoint());
  session->GetLocalAddress(&local);
  EXPECT_FALSE(local);
}

TEST(SessionTest, SendsOutsideTheConnectedStateFailBeforeAnyBuffer) {
  auto* socket = new MockSocket();
  auto session = base::MakeRefCounted<Session>(nullptr, kId, socket, true);
  uint8_t bytes[16] = {};
  const net::IPEndPoint peer;
  for (int32_t state : {kSessionIdle, kSessionConnecting, kSessionListening}) {
    session->set_state(state);
    EXPECT_EQ(session->SendBytes(1, bytes, 8, 0),
              net::ERR_SOCKET_NOT_CONNECTED);
    EXPECT_EQ(session->SendToBytes(peer, 1, bytes, 8, 0),
              net::ERR_SOCKET_NOT_CONNECTED);
    EXPECT_EQ(session->NeedMoreData(8, 0), net::ERR_SOCKET_NOT_CONNECTED);
    EXPECT_EQ(session->SetTimer(1, base::TimeDelta(), true, false),
              net::ERR_SOCKET_NOT_CONNECTED);
    EXPECT_EQ(session->KillTimer(1), net::ERR_SOCKET_NOT_CONNECTED);
  }
  // Only an idle session may start listening or connecting.
  session->set_state(kSessionConnected);
  EXPECT_EQ(session->Listen(peer, 5), net::ERR_SOCKET_IS_CONNECTED);
  EXPECT_EQ(session->Connect(peer, base::TimeDelta()),
            net::ERR_SOCKET_IS_CONNECTED);
  // A caller datagram over 2048 body bytes is refused before anything else.
  std::vector<uint8_t> big(2100);
  EXPECT_EQ(session->SendToBytes(peer, 1, big.data(), 2049, 0),
            net::ERR_MSG_TOO_BIG);
  EXPECT_EQ(session->SendBytes(1, nullptr, -1, 0), net::ERR_INVALID_ARGUMENT);
}

TEST(SessionTest, DatagramPacketBuffersOverTheLimitAreRefused) {
  auto* socket = new MockSocket();
  auto session = base::MakeRefCounted<Session>(nullptr, kId, socket, true);
  session->set_state(kSessionConnected);
  IoEPacketBuffer* buffer = CreatePacketBuffer(1024);
  buffer->SetLength(kMaxDatagramBufferLength + 1);
  EXPECT_EQ(session->SendTo(net::IPEndPoint(), 1, buffer, 0),
            net::ERR_MSG_TOO_BIG);
  // The caller's reference is untouched.
  EXPECT_FALSE(buffer->IsShared());
  buffer->Release();
}

TEST(SessionTest, OptionsAndStatisticsGoToTheSocket) {
  auto* socket = new MockSocket();
  auto session = base::MakeRefCounted<Session>(nullptr, kId, socket, true);
  EXPECT_CALL(*socket, SetSendBufferSize(65536)).WillOnce(Return(net::OK));
  EXPECT_CALL(*socket, GetSendBufferSize(_))
      .WillOnce(DoAll(SetArgPointee<0>(131072), Return(net::OK)));
  EXPECT_CALL(*socket, GetReceiveBufferSize(_))
      .WillOnce(Return(net::ERR_SOCKET_NOT_CONNECTED));
  EXPECT_CALL(*socket, SetNoDelay(true)).WillOnce(Return(net::OK));
  EXPECT_CALL(*socket, GetNoDelay(_))
      .WillOnce(DoAll(SetArgPointee<0>(true), Return(net::OK)));
  EXPECT_CALL(*socket, SetMulticastTimeToLive(256))
      .WillOnce(Return(net::ERR_INVALID_ARGUMENT));
  EXPECT_CALL(*socket, SetTransportFlag(true)).WillOnce(Return(0));
  EXPECT_CALL(*socket, RegisterStatistics(static_cast<int>(kId)))
      .WillOnce(Return(true));
  EXPECT_CALL(*socket, IsStatisticsRegistered()).WillOnce(Return(true));

  EXPECT_EQ(session->SetSendBufferSize(65536), net::OK);
  EXPECT_EQ(session->GetSendBufferSize(), 131072);
  // A failed read answers 0, never the error as a size.
  EXPECT_EQ(session->GetReceiveBufferSize(), 0);
  EXPECT_EQ(session->SetSocketFlag(true), net::OK);
  EXPECT_TRUE(session->GetSocketFlag());
  EXPECT_EQ(session->SetMulticastTimeToLive(256), net::ERR_INVALID_ARGUMENT);
  EXPECT_EQ(session->SetSocketOption24(true), 0);
  EXPECT_TRUE(session->RegTrafficStatistics());
  EXPECT_TRUE(session->IsTrafficStatisticsRegistered());
}

TEST(SessionTest, EndpointsAreStoredOnTheSocket) {
  auto* socket = new MockSocket();
  auto session = base::MakeRefCounted<Session>(nullptr, kId, socket, true);
  net::IPEndPoint local(net::IPAddress(127, 0, 0, 1), 4000);
  net::IPEndPoint remote(net::IPAddress(10, 1, 2, 3), 80);
  session->SetLocalAddress(local);
  session->SetRemoteAddress(remote);
  std::unique_ptr<net::IPEndPoint> out;
  session->GetLocalAddress(&out);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, local);
  session->GetRemoteAddress(&out);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, remote);
}

TEST(SessionTest, QueuedSendsNeverGoBelowZero) {
  auto session = base::MakeRefCounted<Session>(nullptr, kId, nullptr, true);
  session->RemoveQueuedSend(100);
  EXPECT_EQ(session->queued_sends(), 0);
  EXPECT_EQ(session->queued_send_bytes(), 0u);
  session->AddQueuedSend(1000);
  session->AddQueuedSend(24);
  session->RemoveQueuedSend(1000);
  EXPECT_EQ(session->queued_sends(), 1);
  EXPECT_EQ(session->queued_send_bytes(), 24u);
  session->RemoveQueuedSend(1000);
  EXPECT_EQ(session->queued_send_bytes(), 0u);
}

TEST(SessionTest, CloseRunsTheCloseCallbackOnce) {
  auto session = base::MakeRefCounted<Session>(nullptr, kId, nullptr, true);
  int runs = 0;
  session->SetCloseCallback(base::BindOnce([](int* n) { ++*n; }, &runs));
  session->Close();
  session->Close();
  EXPECT_EQ(runs, 1);
  scoped_refptr<Session> holder = session;
  EXPECT_EQ(Session::CloseAndRelease(&holder), 0);
  EXPECT_FALSE(holder);
  scoped_refptr<Session> empty;
  EXPECT_EQ(Session::CloseAndRelease(&empty), 0);
}

}  // namespace
}  // namespace aio
