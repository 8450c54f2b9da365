// Two engines in one process talk over loopback through their reliable-UDP
// drives: connect and accept, framed messages and a raw stream of several
// megabytes both ways and byte-exact, datagrams beside the stream of a
// connection, the close of either side, and a connect to a port where
// nobody listens, which fails clearly before the session's deadline.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/faketcp/drive/drive_fake_tcp.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

constexpr uint8_t kServerId = 21;
constexpr uint8_t kClientId = 22;
constexpr int kStreamKind = 2;
// Generous: sanitizer builds on a loaded two-core machine.
constexpr int kWaitSeconds = 120;

EngineOptions EngineRudpOptions() {
  EngineOptions options;
  options.iocp_drive = 1;
  options.rudp_drives = 1;
  options.rudp_table_size = 256;
  return options;
}

// A UDP port of loopback that nobody uses right now.
uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

net::IPEndPoint Loopback(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

std::string Joined(const std::vector<Event>& events, uint64_t key) {
  std::string all;
  for (const Event& e : events) {
    if (e.key == key)
      all += e.bytes;
  }
  return all;
}

class RudpEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAioLoopbackFlagInternal(0);
    ASSERT_TRUE(server_engine_.Initialize(EngineRudpOptions()));
    ASSERT_TRUE(client_engine_.Initialize(EngineRudpOptions()));
    ASSERT_TRUE(server_engine_.GetDrive(kDriveRudp));
    ASSERT_TRUE(client_engine_.GetDrive(kDriveRudp));
    ASSERT_TRUE(server_engine_.RegisterHandler(&server_, kServerId, true, 16));
    ASSERT_TRUE(client_engine_.RegisterHandler(&client_, kClientId, true, 16));
  }
  void TearDown() override {
    client_engine_.DeRegisterHandler(kClientId);
    server_engine_.DeRegisterHandler(kServerId);
    client_engine_.Uninitialize();
    server_engine_.Uninitialize();
  }

  // A listening session of the server; its port, or 0.
  uint16_t Listen(bool framed) {
    const uint16_t port = FreeUdpPort();
    const int result = server_.Call<int>([&]() -> int {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(kDriveRudp, framed, kStreamKind, 0);
      if (!s)
        return net::ERR_FAILED;
      const int listened = s->Listen(Loopback(port), 10);
      if (listened == 0)
        server_.Keep(s);
      return listened;
    });
    return result == 0 ? port : 0;
  }

  // Starts a connect of a new client session; its key, or 0.
  uint64_t StartConnect(uint16_t port, bool framed, int seconds = 30) {
    return client_.Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          client_.impl()->CreateSession(kDriveRudp, framed, kStreamKind, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(Loopback(port), base::TimeDelta::FromSeconds(seconds));
      if (r != 0 && r != -1)
        return 0;
      client_.Keep(s);
      return s->GetKey();
    });
  }

  // Connects and waits for both ends; the client's key (0 on failure) and
  // the accepted session's key.
  uint64_t Connect(bool framed, uint64_t* accepted) {
    const uint16_t port = Listen(framed);
    if (!port)
      return 0;
    const uint64_t key = StartConnect(port, framed);
    if (!key || !client_.WaitForCount(Event::kConnected, 1, kWaitSeconds))
      return 0;
    if (client_.Of(Event::kConnected)[0].code != 0)
      return 0;
    if (!server_.WaitForCount(Event::kAccepted, 1, kWaitSeconds))
      return 0;
    *accepted = server_.Of(Event::kAccepted)[0].key;
    return key;
  }

  // A framed connection whose accepted side takes datagrams.
  uint64_t ConnectForDatagrams(uint64_t* accepted) {
    const uint64_t key = Connect(true, accepted);
    if (key) {
      server_.Do(
          [&] { server_.Get(*accepted)->NeedMoreData(8, ::kDatagramChannel); });
    }
    return key;
  }

  static int SendFramed(test::RecordingHandler* side,
                        uint64_t key,
                        uint16_t cmd,
                        const std::string& body) {
    return side->Call<int>([&]() -> int {
      scoped_refptr<Session> s = side->Get(key);
      if (!s)
        return net::ERR_FAILED;
      const std::string bytes = test::WithRoom(body);
      return s->SendBytes(cmd, bytes.data(), static_cast<int>(body.size()), 0);
    });
  }

  static int SendRaw(test::RecordingHandler* side,
                     uint64_t key,
                     const std::string& bytes,
                     size_t piece) {
    return side->Call<int>([&]() -> int {
      scoped_refptr<Session> s = side->Get(key);
      if (!s)
        return net::ERR_FAILED;
      for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t n = std::min(piece, bytes.size() - at);
        const int r = s->SendBytes(bytes.data() + at, static_cast<int>(n));
        if (r != 0 && r != -1)
          return r;
      }
      return 0;
    });
  }

  // Waits until `side` holds `size` raw bytes from `key`.
  static std::string Collect(test::RecordingHandler* side,
                             uint64_t key,
                             size_t size) {
    std::string got;
    for (int i = 0; i < kWaitSeconds * 10; ++i) {
      got = Joined(side->Of(Event::kMessage), key);
      if (got.size() >= size)
        break;
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(100));
    }
    return got;
  }

  IoESharedData server_engine_;
  IoESharedData client_engine_;
  test::RecordingHandler server_;
  test::RecordingHandler client_;
};

