// A service's data paths over real loopback sockets of one engine: framed
// and raw sends, splitting and gzip, the size limit, reassembly of pieces
// that arrive in arbitrary chunks, malformed input from a plain peer,
// echo answers and the hand-over of a session to another service.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/logging.h"
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_framer.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/tests/service_test_handler.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

using test::Piece;
using test::Whole;

// Runs two services on one shared engine, server_ and client_, and lets them exchange messages
// over loopback. Listen and Connect open a session on the service's own thread and give the test
// only a port or a key; Send and the tests look the session up again by that key, inside Call or
// Do. What the services see is recorded as events by the handlers, and a test waits for an event
// count before it reads the events. Those counts run from the start of the test, so a later wait
// has to name the running total.
class ServiceExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(&server_, 20, true, 16));
    ASSERT_TRUE(registry_.RegisterHandler(&client_, 21, true, 16));
  }
  // The services go before the shared data they were registered with. A test that registers a
  // handler of its own has to take it out earlier, because its locals are gone by the time this
  // runs.
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  // A listening session of `handler`; returns its port.
  uint16_t Listen(test::RecordingHandler* handler, int type, bool framed) {
    // Port 0 lets the system pick a free port, so the real one is read back from the local
    // address. Everything happens inside one Call, on the service's thread, and only the number
    // leaves it.
    return static_cast<uint16_t>(handler->Call<int>([=, this]() -> int {
      scoped_refptr<Session> s =
          handler->impl()->CreateSession(kDriveNative, framed, type, 0);
      // A session that could not be created is given ERR_FAILED here, which is neither 0 nor -1,
      // so the next check returns before the null pointer is used. Both 0 and -1 count as
      // listening, -1 being the network code for an operation still pending.
      const int listened = s ? s->ListenOnPort(0, 10) : net::ERR_FAILED;
      if (listened != 0 && listened != -1)
        return 0;
      handler->Keep(s);
      // Holds the key of the latest listening session only; a second Listen in the same test
      // replaces it. The datagram tests use it to reach the session that receives, since datagrams
      // come in on the listening session itself.
      listener_key_ = s->GetKey();
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  // A connected client session; 0 when the connect did not succeed.
  uint64_t Connect(test::RecordingHandler* handler,
                   uint16_t port,
                   bool framed,
                   int type = kSocketTcp) {
    // Taken before the connect starts. If it were read afterwards, a connect that finished quickly
    // would already be in the count, and the wait for before + 1 would look for an event that
    // never comes.
    const size_t before = handler->Count(Event::kConnected);
    const uint64_t key = handler->Call<uint64_t>([=]() -> uint64_t {
      scoped_refptr<Session> s =
          handler->impl()->CreateSession(kDriveNative, framed, type, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
                     base::TimeDelta::FromSeconds(10));
      if (r != 0 && r != -1)
        return 0;
      handler->Keep(s);
      return s->GetKey();
    });
    if (!key || !handler->WaitForCount(Event::kConnected, before + 1))
      return 0;
    // The newest connect event is taken to be this call's, so connects on one handler have to run
    // one after another. A result of 0 or -1 yields the key; any other code yields 0, the same
    // answer as a session that was never made.
    return handler->Of(Event::kConnected).back().code == 0 ||
                   handler->Of(Event::kConnected).back().code == -1
               ? key
               : 0;
  }

  int Send(test::RecordingHandler* handler,
           uint64_t key,
           uint16_t cmd,
           const std::string& body,
           int flags) {
    return handler->Call<int>([&]() -> int {
      scoped_refptr<Session> s = handler->Get(key);
      // The value -999 stands apart from the 0 and the network codes the tests compare with, so a
      // lost session shows up as such in a failed check.
      if (!s)
        return -999;
      // A framed session writes its header into the room in front of the body, so the pointer
      // passed on starts at that room while the length counts the body alone. For "hello" on a
      // framed session the buffer holds 8 + 5 bytes and the length is 5.
      const std::string bytes = s->IsFramed() ? test::WithRoom(body) : body;
      return s->SendBytes(cmd, bytes.data(), static_cast<int>(body.size()),
                          flags);
    });
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  test::RecordingHandler client_;
  // Declared after the shared data and both handlers, so it is destroyed before them.
  ServiceFactory registry_{&shared_};
  uint64_t listener_key_ = 0;
};

// Sends bodies of very different sizes back to back and expects them in the same order. Message i
// has command 100 + i and a body generated from i, so a swapped, lost or doubled message shows up
// at its index.
TEST_F(ServiceExchangeTest, FramedMessagesArriveWholeAndInOrder) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  ASSERT_NE(port, 0);
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));

  struct Case {
    size_t size;
    int flags;
  };
  // A body of 65528 bytes and the 8-byte header make 65536 bytes together, so 65528 and 65529 lie
  // on either side of that size. Flag 1 asks for gzip. The pair {0, 1} has to arrive as an empty
  // message without an error, although a received piece that has the gzip bit and no body at all
  // ends a session, as the malformed input test shows.
  const std::vector<Case> cases = {{0, 0},      {1, 0}, {65528, 0}, {65529, 0},
                                   {200000, 0}, {0, 1}, {70000, 1}, {3, 1}};
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_EQ(
        Send(&client_, key, static_cast<uint16_t>(100 + i),
             test::Body(cases[i].size, static_cast<int>(i)), cases[i].flags),
        0)
        << i;
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, cases.size()));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(got[i].cmd, 100 + i);
    EXPECT_EQ(got[i].bytes, test::Body(cases[i].size, static_cast<int>(i)))
        << "message " << i;
  }
  EXPECT_EQ(server_.Count(Event::kError), 0u);
}

