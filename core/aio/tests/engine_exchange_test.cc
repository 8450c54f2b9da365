// Two engines in one process exchange framed messages over loopback TCP and
// UDP: sizes from an empty body to the 15 MiB limit, with and without gzip,
// byte-identical and in order; a body over the limit is refused with -142
// and puts nothing on the wire; closing either side reaches the other
// side's handler.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

constexpr uint8_t kServerId = 13;
constexpr uint8_t kClientId = 12;

// Compressible text, different per seed.
std::string Text(size_t n, int seed) {
  const std::string words = "conference video voice whiteboard share file ";
  std::string s;
  s.reserve(n);
  for (size_t i = 0; s.size() < n; ++i) {
    s += words[(i * 7 + static_cast<size_t>(seed)) % words.size()];
    if (i % 97 == 0)
      s += std::to_string(i + static_cast<size_t>(seed));
  }
  s.resize(n);
  return s;
}

struct Message {
  uint16_t cmd;
  std::string body;
  int flags;
};

class EngineExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_engine_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(client_engine_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(server_engine_.RegisterHandler(&server_, kServerId, true, 16));
    ASSERT_TRUE(client_engine_.RegisterHandler(&client_, kClientId, true, 16));
  }
  void TearDown() override {
    client_engine_.DeRegisterHandler(kClientId);
    server_engine_.DeRegisterHandler(kServerId);
    client_engine_.Uninitialize();
    server_engine_.Uninitialize();
  }

  uint16_t Listen(int type) {
    return static_cast<uint16_t>(server_.Call<int>([&]() -> int {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(kDriveNative, true, type, 0);
      const int listened = s ? s->ListenOnPort(0, 10) : net::ERR_FAILED;
      if (listened != 0 && listened != -1)
        return 0;
      server_.Keep(s);
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  uint64_t Connect(uint16_t port, int type) {
    const uint64_t key = client_.Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          client_.impl()->CreateSession(kDriveNative, true, type, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
                     base::TimeDelta::FromSeconds(10));
      if (r != 0 && r != -1)
        return 0;
      client_.Keep(s);
      return s->GetKey();
    });
    if (!key || !client_.WaitForCount(Event::kConnected, 1))
      return 0;
    const int code = client_.Of(Event::kConnected)[0].code;
    return code == 0 || code == -1 ? key : 0;
  }

  int SendStream(uint64_t key, const Message& m) {
    return client_.Call<int>([&]() -> int {
      scoped_refptr<Session> s = client_.Get(key);
      const std::string bytes = test::WithRoom(m.body);
      return s->SendBytes(m.cmd, bytes.data(), static_cast<int>(m.body.size()),
                          m.flags);
    });
  }

  int SendDatagram(uint64_t key, const Message& m) {
    return client_.Call<int>([&]() -> int {
      scoped_refptr<Session> s = client_.Get(key);
      std::unique_ptr<net::IPEndPoint> peer;
      s->GetRemoteAddress(&peer);
      const std::string bytes = test::WithRoom(m.body);
      return s->SendToBytes(*peer, m.cmd, bytes.data(),
                            static_cast<int>(m.body.size()), m.flags);
    });
  }

  IoESharedData server_engine_;
  IoESharedData client_engine_;
  test::RecordingHandler server_;
  test::RecordingHandler client_;
};

TEST_F(EngineExchangeTest, TcpMessagesUpToTheLimitArriveIdenticalAndInOrder) {
  const uint16_t port = Listen(kSocketTcp);
  ASSERT_NE(port, 0);
  const uint64_t key = Connect(port, kSocketTcp);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));

  const std::vector<size_t> sizes = {0,     1,           65528,
                                     65529, 1024 * 1024, kMaxReassembledPdu};
  std::vector<Message> sent;
  uint16_t cmd = 600;
  for (int flags : {0, 1}) {
    for (size_t size : sizes) {
      // Random bytes do not shrink; the compressed runs use text so that
      // the largest body still fits the limit after compression.
      std::string body = flags ? Text(size, cmd) : test::Body(size, cmd);
      sent.push_back({cmd++, std::move(body), flags});
    }
  }
  // Many small ones in between, to show the order holds across sizes.
  for (int i = 0; i < 200; ++i)
    sent.push_back({static_cast<uint16_t>(700 + i), test::Body(i * 13, i),
                    i % 3 == 0 ? 1 : 0});

  for (const Message& m : sent)
    ASSERT_EQ(SendStream(key, m), 0) << m.cmd;
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, sent.size(), 240));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  ASSERT_EQ(got.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(got[i].cmd, sent[i].cmd) << i;
    EXPECT_TRUE(got[i].bytes == sent[i].body)
        << "message " << i << " of " << sent[i].body.size() << " bytes";
  }
  EXPECT_EQ(server_.Count(Event::kError), 0u);
}