TEST_F(RudpEngineTest, FramedMessagesBothWaysArriveIdenticalAndInOrder) {
  uint64_t accepted = 0;
  const uint64_t key = Connect(true, &accepted);
  ASSERT_NE(key, 0u);
  EXPECT_EQ(kStreamKind, server_.Call<int>([&]() {
    return server_.Get(accepted)->GetSocketType();
  }));

  // From empty to several pieces of the framing's largest size.
  const std::vector<size_t> sizes = {0, 1, 100, 4095, 65528, 65529, 300000};
  struct Case {
    test::RecordingHandler* from;
    test::RecordingHandler* to;
    uint64_t key;
    uint16_t first_cmd;
  };
  const Case cases[] = {{&client_, &server_, key, 100},
                        {&server_, &client_, accepted, 200}};
  for (const Case& c : cases) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      ASSERT_EQ(
          0, SendFramed(c.from, c.key, static_cast<uint16_t>(c.first_cmd + i),
                        test::Body(sizes[i], c.first_cmd + i)))
          << i;
    }
    ASSERT_TRUE(
        c.to->WaitForCount(Event::kMessage, sizes.size(), kWaitSeconds));
    const std::vector<Event> got = c.to->Of(Event::kMessage);
    ASSERT_EQ(sizes.size(), got.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_EQ(c.first_cmd + i, got[i].cmd);
      EXPECT_TRUE(got[i].bytes == test::Body(sizes[i], c.first_cmd + i))
          << "message " << i << " of " << sizes[i] << " bytes";
    }
  }
  EXPECT_EQ(0u, server_.Count(Event::kError));
  EXPECT_EQ(0u, client_.Count(Event::kError));
}

TEST_F(RudpEngineTest, RawStreamOfMegabytesBothWaysIsByteExact) {
  uint64_t accepted = 0;
  const uint64_t key = Connect(false, &accepted);
  ASSERT_NE(key, 0u);
  const std::string up = test::Body(3 * 1024 * 1024 + 17, 5);
  const std::string down = test::Body(2 * 1024 * 1024 + 3, 6);
  ASSERT_EQ(0, SendRaw(&client_, key, up, 60000));
  ASSERT_EQ(0, SendRaw(&server_, accepted, down, 32768));
  const std::string got_up = Collect(&server_, accepted, up.size());
  const std::string got_down = Collect(&client_, key, down.size());
  ASSERT_EQ(up.size(), got_up.size());
  ASSERT_EQ(down.size(), got_down.size());
  EXPECT_TRUE(got_up == up) << "upstream bytes differ";
  EXPECT_TRUE(got_down == down) << "downstream bytes differ";
}

TEST_F(RudpEngineTest, DatagramsTravelBesideTheStream) {
  uint64_t accepted = 0;
  const uint64_t key = ConnectForDatagrams(&accepted);
  ASSERT_NE(key, 0u);
  const std::vector<size_t> sizes = {0, 1, 500, 1000};
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string body = test::Body(sizes[i], static_cast<int>(i) + 40);
    const int sent = client_.Call<int>([&]() -> int {
      scoped_refptr<Session> s = client_.Get(key);
      std::unique_ptr<net::IPEndPoint> peer;
      s->GetRemoteAddress(&peer);
      if (!peer)
        return net::ERR_FAILED;
      const std::string bytes = test::WithRoom(body);
      return s->SendToBytes(*peer, static_cast<uint16_t>(300 + i), bytes.data(),
                            static_cast<int>(body.size()), 0);
    });
    ASSERT_EQ(0, sent) << i;
    // Datagrams may be lost in principle; one at a time on loopback they
    // are not, and waiting for each keeps the order meaningful.
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1, kWaitSeconds))
        << i;
  }
  const std::vector<Event> got = server_.Of(Event::kDatagram);
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(300 + i, got[i].cmd);
    EXPECT_EQ(got[i].bytes, test::Body(sizes[i], static_cast<int>(i) + 40));
    EXPECT_EQ(accepted, got[i].key);
  }
}