TEST_F(ServiceExchangeTest, OverTheLimitAnswersTooBigAndSendsNothing) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  // One byte over the limit, the smallest body that has to be refused.
  const std::string big(kMaxReassembledPdu + 1, 'x');
  EXPECT_EQ(Send(&client_, key, 7, big, 0), net::ERR_MSG_TOO_BIG);
  // Echo requests over one piece are refused too.
  EXPECT_EQ(Send(&client_, key, 7, std::string(kMaxPduPieceBody + 1, 'e'), 2),
            net::ERR_MSG_TOO_BIG);
  // The refusals must leave the session usable. A stream keeps its order, so anything sent for the
  // two refused messages would reach the server ahead of this one; finding "after" as the first
  // and only message shows that nothing was.
  ASSERT_EQ(Send(&client_, key, 8, "after", 0), 0);
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 1));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cmd, 8);
  EXPECT_EQ(got[0].bytes, "after");
}

TEST_F(ServiceExchangeTest, RawCommandAndUnframedSessionsBypassTheHeader) {
  test::PeerListener peer_listener;
  const uint64_t key = Connect(&client_, peer_listener.port(), true);
  ASSERT_NE(key, 0u);
  std::unique_ptr<test::PeerSocket> peer = peer_listener.Accept();
  ASSERT_TRUE(peer);

  // Command 0xFFFF on a framed session: the bytes behind the header room go
  // out as they are.
  ASSERT_EQ(client_.Call<int>([&]() -> int {
    scoped_refptr<Session> s = client_.Get(key);
    // Eight filler bytes take the place of the header room, and the length of 4 covers "raw!"
    // only. The peer must not see the filler.
    const std::string bytes = std::string(8, '\0') + "raw!";
    return s->SendBytes(kRawCommand, bytes.data(), 4, 0);
  }),
            0);
  // A framed message: the header of the worked example.
  ASSERT_EQ(Send(&client_, key, 0x0241, "hello", 0), 0);
  // Four raw bytes, then a message of 8 header bytes and 5 body bytes. Reading both in one go also
  // shows that nothing was put between them.
  const std::string wire = peer->Read(4 + 13);
  // The length is given because the third byte is zero and would end the string there. The fields
  // are command 0x0241, body length 5, one piece and mask 0x0C. The last two bytes are the
  // complement of the sum of the first three 16-bit words: 0x0241 + 0x0005 + 0x010C = 0x0352, and
  // its complement is 0xFCAD.
  const std::string expected_header("\x02\x41\x00\x05\x01\x0C\xFC\xAD", 8);
  EXPECT_EQ(wire, "raw!" + expected_header + "hello");
}

