// Reliable-UDP conversations between two conversation tables over real
// loopback sockets: connect, accept, byte-exact transfers both ways in
// stream and message mode, a lossy path, and the close exchange.
#include <memory>
#include <string>
#include <vector>

#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_united.h"
#include "core/aio/drive/faketcp/kcp/tests/support/kcp_link.h"
#include "core/aio/drive/faketcp/kcp/tests/support/rudp_harness.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"

namespace {

scoped_refptr<aio::IoEContext> SendContext(const std::string& bytes) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = base::MakeRefCounted<aio::PacketBuffer>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  return context;
}

scoped_refptr<aio::IoEContext> ReceiveContext() {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = base::MakeRefCounted<aio::PooledBlock>(2048);
  return context;
}

struct Side {
  Side() : united(256, nullptr, &source) {
    source.Link(&united, nullptr);
    united.Init();
  }
  ~Side() {
    united.Uninit();
    source.TerminateAll();
  }
  kcp_test::LoopbackSource source;
  aio::KcpUnited united;
  kcp_test::CompletionWaiter waiter;
};

class ConversationTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetAioLoopbackFlagInternal(0); }

  // Listens on the server, connects the client (through `via` when set)
  // and returns the two conversation ids.
  void Connect(const net::IPEndPoint* via,
               uint32_t* client_id,
               uint32_t* accepted_id) {
    listener_ = static_cast<uint32_t>(server_.united.CreateSocket(0));
    ASSERT_TRUE(
        server_.united.SetMessageCenter(listener_, server_.waiter.centre()));
    ASSERT_TRUE(server_.united.SetStreamMode(listener_, GetParam()) == 0);
    ASSERT_EQ(
        0, server_.united.Listen(
               listener_, net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
               base::MakeRefCounted<aio::IoEContext>(), 0));
    net::IPEndPoint listening;
    ASSERT_EQ(0, server_.united.GetLocalAddress(listener_, &listening));
    ASSERT_NE(0, listening.port());

    *client_id = static_cast<uint32_t>(client_.united.CreateSocket(0));
    ASSERT_TRUE(
        client_.united.SetMessageCenter(*client_id, client_.waiter.centre()));
    ASSERT_EQ(0, client_.united.SetStreamMode(*client_id, GetParam()));
    ASSERT_TRUE(
        client_.united.ConnectEx(*client_id, via ? *via : listening,
                                 base::MakeRefCounted<aio::IoEContext>(), 0));
    auto connected = client_.waiter.Next(*client_id);
    ASSERT_TRUE(connected);
    ASSERT_EQ(0, connected->context->result);

    auto accepted = server_.waiter.Next(listener_);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(0, accepted->context->result);
    ASSERT_EQ(256u, accepted->bytes);
    *accepted_id = static_cast<uint32_t>(accepted->context->socket);
    ASSERT_TRUE(
        server_.united.SetMessageCenter(*accepted_id, server_.waiter.centre()));
  }

  // Sends `bytes` in pieces from one side and collects them on the other.
  void Transfer(Side* from,
                uint32_t from_id,
                Side* to,
                uint32_t to_id,
                const std::string& bytes,
                size_t piece) {
    std::vector<size_t> sizes;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      const std::string part = bytes.substr(at, piece);
      sizes.push_back(part.size());
      int out = 0;
      EXPECT_EQ(-1, from->united.SendEx(from_id, SendContext(part), &out));
      EXPECT_EQ(-1, out);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
      auto sent = from->waiter.Next(from_id);
      ASSERT_TRUE(sent);
      ASSERT_EQ(0, sent->context->result);
      EXPECT_EQ(sizes[i], sent->bytes);
    }
    std::string received;
    size_t message = 0, message_at = 0;
    while (received.size() < bytes.size()) {
      ASSERT_EQ(0, to->united.RecvEx(to_id, ReceiveContext()));
      auto item = to->waiter.Next(to_id);
      ASSERT_TRUE(item) << received.size() << " of " << bytes.size();
      ASSERT_EQ(0, item->context->result);
      ASSERT_GT(item->bytes, 0u);
      received.append(
          reinterpret_cast<const char*>(item->context->buffer->data()),
          item->bytes);
      if (!GetParam()) {
        // Message mode: a receive holds whole messages only.
        size_t got = item->bytes;
        while (got > 0 && message < sizes.size()) {
          ASSERT_GE(got, sizes[message] - message_at);
          got -= sizes[message] - message_at;
          message_at = 0;
          ++message;
        }
      }
    }
    EXPECT_TRUE(received == bytes) << "bytes differ";
  }

  Side server_;
  Side client_;
  uint32_t listener_ = 0;
};