// A datagram whose body is a chain of chunks (the voice units ride like
// that) leaves whole: the receiver gets the header's bytes and every chunk,
// whether the sender still holds the buffer or not.
TEST_F(RudpEngineTest, ChunkedDatagramsArriveWhole) {
  uint64_t accepted = 0;
  const uint64_t key = ConnectForDatagrams(&accepted);
  ASSERT_NE(key, 0u);
  struct Case {
    const char* name;
    std::vector<size_t> chunks;
    bool keep_reference;
  } const kCases[] = {
      {"one chunk", {600}, false},
      {"several chunks", {1, 250, 300}, false},
      {"held by the sender too", {400, 9}, true},
  };
  const std::string head = "head";
  size_t received = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string expected = head;
    const int sent = client_.Call<int>([&]() -> int {
      scoped_refptr<Session> s = client_.Get(key);
      std::unique_ptr<net::IPEndPoint> peer;
      s->GetRemoteAddress(&peer);
      if (!peer)
        return net::ERR_FAILED;
      IoEPacketBuffer* packet = CreatePacketBuffer(64);
      packet->GetStream()->Skip(8);
      packet->GetStream()->WriteBytes(head.data(), head.size());
      for (size_t i = 0; i < c.chunks.size(); ++i) {
        std::string bytes = test::Body(c.chunks[i], static_cast<int>(i) + 60);
        expected += bytes;
        packet->AppendChunk(base::WrapRefCountedMemory(
            base::RefCountedString::TakeString(&bytes)));
      }
      IoEPacketBuffer* extra =
          c.keep_reference ? AddRefPacketBuffer(packet) : nullptr;
      const int r = s->SendTo(*peer, 330, packet, 0);
      packet->Release();
      if (extra)
        extra->Release();
      return r;
    });
    ASSERT_EQ(0, sent);
    ASSERT_TRUE(
        server_.WaitForCount(Event::kDatagram, ++received, kWaitSeconds));
    const Event got = server_.Of(Event::kDatagram).back();
    EXPECT_EQ(330, got.cmd);
    EXPECT_EQ(expected.size(), got.bytes.size());
    EXPECT_TRUE(got.bytes == expected);
  }
}

TEST_F(RudpEngineTest, EitherSidesCloseReachesThePeerAsAnError) {
  for (bool client_closes : {true, false}) {
    SCOPED_TRACE(client_closes ? "client closes" : "server closes");
    uint64_t accepted = 0;
    const uint16_t port = Listen(true);
    ASSERT_NE(port, 0);
    const size_t connected_before = client_.Count(Event::kConnected);
    const size_t accepted_before = server_.Count(Event::kAccepted);
    const uint64_t key = StartConnect(port, true);
    ASSERT_NE(key, 0u);
    ASSERT_TRUE(client_.WaitForCount(Event::kConnected, connected_before + 1,
                                     kWaitSeconds));
    ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, accepted_before + 1,
                                     kWaitSeconds));
    accepted = server_.Of(Event::kAccepted).back().key;
    test::RecordingHandler* closer = client_closes ? &client_ : &server_;
    test::RecordingHandler* peer = client_closes ? &server_ : &client_;
    const uint64_t closed = client_closes ? key : accepted;
    const uint64_t other = client_closes ? accepted : key;
    const size_t errors_before = peer->Count(Event::kError);
    closer->Do([&] { closer->CloseAndForget(closer->Get(closed)); });
    ASSERT_TRUE(
        peer->WaitForCount(Event::kError, errors_before + 1, kWaitSeconds));
    const Event lost = peer->Of(Event::kError).back();
    EXPECT_EQ(other, lost.key);
    EXPECT_TRUE(lost.code == net::ERR_CONNECTION_RESET ||
                lost.code == net::ERR_CONNECTION_CLOSED)
        << lost.code;
  }
}

TEST_F(RudpEngineTest, ConnectToNobodyFailsBeforeTheDeadline) {
  const uint16_t port = FreeUdpPort();
  const base::TimeTicks start = base::TimeTicks::Now();
  const uint64_t key = StartConnect(port, true, 60);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(client_.WaitForCount(Event::kConnected, 1, kWaitSeconds));
  const Event result = client_.Of(Event::kConnected)[0];
  EXPECT_EQ(key, result.key);
  // The transport gives up by itself (its probes go unanswered): a time-out
  // of its own, not the session's deadline of a minute.
  EXPECT_EQ(net::ERR_TIMED_OUT, result.code);
  EXPECT_LT(base::TimeTicks::Now() - start, base::TimeDelta::FromSeconds(55));
  EXPECT_EQ(kSessionIdle,
            client_.Call<int>([&] { return client_.Get(key)->GetState(); }));
}

TEST_F(RudpEngineTest, ListenAndConnectRefuseBadEndpointsAtOnce) {
  const int listened = server_.Call<int>([&]() -> int {
    scoped_refptr<Session> s =
        server_.impl()->CreateSession(kDriveRudp, true, kStreamKind, 0);
    return s ? s->Listen(Loopback(0), 10) : net::ERR_FAILED;
  });
  EXPECT_EQ(net::ERR_ADDRESS_INVALID, listened);
  const int connected = client_.Call<int>([&]() -> int {
    scoped_refptr<Session> s =
        client_.impl()->CreateSession(kDriveRudp, true, kStreamKind, 0);
    return s ? s->Connect(Loopback(0), base::TimeDelta::FromSeconds(5))
             : net::ERR_FAILED;
  });
  EXPECT_EQ(net::ERR_ADDRESS_INVALID, connected);
}

}  // namespace
}  // namespace aio