TEST_F(ServiceExchangeTest, UnframedStreamHandsBytesOverUnchanged) {
  const uint16_t port = Listen(&server_, kSocketTcp, false);
  test::PeerSocket peer;
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  ASSERT_TRUE(peer.Write("plain bytes"));
  std::string got;
  // A stream does not keep the bounds of a write, so the 11 bytes may come in one event or in
  // several. Each round joins all events recorded so far from the beginning, which is why the
  // string is cleared first, and the loop ends once 11 bytes are there.
  for (int i = 0; i < 200 && got.size() < 11; ++i) {
    server_.WaitForCount(Event::kMessage, 1, 1);
    got.clear();
    for (const Event& e : server_.Of(Event::kMessage)) {
      // Bytes without a header have no command of their own, so every chunk is reported under this
      // fixed one.
      EXPECT_EQ(e.cmd, kRawPduCommand);
      got += e.bytes;
    }
  }
  EXPECT_EQ(got, "plain bytes");
}

TEST_F(ServiceExchangeTest, PiecesArrivingInSmallChunksAreJoined) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  test::PeerSocket peer;
  ASSERT_TRUE(peer.Connect(port));
  // Two parts of one message with 65528 + 4472 = 70000 bytes, made from different seeds so that
  // joining them in the wrong order would be noticed.
  const std::string a = test::Body(65528, 1);
  const std::string b = test::Body(4472, 2);
  const std::string wire = Whole(9, "first") + Piece(500, a, 2, kPduFlagFirst) +
                           Piece(500, b, 2, kPduFlagLast);
  // The wire holds 13 + 65536 + 4480 = 70029 bytes and goes out in 24 writes, the last of 1006
  // bytes. The first write already mixes things: the whole message "first", the 8-byte header of
  // the next piece and 2980 bytes of its body. The pauses after the first seven writes give the
  // receiver time to see short chunks.
  for (size_t at = 0; at < wire.size(); at += 3001) {
    ASSERT_TRUE(peer.Write(wire.substr(at, 3001)));
    if (at < 20000)
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(1));
  }
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 2));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  EXPECT_EQ(got[0].bytes, "first");
  EXPECT_EQ(got[1].cmd, 500);
  EXPECT_EQ(got[1].bytes, a + b);
  // Once the last piece is in, nothing may remain of the half-joined state. The count belongs to
  // the service, so it is read on its thread.
  server_.Do([&] { EXPECT_EQ(server_.impl()->split_package_count(), 0u); });
}

TEST_F(ServiceExchangeTest, MalformedInputFailsTheSessionAndClosesIt) {
  std::string bad_checksum = Whole(1, "abc");
  // Bytes 6 and 7 of the header hold the checksum; one flipped bit makes it disagree with fields
  // that are otherwise valid.
  bad_checksum[6] ^= 0x01;
  struct Case {
    const char* name;
    std::string wire;
  };
  // Mask 0x0C marks a whole message, 0x0D adds the gzip bit and 0x0E the echo bit. Some cases
  // break a rule within one header, such as a whole message that claims two pieces. Others are
  // valid piece by piece and fail only because of what came before, such as a first piece while
  // another message is still being joined.
  const std::vector<Case> cases = {
      {"checksum", bad_checksum},
      {"whole message with two pieces", Piece(1, "abc", 2, 0x0C)},
      {"empty split piece", Piece(1, "", 2, kPduFlagFirst)},
      {"second first piece",
       Piece(1, "abc", 3, kPduFlagFirst) + Piece(1, "def", 3, kPduFlagFirst)},
      {"whole message inside a split one",
       Piece(1, "abc", 2, kPduFlagFirst) + Whole(2, "xyz")},
      {"empty gzip body", Piece(1, "", 1, 0x0D)},
      {"bad gzip data", Piece(1, "not gzip at all", 1, 0x0D)},
      {"echo without a request", Piece(1, std::string(32, 'q'), 1, 0x0E)},
  };
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  // Each case gets its own connection, because the error ends the session. The event counts
  // therefore grow by one per case, and case i waits for i + 1.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    test::PeerSocket peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, i + 1));
    ASSERT_TRUE(peer.Write(cases[i].wire));
    ASSERT_TRUE(server_.WaitForCount(Event::kError, i + 1));
    EXPECT_EQ(server_.Of(Event::kError).back().code, net::ERR_INVALID_RESPONSE);
    // The handler closed the session: the peer sees the connection end.
    EXPECT_TRUE(peer.WaitClosed());
  }
  // Covers the valid message "xyz" too: inside an unfinished split message it is an error and is
  // not delivered.
  EXPECT_EQ(server_.Count(Event::kMessage), 0u);
  server_.Do([&] {
    EXPECT_EQ(server_.service()->GetSessionCount(), 1);  // the listener
    EXPECT_EQ(server_.impl()->split_package_count(), 0u);
  });
}