TEST_F(EngineExchangeTest, OverTheLimitIsRefusedAndNothingIsSent) {
  const uint16_t port = Listen(kSocketTcp);
  const uint64_t key = Connect(port, kSocketTcp);
  ASSERT_NE(key, 0u);
  EXPECT_EQ(SendStream(key, {1, std::string(kMaxReassembledPdu + 1, 'z'), 0}),
            net::ERR_MSG_TOO_BIG);
  EXPECT_EQ(SendStream(key, {2, test::Body(kMaxReassembledPdu + 1, 4), 1}),
            net::ERR_MSG_TOO_BIG);
  ASSERT_EQ(SendStream(key, {3, "marker", 0}), 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 1));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cmd, 3);
  EXPECT_EQ(got[0].bytes, "marker");
  EXPECT_EQ(server_.Count(Event::kError), 0u);
}

TEST_F(EngineExchangeTest, UdpDatagramsArriveIdenticalAndInOrder) {
  const uint16_t port = Listen(kSocketUdp);
  ASSERT_NE(port, 0);
  const uint64_t key = Connect(port, kSocketUdp);
  ASSERT_NE(key, 0u);
  std::vector<Message> sent;
  for (int flags : {0, 1}) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{100}, size_t{954}}) {
      const uint16_t cmd = static_cast<uint16_t>(800 + sent.size());
      sent.push_back(
          {cmd, flags ? Text(size, cmd) : test::Body(size, cmd), flags});
    }
  }
  // One at a time: loopback datagrams are not lost, and waiting for each
  // keeps the order check meaningful.
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(SendDatagram(key, sent[i]), 0) << i;
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1)) << i;
  }
  const std::vector<Event> got = server_.Of(Event::kDatagram);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(got[i].cmd, sent[i].cmd);
    EXPECT_EQ(got[i].bytes, sent[i].body) << i;
  }
  // The largest framed body fills a receive block with its header and
  // arrives; one byte more is refused before any framing, never reported
  // sent and then dropped.
  const Message largest{9, test::Body(2040, 9), 0};
  ASSERT_EQ(SendDatagram(key, largest), 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, sent.size() + 1));
  EXPECT_EQ(server_.Of(Event::kDatagram).back().bytes, largest.body);
  for (size_t size : {size_t{2041}, size_t{2048}, size_t{2049}}) {
    EXPECT_EQ(SendDatagram(key, {9, std::string(size, 'x'), 0}),
              net::ERR_MSG_TOO_BIG)
        << size;
  }
}

TEST_F(EngineExchangeTest, ClientCloseReachesTheServer) {
  const uint16_t port = Listen(kSocketTcp);
  const uint64_t key = Connect(port, kSocketTcp);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  client_.Do([&] { client_.CloseAndForget(client_.Get(key)); });
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
}

TEST_F(EngineExchangeTest, ServerCloseReachesTheClient) {
  const uint16_t port = Listen(kSocketTcp);
  const uint64_t key = Connect(port, kSocketTcp);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  const uint64_t accepted = server_.Of(Event::kAccepted)[0].key;
  server_.Do([&] { server_.CloseAndForget(server_.Get(accepted)); });
  ASSERT_TRUE(client_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(client_.Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
  EXPECT_EQ(client_.Of(Event::kError)[0].key, key);
}

}  // namespace
}  // namespace aio