TEST_P(ConversationTest, ConnectAcceptTransferBothWaysAndClose) {
  uint32_t client_id = 0, accepted_id = 0;
  Connect(nullptr, &client_id, &accepted_id);
  EXPECT_EQ(aio::KcpSocket::kDatagram,
            client_.united.kind_for_testing(client_id));
  EXPECT_EQ(client_id, server_.united.peer_of_for_testing(accepted_id));
  EXPECT_EQ(accepted_id, client_.united.peer_of_for_testing(client_id));

  const std::string up = kcp_test::PatternBytes(100000, 1);
  const std::string down = kcp_test::PatternBytes(70001, 2);
  Transfer(&client_, client_id, &server_, accepted_id, up, 3000);
  Transfer(&server_, accepted_id, &client_, client_id, down, 1000);

  // The server waits for more; the client's close ends it with -101.
  ASSERT_EQ(0, server_.united.RecvEx(accepted_id, ReceiveContext()));
  client_.united.CloseSocket(client_id, 0);
  auto lost = server_.waiter.Next(accepted_id);
  ASSERT_TRUE(lost);
  EXPECT_EQ(aio::kKcpConnectionLost, lost->context->result);
  EXPECT_EQ(aio::KcpDatagramSocket::kNone,
            server_.united.peer_of_for_testing(accepted_id));
  EXPECT_EQ(-1, client_.united.kind_for_testing(client_id));
  server_.united.CloseSocket(accepted_id, 0);
  EXPECT_EQ(0u, server_.united.connection_count(0));
}

TEST_P(ConversationTest, LossyPathStillDeliversEveryByte) {
  listener_ = 0;
  // Learn the listening port first through a throwaway connect-less listen.
  uint32_t client_id = 0, accepted_id = 0;
  const uint32_t probe_listener =
      static_cast<uint32_t>(server_.united.CreateSocket(0));
  ASSERT_TRUE(
      server_.united.SetMessageCenter(probe_listener, server_.waiter.centre()));
  ASSERT_EQ(0, server_.united.SetStreamMode(probe_listener, GetParam()));
  ASSERT_EQ(0, server_.united.Listen(
                   probe_listener,
                   net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
                   base::MakeRefCounted<aio::IoEContext>(), 0));
  net::IPEndPoint listening;
  ASSERT_EQ(0, server_.united.GetLocalAddress(probe_listener, &listening));
  kcp_test::LossyRelay relay(listening, 0.1, 7);
  const net::IPEndPoint via = relay.endpoint();

  client_id = static_cast<uint32_t>(client_.united.CreateSocket(0));
  ASSERT_TRUE(
      client_.united.SetMessageCenter(client_id, client_.waiter.centre()));
  ASSERT_EQ(0, client_.united.SetStreamMode(client_id, GetParam()));
  ASSERT_TRUE(client_.united.ConnectEx(
      client_id, via, base::MakeRefCounted<aio::IoEContext>(), 0));
  auto connected = client_.waiter.Next(client_id);
  ASSERT_TRUE(connected);
  ASSERT_EQ(0, connected->context->result);
  auto accepted = server_.waiter.Next(probe_listener);
  ASSERT_TRUE(accepted);
  accepted_id = static_cast<uint32_t>(accepted->context->socket);
  ASSERT_TRUE(
      server_.united.SetMessageCenter(accepted_id, server_.waiter.centre()));

  Transfer(&client_, client_id, &server_, accepted_id,
           kcp_test::PatternBytes(60000, 3), 1500);
  Transfer(&server_, accepted_id, &client_, client_id,
           kcp_test::PatternBytes(40000, 4), 700);
  EXPECT_GT(relay.dropped(), 0);
  client_.united.CloseSocket(client_id, 1);
  server_.united.CloseSocket(accepted_id, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes,
                         ConversationTest,
                         ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Stream" : "Message";
                         });

TEST(ConnectTimeoutTest, SilentPeerFailsWithTimeoutAfterProbing) {
  SetAioLoopbackFlagInternal(0);
  Side client;
  kcp_test::RawUdpPeer silent;
  const uint32_t id = static_cast<uint32_t>(client.united.CreateSocket(0));
  ASSERT_TRUE(client.united.SetMessageCenter(id, client.waiter.centre()));
  ASSERT_TRUE(client.united.ConnectEx(
      id, silent.endpoint(), base::MakeRefCounted<aio::IoEContext>(), 0));
  auto item = client.waiter.Next(id, base::TimeDelta::FromSeconds(20));
  ASSERT_TRUE(item);
  EXPECT_EQ(aio::kKcpConnectTimedOut, item->context->result);
  // Probes alternated between the two sizes.
  int large = 0, small = 0;
  while (auto bytes = silent.Receive(base::TimeDelta::FromMilliseconds(50))) {
    if (bytes->size() == 1428 - 28)
      ++large;
    else if (bytes->size() == 576 - 28)
      ++small;
  }
  EXPECT_EQ(20, large);
  EXPECT_EQ(20, small);
}

}  // namespace