TEST_F(ServiceExchangeTest, EchoRequestsAreAnsweredByTheEngine) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  test::PeerSocket peer;
  ASSERT_TRUE(peer.Connect(port));
  std::string request(40, '\0');
  MakeTestSpeedRequset(reinterpret_cast<uint8_t*>(request.data()));
  // Set after the request has been filled in, so that the fill cannot overwrite it. The reply has
  // to bring this byte back unchanged.
  request[20] = 0x55;
  ASSERT_TRUE(peer.Write(Piece(77, request, 1, 0x0E)));
  const std::string reply = peer.Read(8 + 40);
  ASSERT_EQ(reply.size(), 48u);
  PduHeader header;
  ASSERT_EQ(
      ParsePduHeader(reinterpret_cast<const uint8_t*>(reply.data()), &header),
      nullptr);
  EXPECT_EQ(header.cmd, 77);
  EXPECT_EQ(header.cmdlen, 40);
  // The request had 0x0E and the reply has 0x0C: the echo bit is gone, so the reply travels as an
  // ordinary whole message and does not ask for an answer itself.
  EXPECT_EQ(header.mask, 0x0C);
  EXPECT_EQ(static_cast<uint8_t>(reply[8]), 0xA1);
  // Body bytes 28 to 31, which sit at 36 to 39 of the reply behind its header. The expected string
  // needs its length because it begins with a zero byte.
  EXPECT_EQ(reply.substr(8 + 28, 4), std::string("\x00\x03\x13\xEC", 4));
  EXPECT_EQ(reply[8 + 20], 0x55);
  // The session goes on with the next message; the handler saw no echo.
  ASSERT_TRUE(peer.Write(Whole(3, "next")));
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 1));
  EXPECT_EQ(server_.Of(Event::kMessage)[0].bytes, "next");
}

TEST_F(ServiceExchangeTest, ClosingOneSideReachesTheOther) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
  client_.Do([&] { client_.CloseAndForget(client_.Get(key)); });
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_CONNECTION_CLOSED);
  // The client's key means nothing to the server, so the ended session is compared with the one
  // the server itself accepted.
  EXPECT_EQ(server_.Of(Event::kError)[0].key,
            server_.Of(Event::kAccepted)[0].key);
}

