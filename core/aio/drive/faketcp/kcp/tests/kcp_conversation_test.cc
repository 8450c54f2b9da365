// Reliable-UDP conversations between two conversation tables over real
// loopback sockets: connect, accept, byte-exact transfers both ways in
// stream and message mode, a lossy path, and the close exchange.
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/stringprintf.h"
#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/kcp/kcp_socket_manager.h"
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

  // Opens the server's listener and returns where it listens.
  net::IPEndPoint Listen() {
    listener_ = static_cast<uint32_t>(server_.united.CreateSocket(0));
    EXPECT_TRUE(
        server_.united.SetMessageCenter(listener_, server_.waiter.centre()));
    EXPECT_EQ(0, server_.united.SetStreamMode(listener_, GetParam()));
    EXPECT_EQ(
        0, server_.united.Listen(
               listener_, net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
               base::MakeRefCounted<aio::IoEContext>(), 0));
    net::IPEndPoint listening;
    EXPECT_EQ(0, server_.united.GetLocalAddress(listener_, &listening));
    EXPECT_NE(0, listening.port());
    return listening;
  }

  // Connects the client to `target` (the listener or a relay in front of
  // it) and returns the two conversation ids.
  void ConnectTo(const net::IPEndPoint& target,
                 uint32_t* client_id,
                 uint32_t* accepted_id) {
    *client_id = static_cast<uint32_t>(client_.united.CreateSocket(0));
    ASSERT_TRUE(
        client_.united.SetMessageCenter(*client_id, client_.waiter.centre()));
    ASSERT_EQ(0, client_.united.SetStreamMode(*client_id, GetParam()));
    ASSERT_TRUE(client_.united.ConnectEx(
        *client_id, target, base::MakeRefCounted<aio::IoEContext>(), 0));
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

  // Sends `bytes` in pieces from one side and collects them on the other
  // while the send completions come in. A send completes once its bytes are
  // inside the connection's send window, so a reader that waited for every
  // send first would stall any transfer larger than both windows together.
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
    const base::TimeDelta kPoll = base::TimeDelta::FromMilliseconds(5);
    size_t sent = 0;
    std::string received;
    bool receiving = false;
    size_t message = 0, message_at = 0;
    base::TimeTicks last_progress = base::TimeTicks::Now();
    while (sent < sizes.size() || received.size() < bytes.size()) {
      if (!receiving && received.size() < bytes.size()) {
        ASSERT_EQ(0, to->united.RecvEx(to_id, ReceiveContext()));
        receiving = true;
      }
      bool progress = false;
      while (sent < sizes.size()) {
        auto item =
            from->waiter.Next(from_id, receiving ? base::TimeDelta() : kPoll);
        if (!item)
          break;
        ASSERT_EQ(0, item->context->result);
        EXPECT_EQ(sizes[sent], item->bytes);
        ++sent;
        progress = true;
      }
      if (receiving) {
        if (auto item = to->waiter.Next(to_id, kPoll)) {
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
          receiving = false;
          progress = true;
        }
      }
      const base::TimeTicks now = base::TimeTicks::Now();
      if (progress)
        last_progress = now;
      ASSERT_LT(now - last_progress, base::TimeDelta::FromSeconds(15))
          << sent << " of " << sizes.size() << " sends, " << received.size()
          << " of " << bytes.size() << " bytes; sender "
          << Describe(from, from_id) << "; receiver " << Describe(to, to_id);
    }
    EXPECT_TRUE(received == bytes) << "bytes differ";
  }

  // The connection's state as text, for failure messages.
  static std::string Describe(Side* side, uint32_t id) {
    aio::KcpSocketManager* manager =
        side->united.manager_for_testing((id >> 16) & 0xF);
    if (!manager)
      return "no manager";
    std::string text;
    manager->RunAndWaitForTesting(base::BindOnce(
        [](aio::KcpSocketManager* manager, uint32_t id, std::string* text) {
          const aio::KcpConnectedSocket* c = manager->FindForTesting(id);
          if (!c) {
            *text = "no connection";
            return;
          }
          *text = base::StringPrintf("state %d rtt %d armed %d", c->state(),
                                     c->smoothed_rtt(), manager->IsArmed(c));
          if (const ikcpcb* k = c->kcp()) {
            base::StringAppendF(
                text,
                " windows %u/%u remote %u queued %u/%u in flight %u "
                "received %u/%u",
                k->snd_wnd, k->rcv_wnd, k->rmt_wnd, k->nsnd_que,
                static_cast<unsigned>(c->send_queue_size()), k->nsnd_buf,
                k->nrcv_que, k->nrcv_buf);
          }
        },
        manager, id, base::Unretained(&text)));
    return text;
  }

  Side server_;
  Side client_;
  uint32_t listener_ = 0;
};