TEST_F(ServiceExchangeTest, StreamHandOverRequeuesTheMessageForTheNewService) {
  test::RecordingHandler third;
  ASSERT_TRUE(registry_.RegisterHandler(&third, 22, true, 4));
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const std::string big = test::Body(70000, 9);
  // The hook is set on the service's thread, where messages are delivered, and before the client
  // connects. Returning true means the message is dealt with and not recorded, which is why the
  // server's message count is still 0 at the end; for other commands it returns false and the
  // usual recording goes on.
  server_.Do([&] {
    server_.message_hook = [&](const scoped_refptr<Session>& s, uint16_t cmd,
                               const uint8_t* body, uint32_t n) {
      if (cmd != 500)
        return false;
      // An unknown target leaves the session where it is.
      EXPECT_FALSE(MigrateAioSession(s, cmd, body, n, nullptr, 0, 99));
      EXPECT_TRUE(s->IsValid());
      // The same session is offered twice. The failed attempt must leave it intact, or this second
      // one could not succeed. The body is the joined one of 70000 bytes, and the new service has
      // to receive it whole although the pieces were read by the old one.
      EXPECT_TRUE(MigrateAioSession(s, cmd, body, n, nullptr, 0, 22));
      return true;
    };
  });
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  ASSERT_EQ(Send(&client_, key, 500, big, 0), 0);
  ASSERT_TRUE(third.WaitForCount(Event::kAccepted, 1));
  ASSERT_TRUE(third.WaitForCount(Event::kMessage, 1));
  EXPECT_EQ(third.Of(Event::kMessage)[0].cmd, 500);
  EXPECT_EQ(third.Of(Event::kMessage)[0].bytes, big);
  // Later traffic reaches the new service only.
  ASSERT_EQ(Send(&client_, key, 501, "later", 0), 0);
  ASSERT_TRUE(third.WaitForCount(Event::kMessage, 2));
  EXPECT_EQ(third.Of(Event::kMessage)[1].bytes, "later");
  EXPECT_EQ(server_.Count(Event::kMessage), 0u);
  server_.Do([&] {
    EXPECT_EQ(server_.service()->GetSessionCount(), 1);  // the listener
  });
  // The third handler is a local and is destroyed when this test returns, before TearDown runs, so
  // its service has to be gone by then.
  registry_.DeRegisterAllModule();
}

TEST_F(ServiceExchangeTest, DatagramsTravelFramedWithTheirSender) {
  const uint16_t port = Listen(&server_, kSocketUdp, true);
  ASSERT_NE(port, 0);
  const uint64_t key = Connect(&client_, port, true, kSocketUdp);
  ASSERT_NE(key, 0u);
  const std::vector<std::string> bodies = {"", "one", std::string(900, 'd')};
  for (size_t i = 0; i < bodies.size(); ++i) {
    ASSERT_EQ(client_.Call<int>([&]() -> int {
      scoped_refptr<Session> s = client_.Get(key);
      // The first 8 bytes are skipped to leave room for the header, and the body follows. The test
      // gives up its own reference after the send, whatever the send returned.
      auto* buffer = CreatePacketBuffer(8 + bodies[i].size());
      buffer->GetStream()->Skip(8);
      buffer->GetStream()->WriteBytes(bodies[i].data(), bodies[i].size());
      std::unique_ptr<net::IPEndPoint> peer;
      s->GetRemoteAddress(&peer);
      const int r = s->SendTo(*peer, static_cast<uint16_t>(40 + i), buffer, 0);
      buffer->Release();
      return r;
    }),
              0);
    // Waiting for each datagram before sending the next keeps at most one under way, so the events
    // can be compared by index although datagrams promise no order.
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, i + 1));
  }
  const std::vector<Event> got = server_.Of(Event::kDatagram);
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(got[i].cmd, 40 + i);
    EXPECT_EQ(got[i].bytes, bodies[i]);
    EXPECT_TRUE(got[i].from.address().IsLoopback());
  }
}

TEST_F(ServiceExchangeTest, SessionTimersFireUntilTheSessionCloses) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  client_.Do([&] {
    scoped_refptr<Session> s = client_.Get(key);
    EXPECT_EQ(s->SetTimer(5, base::TimeDelta::FromMilliseconds(5), false, true),
              0);
    // Timer 5 is already running, so a second one with the same id is refused and the first goes
    // on. The three events awaited below therefore come from one repeating timer.
    EXPECT_EQ(s->SetTimer(5, base::TimeDelta::FromMilliseconds(5), false, true),
              net::ERR_TIMED_OUT);
    // Nothing arrives on this session: the receive time-out fires.
    EXPECT_EQ(s->SetReceiveTimeout(base::TimeDelta::FromMilliseconds(20)), 0);
  });
  ASSERT_TRUE(client_.WaitForCount(Event::kSessionTimer, 3));
  ASSERT_TRUE(client_.WaitForCount(Event::kReceiveTimeout, 1));
  EXPECT_EQ(client_.Of(Event::kSessionTimer)[0].code, 5);
  client_.Do([&] { client_.CloseAndForget(client_.Get(key)); });
  // Close has finished on the service's thread by now, so the count is final. The 50 ms pause
  // would leave time for ten more periods of 5 ms, and the empty task then lets anything already
  // queued run before the count is compared.
  const size_t fired = client_.Count(Event::kSessionTimer);
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
  client_.Do([] {});
  EXPECT_LE(client_.Count(Event::kSessionTimer), fired);
}

TEST_F(ServiceExchangeTest, ProxyChangeReportsNetworkChangeToEverySession) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  // No proxy runs at this address and the test needs none: changing the options is enough to make
  // the open sessions report the change.
  common::ProxyOptions proxy;
  proxy.kind = common::kProxySocks5;
  proxy.host = "127.0.0.1";
  proxy.port = 1080;
  shared_.SetProxyOptions(proxy);
  ASSERT_TRUE(client_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(client_.Of(Event::kError)[0].code, net::ERR_NETWORK_CHANGED);
  EXPECT_EQ(client_.Of(Event::kError)[0].key, key);
  // The listener hears of it too.
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_NETWORK_CHANGED);
}

TEST_F(ServiceExchangeTest, HostResolveAnswersLaterWithOneResultPerHost) {
  const int32_t id = client_.Call<int32_t>([&]() -> int32_t {
    return client_.service()->HostResolve({"127.0.0.1", "localhost", "::1"},
                                          42);
  });
  EXPECT_NE(id, -1);
  ASSERT_TRUE(client_.WaitForCount(Event::kHostResolved, 1));
  const Event e = client_.Of(Event::kHostResolved)[0];
  // The answer carries the id that HostResolve returned and the caller's own value, 42, so a
  // caller can match it to its request either way.
  EXPECT_EQ(e.code, id);
  EXPECT_EQ(e.key, 42u);
  EXPECT_EQ(e.bytes.substr(0, 14), "127.0.0.1=0:1;");
  EXPECT_NE(e.bytes.find("localhost=0:"), std::string::npos) << e.bytes;
  EXPECT_NE(e.bytes.find("::1=0:1;"), std::string::npos) << e.bytes;

  // A cancelled request never answers.
  client_.Do([&] {
    // Asked and cancelled within one task, so the answer has no chance to be delivered on this
    // thread in between.
    const int32_t cancelled = client_.service()->HostResolve({"127.0.0.1"}, 1);
    client_.service()->CancelHostResolve(cancelled);
  });
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
  client_.Do([] {});
  EXPECT_EQ(client_.Count(Event::kHostResolved), 1u);
}

TEST_F(ServiceExchangeTest, ConnectByNameResolvesFirst) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const int result = client_.Call<int>([&]() -> int {
    scoped_refptr<Session> s =
        client_.impl()->CreateSession(kDriveNative, true, kSocketTcp, 0);
    client_.Keep(s);
    return s->Connect(net::HostPortPair("localhost", port),
                      base::TimeDelta::FromSeconds(10));
  });
  // Only says that the request was taken. Whether the name resolved and the connect worked comes
  // later with the event.
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(client_.WaitForCount(Event::kConnected, 1));
  const int code = client_.Of(Event::kConnected)[0].code;
  EXPECT_TRUE(code == 0 || code == -1) << code;
  ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
}

// A plain UDP socket on loopback.
class PeerUdp {
 public:
  // The port stays 0, so the system assigns one. The socket is not connected, so it can send to
  // any port and would receive from any sender.
  PeerUdp() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  }
  ~PeerUdp() { close(fd_); }
  void SendTo(uint16_t port, const std::string& bytes) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a),
           sizeof(a));
  }
  // One datagram, or empty after `ms`.
  std::string Receive(int ms) {
    pollfd p{fd_, POLLIN, 0};
    // A time-out gives 0 and an error gives a negative value; both end in an empty string. An
    // empty datagram looks the same, so this suits only tests whose replies have a body.
    if (poll(&p, 1, ms) <= 0)
      return std::string();
    char buf[4096];
    const ssize_t n = recv(fd_, buf, sizeof(buf), 0);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }

 private:
  int fd_ = -1;
};