TEST_P(ConversationTest, ConnectAcceptTransferBothWaysAndClose) {
  uint32_t client_id = 0, accepted_id = 0;
  ConnectTo(Listen(), &client_id, &accepted_id);
  if (HasFatalFailure())
    return;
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
  kcp_test::LossyRelay relay(Listen(), 0.1, 7);
  uint32_t client_id = 0, accepted_id = 0;
  ConnectTo(relay.endpoint(), &client_id, &accepted_id);
  if (HasFatalFailure())
    return;

  Transfer(&client_, client_id, &server_, accepted_id,
           kcp_test::PatternBytes(60000, 3), 1500);
  Transfer(&server_, accepted_id, &client_, client_id,
           kcp_test::PatternBytes(40000, 4), 700);
  EXPECT_GT(relay.dropped(), 0);
  client_.united.CloseSocket(client_id, 1);
  server_.united.CloseSocket(accepted_id, 1);
}

// On a path slower than 5 ms the windows stay small (32 segments to send,
// the 128 of the fragment limit to receive): a peer that does not read holds
// the sends back once both windows are full, and every held send completes once
// it reads again.
TEST_P(ConversationTest, SendsWaitForAReaderOnASlowPath) {
  kcp_test::LossyRelay relay(Listen(), 0, 1,
                             base::TimeDelta::FromMilliseconds(4));
  uint32_t client_id = 0, accepted_id = 0;
  ConnectTo(relay.endpoint(), &client_id, &accepted_id);
  if (HasFatalFailure())
    return;
  std::string windows = Describe(&client_, client_id);
  // The receive window never goes below the 128 fragments a KCP message
  // may have.
  EXPECT_NE(std::string::npos, windows.find("windows 32/128")) << windows;

  // 400 one-segment messages: far more than both windows hold.
  constexpr size_t kPieces = 400;
  const std::string bytes = kcp_test::PatternBytes(kPieces * 1000, 5);
  for (size_t i = 0; i < kPieces; ++i) {
    int out = 0;
    client_.united.SendEx(client_id, SendContext(bytes.substr(i * 1000, 1000)),
                          &out);
  }
  size_t sent = 0;
  while (auto item = client_.waiter.Next(
             client_id, base::TimeDelta::FromMilliseconds(500))) {
    ASSERT_EQ(0, item->context->result);
    ++sent;
  }
  EXPECT_GE(sent, 32u);
  EXPECT_LT(sent, kPieces) << "the sends did not wait for the reader";

  // Reading reopens the window; the rest of the sends go out.
  std::string received;
  while (received.size() < bytes.size()) {
    ASSERT_EQ(0, server_.united.RecvEx(accepted_id, ReceiveContext()));
    auto item = server_.waiter.Next(accepted_id);
    ASSERT_TRUE(item) << received.size() << " of " << bytes.size() << "; "
                      << Describe(&client_, client_id);
    ASSERT_EQ(0, item->context->result);
    received.append(
        reinterpret_cast<const char*>(item->context->buffer->data()),
        item->bytes);
    while (client_.waiter.Next(client_id, base::TimeDelta()))
      ++sent;
  }
  EXPECT_TRUE(received == bytes) << "bytes differ";
  while (sent < kPieces && client_.waiter.Next(client_id))
    ++sent;
  EXPECT_EQ(kPieces, sent);
  client_.united.CloseSocket(client_id, 1);
  server_.united.CloseSocket(accepted_id, 1);
}

// A receive window smaller than one send chunk (here 2 segments against
// the 3 of a 4080-byte chunk) must still take whole messages.
TEST_P(ConversationTest, TinyReceiveWindowStillTakesWholeMessages) {
  kcp_test::LossyRelay relay(Listen(), 0, 1,
                             base::TimeDelta::FromMilliseconds(4));
  uint32_t client_id = 0, accepted_id = 0;
  ConnectTo(relay.endpoint(), &client_id, &accepted_id);
  if (HasFatalFailure())
    return;
  ASSERT_EQ(0, server_.united.SetReceiveBufferSize(accepted_id, 2048));
  Transfer(&client_, client_id, &server_, accepted_id,
           kcp_test::PatternBytes(40000, 6), 4000);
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