// A request of 32 body bytes, 40 with its header, which is the size the reply must have as well.
std::string EchoRequest() {
  std::string request(32, '\0');
  MakeTestSpeedRequset(reinterpret_cast<uint8_t*>(request.data()));
  return Piece(66, request, 1, 0x0E);
}

TEST_F(ServiceExchangeTest, DatagramEchoGoesBackOnlyToItsSender) {
  const uint16_t port = Listen(&server_, kSocketUdp, true);
  ASSERT_NE(port, 0);
  PeerUdp asker;
  asker.SendTo(port, EchoRequest());
  const std::string reply = asker.Receive(10000);
  ASSERT_EQ(reply.size(), 40u);
  EXPECT_EQ(static_cast<uint8_t>(reply[8]), 0xA1);
  EXPECT_EQ(reply.substr(8 + 28, 4), std::string("\x00\x03\x13\xEC", 4));

  // A session bound to its peer ignores requests from anybody else.
  const uint64_t key = Connect(&client_, port, true, kSocketUdp);
  ASSERT_NE(key, 0u);
  const uint16_t client_port = static_cast<uint16_t>(client_.Call<int>([&] {
    std::unique_ptr<net::IPEndPoint> local;
    client_.Get(key)->GetLocalAddress(&local);
    return local ? static_cast<int>(local->port()) : 0;
  }));
  ASSERT_NE(client_port, 0);
  // Makes the client's session read. Without a waiting receive the stranger would get no answer
  // anyway, and the silence would prove nothing.
  client_.Do([&] { client_.Get(key)->NeedMoreData(8, 1); });
  PeerUdp stranger;
  stranger.SendTo(client_port, EchoRequest());
  EXPECT_TRUE(stranger.Receive(300).empty());
  EXPECT_EQ(client_.Count(Event::kDatagram), 0u);
  EXPECT_EQ(server_.Count(Event::kDatagram), 0u);
}

// A body inflated from gzip or joined from pieces is let go once the
// handler has it: between messages a session holds at most the spare.
TEST_F(ServiceExchangeTest, InflatedAndJoinedBodiesAreLetGoAfterDelivery) {
  const uint16_t port = Listen(&server_, kSocketTcp, true);
  const uint64_t key = Connect(&client_, port, true);
  ASSERT_NE(key, 0u);
  struct Case {
    const char* name;
    std::string body;
    int flags;
  };
  // 12 MB of one letter exercises the inflated body. The 6 MB body goes without gzip and is far
  // larger than the 16-bit length field of one header can state, so it has to be split and joined.
  // The small one shows that delivery still works afterwards.
  const Case kCases[] = {
      {"inflated", std::string(12 << 20, 'z'), kPduOptionGzip},
      {"joined", test::Body(6 << 20, 5), 0},
      {"small", "after", 0},
  };
  size_t delivered = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Send(&client_, key, 9, c.body, c.flags), 0);
    ASSERT_TRUE(server_.WaitForCount(Event::kMessage, ++delivered));
    // Compared as a plain condition so that a failure does not print megabytes of body.
    EXPECT_TRUE(server_.Of(Event::kMessage).back().bytes == c.body);
    // The event is recorded while the body is still being delivered. A task queued now runs after
    // that delivery, when the body must already have been let go.
    server_.Do([&] {
      EXPECT_LE(server_.impl()->reassembly_retained_bytes(),
                PduReassembler::kSpareCapacity);
    });
  }
}

// A datagram stands alone: one that is broken is dropped and counted, and
// the next one is received as if nothing had happened.
TEST_F(ServiceExchangeTest, BadDatagramsAreDroppedAndTheSessionGoesOn) {
  const uint16_t port = Listen(&server_, kSocketUdp, true);
  ASSERT_NE(port, 0);
  std::string bad_checksum = Whole(1, "abc");
  bad_checksum[6] ^= 0x01;
  struct Case {
    const char* name;
    std::vector<std::string> datagrams;
    uint64_t drops;
  };
  // The last field is the number of drops, not of datagrams: two first pieces count as one drop,
  // because the first of them is valid when it arrives.
  const Case kCases[] = {
      {"checksum", {bad_checksum}, 1},
      {"two first pieces",
       {Piece(1, "abc", 2, kPduFlagFirst), Piece(1, "def", 2, kPduFlagFirst)},
       1},
      {"last piece without a first", {Piece(1, "abc", 2, kPduFlagLast)}, 1},
      {"bad gzip data", {Piece(1, "not gzip at all", 1, 0x0D)}, 1},
      {"echo without a request", {Piece(1, std::string(32, 'q'), 1, 0x0E)}, 1},
      {"header rule", {Piece(1, "abc", 2, 0x0C)}, 1},
  };
  PeerUdp peer;
  uint64_t drops = 0;
  size_t i = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const std::string& datagram : c.datagrams)
      peer.SendTo(port, datagram);
    // The same session serves all cases, so its counter is compared with a running total, which
    // reaches 6 after the last case.
    drops += c.drops;
    // The good message is sent after the bad ones from the same socket, so once it has arrived
    // they have been dealt with and the counter can be read. In the first case i is 0: command 100
    // is sent, the wait raises i to 1, and the check expects 100 + 1 - 1.
    peer.SendTo(port, Whole(static_cast<uint16_t>(100 + i), "good"));
    ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, ++i));
    EXPECT_EQ(server_.Of(Event::kDatagram).back().cmd, 100 + i - 1);
    EXPECT_EQ(server_.Of(Event::kDatagram).back().bytes, "good");
    server_.Do([&] {
      scoped_refptr<Session> s = server_.Get(listener_key_);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->GetState(), kSessionConnected);
      EXPECT_EQ(s->dropped_datagrams(), drops);
    });
  }
  EXPECT_EQ(server_.Count(Event::kError), 0u);
  server_.Do([&] { EXPECT_EQ(server_.impl()->split_package_count(), 0u); });
}

// Counts the log lines that name a broken checksum.
std::atomic<int> g_exchange_checksum_lines{0};
// May be called on any thread that logs, hence the atomic counter. Returning true tells the
// logging library that the line has been handled, so nothing is printed while this handler is set.
bool CountChecksumLines(logging::LogSeverity,
                        const char*,
                        int,
                        size_t,
                        const std::string& line) {
  if (line.find("check_sum") != std::string::npos)
    ++g_exchange_checksum_lines;
  return true;
}

// A peer repeating a bad datagram gets one log line for it, then a count.
TEST_F(ServiceExchangeTest, RepeatedBadInputIsLoggedAtABoundedRate) {
  const uint16_t port = Listen(&server_, kSocketUdp, true);
  ASSERT_NE(port, 0);
  std::string bad_checksum = Whole(1, "abc");
  bad_checksum[6] ^= 0x01;
  g_exchange_checksum_lines = 0;
  logging::LogMessageHandlerFunction previous = logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CountChecksumLines);
  PeerUdp peer;
  constexpr int kBad = 300;
  for (int i = 0; i < kBad; ++i) {
    peer.SendTo(port, bad_checksum);
    // Now and then a good one, so that the kernel's buffer never drops any.
    if (i % 50 == 49) {
      peer.SendTo(port, Whole(7, "good"));
      // Good messages follow at i = 49, 99 and so on up to 299, six in all, and (i + 1) / 50 gives
      // their running count from 1 to 6. The last one comes after the last bad datagram, so all
      // 300 have been handled when the loop ends.
      ASSERT_TRUE(server_.WaitForCount(Event::kDatagram, (i + 1) / 50));
    }
  }
  server_.Do([&] {
    scoped_refptr<Session> s = server_.Get(listener_key_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->dropped_datagrams(), uint64_t{kBad});
    // One of the 300 warnings was written and the other 299 were held back, which matches the
    // single line counted at the end.
    EXPECT_EQ(s->input_warnings()->held_back(), uint64_t{kBad - 1});
  });
  // The log handler is global to the process, so the previous one is put back for the tests that
  // follow.
  logging::SetLogMessageHandler(previous);
  EXPECT_EQ(g_exchange_checksum_lines, 1);
}

}  // namespace
}  // namespace aio
