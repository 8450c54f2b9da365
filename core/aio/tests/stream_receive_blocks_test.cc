// How a service turns received stream blocks into messages when the
// messages do not line up with the blocks: the blocks are handed to the
// service's receive path as the drive would hand them, cut at chosen
// places, so that every way a header, a piece or a message can straddle a
// block boundary is covered. Also what the handler may do while a block is
// being delivered (close its session, hand it to another service) and what
// a loopback peer's back-to-back messages look like after a hand-over.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/handler.h"
#include "core/aio/io_context.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

using test::Piece;
using test::Whole;

// A wire cut into blocks at the given offsets.
struct CutCase {
  const char* name;
  std::vector<size_t> cuts;
};

struct Expected {
  uint16_t cmd;
  std::string body;
};

class StreamReceiveBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(&server_, 40, true, 16));
    port_ = test::ListenOnFreePort(&server_, kDriveNative, kSocketTcp, true);
    ASSERT_NE(port_, 0);
  }

  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  // A peer that connects and stays silent; the key of the server's session
  // for it.
  uint64_t Accept(test::PeerSocket* peer) {
    const size_t before = server_.Count(Event::kAccepted);
    if (!peer->Connect(port_) ||
        !server_.WaitForCount(Event::kAccepted, before + 1)) {
      return 0;
    }
    return server_.Of(Event::kAccepted).back().key;
  }

  // Service thread: `bytes` arrive as one received block of the session, as
  // the drive reports a finished receive.
  static void Deliver(ServiceImpl* impl,
                      const scoped_refptr<Session>& session,
                      const std::string& bytes) {
    auto context = base::MakeRefCounted<IoEContext>();
    context->operation = kOperRecv;
    context->service_id = impl->GetServiceId();
    context->session_id = static_cast<int32_t>(session->id());
    context->session_serial = static_cast<int32_t>(session->serial());
    auto block = base::MakeRefCounted<PooledBlock>(
        bytes.data(), static_cast<uint32_t>(bytes.size()));
    context->buffer = block;
    impl->OnRecvFromStreamChannel(std::move(context));
  }

  // The blocks from `first` on, one after the other on the service thread
  // of `handler`, as one task, until the session is gone; the index of the
  // first block not delivered.
  static size_t DeliverAll(test::RecordingHandler* handler,
                           uint64_t key,
                           const std::vector<std::string>& blocks,
                           size_t first = 0) {
    return handler->Call<size_t>([&]() -> size_t {
      scoped_refptr<Session> s = handler->Get(key);
      size_t at = first;
      while (s && s->IsValid() && at < blocks.size())
        Deliver(handler->impl(), s, blocks[at++]);
      return at;
    });
  }

  static std::vector<std::string> Cut(const std::string& wire,
                                      const std::vector<size_t>& cuts) {
    std::vector<std::string> blocks;
    size_t from = 0;
    for (size_t cut : cuts) {
      blocks.push_back(wire.substr(from, cut - from));
      from = cut;
    }
    blocks.push_back(wire.substr(from));
    return blocks;
  }

  // Bytes the session's store still holds.
  size_t Stored(uint64_t key) {
    return server_.Call<size_t>([&]() -> size_t {
      scoped_refptr<Session> s = server_.Get(key);
      if (!s || !s->IsValid() || !s->socket()->GetStreamChannel())
        return 0;
      return s->socket()->GetStreamChannel()->BufferedSize();
    });
  }

  static void ExpectMessages(const std::vector<Event>& got,
                             const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].cmd, want[i].cmd);
      EXPECT_EQ(got[i].bytes.size(), want[i].body.size());
      EXPECT_TRUE(got[i].bytes == want[i].body);
    }
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  ServiceFactory registry_{&shared_};
  uint16_t port_ = 0;
};

TEST_F(StreamReceiveBlocksTest, MessagesCutAtEveryKindOfBoundaryArriveWhole) {
  const std::string a = test::Body(kMaxPduPieceBody, 1);
  const std::string b = test::Body(3000, 2);
  const std::string c = test::Body(40000, 3);
  const std::vector<Expected> want = {
      {1, "alpha"}, {2, a + b}, {3, c}, {4, ""}, {5, "z"}};
  const std::string wire = Whole(1, "alpha") + Piece(2, a, 2, kPduFlagFirst) +
                           Piece(2, b, 2, kPduFlagLast) + Whole(3, c) +
                           Whole(4, "") + Whole(5, "z");
  // Where the pieces start.
  const size_t p1 = 13;
  const size_t p2 = p1 + kPduHeaderSize + a.size();
  const size_t w3 = p2 + kPduHeaderSize + b.size();
  const size_t w4 = w3 + kPduHeaderSize + c.size();
  const size_t w5 = w4 + kPduHeaderSize;

  CutCase kCases[] = {
      {"one block", {}},
      {"inside the first header", {1}},
      {"last header byte apart", {7}},
      {"right after the first header", {8}},
      {"inside the first body", {10}},
      {"between messages", {p1}},
      {"inside a piece header", {p1 + 3}},
      {"right after a piece header", {p1 + kPduHeaderSize}},
      {"one byte short of a piece", {p2 - 1}},
      {"at the end of a piece", {p2}},
      {"one byte into the next piece", {p2 + 1}},
      {"inside the last piece", {p2 + 1500}},
      {"at the end of the split message", {w3}},
      {"inside a large message", {w3 + 20000}},
      {"one byte before an empty message", {w4 - 1}},
      {"inside an empty message's header", {w4 + 4}},
      {"before the last message", {w5}},
      {"before the last byte", {wire.size() - 1}},
      {"a header in three blocks", {p1 + 2, p1 + 5}},
      {"every boundary at once", {p1, p2, w3, w4, w5}},
      {"one byte around every boundary",
       {p1 - 1, p1 + 1, p2 - 1, p2 + 1, w3 - 1, w3 + 1, w4 + 1, w5 + 1}},
      {"small blocks", {}},
  };
  for (CutCase& each : kCases) {
    SCOPED_TRACE(each.name);
    if (each.cuts.empty() && std::string(each.name) == "small blocks") {
      for (size_t at = 4093; at < wire.size(); at += 4093)
        each.cuts.push_back(at);
    }
    test::PeerSocket peer;
    const uint64_t key = Accept(&peer);
    ASSERT_NE(key, 0u);
    const size_t before = server_.Count(Event::kMessage);
    const std::vector<std::string> blocks = Cut(wire, each.cuts);
    DeliverAll(&server_, key, blocks);
    ASSERT_TRUE(server_.WaitForCount(Event::kMessage, before + want.size()));
    const std::vector<Event> all = server_.Of(Event::kMessage);
    ExpectMessages(std::vector<Event>(all.begin() + before, all.end()), want);
    EXPECT_EQ(Stored(key), 0u);
    EXPECT_EQ(server_.Count(Event::kError), 0u);
    server_.Do([&] {
      EXPECT_EQ(server_.impl()->split_package_count(), 0u);
      server_.CloseAndForget(server_.Get(key));
    });
  }
}

TEST_F(StreamReceiveBlocksTest, BadInputAfterGoodMessagesFailsAfterThem) {
  std::string bad = Whole(9, "bad");
  bad[6] ^= 0x01;
  const std::string big = test::Body(20000, 4);
  const std::string good = Whole(1, "one") + Whole(2, big);
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
  } kCases[] = {
      {"in the same block", {good + bad}},
      {"its header split", {good + bad.substr(0, 3), bad.substr(3)}},
      {"behind a stored message",
       {good.substr(0, 30), good.substr(30) + bad + Whole(3, "x")}},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.name);
    test::PeerSocket peer;
    const uint64_t key = Accept(&peer);
    ASSERT_NE(key, 0u);
    const size_t messages = server_.Count(Event::kMessage);
    const size_t errors = server_.Count(Event::kError);
    DeliverAll(&server_, key, each.blocks);
    ASSERT_TRUE(server_.WaitForCount(Event::kError, errors + 1));
    EXPECT_EQ(server_.Of(Event::kError).back().code, net::ERR_INVALID_RESPONSE);
    const std::vector<Event> all = server_.Of(Event::kMessage);
    ExpectMessages(std::vector<Event>(all.begin() + messages, all.end()),
                   {{1, "one"}, {2, big}});
    EXPECT_TRUE(peer.WaitClosed());
  }
}

TEST_F(StreamReceiveBlocksTest, ClosingWhileABlockIsDeliveredStopsThere) {
  const std::string big = test::Body(70000, 5);
  const std::string wire =
      Whole(1, "one") + Whole(2, "two") + Whole(3, big) + Whole(4, "four");
  const std::vector<Expected> want = {
      {1, "one"}, {2, "two"}, {3, big}, {4, "four"}};
  struct Case {
    const char* name;
    uint16_t close_on;
    std::vector<size_t> cuts;
  } kCases[] = {
      {"first message of a block", 1, {}},
      {"inside a block", 2, {}},
      {"a message read from the store", 2, {13 + 5}},
      {"a message completed from the store", 3, {40000}},
      {"the last message", 4, {40000}},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.name);
    test::PeerSocket peer;
    const uint64_t key = Accept(&peer);
    ASSERT_NE(key, 0u);
    const size_t messages = server_.Count(Event::kMessage);
    const size_t errors = server_.Count(Event::kError);
    server_.Do([&] {
      server_.message_hook = [&](const scoped_refptr<Session>& s, uint16_t cmd,
                                 const uint8_t*, uint32_t) {
        if (cmd == each.close_on)
          server_.CloseAndForget(s);
        return false;
      };
    });
    const std::vector<std::string> blocks = Cut(wire, each.cuts);
    DeliverAll(&server_, key, blocks);
    EXPECT_TRUE(peer.WaitClosed());
    server_.Do([&] { server_.message_hook = nullptr; });
    // The handler read each body after it had closed the session.
    const std::vector<Event> all = server_.Of(Event::kMessage);
    ExpectMessages(
        std::vector<Event>(all.begin() + messages, all.end()),
        std::vector<Expected>(want.begin(), want.begin() + each.close_on));
    EXPECT_EQ(server_.Count(Event::kError), errors);
  }
}

// A handler that takes a session over from another service.
class StreamReceiveHandOverTest : public StreamReceiveBlocksTest {
 protected:
  void SetUp() override {
    StreamReceiveBlocksTest::SetUp();
    ASSERT_TRUE(registry_.RegisterHandler(&target_, 41, true, 4));
    server_.Do([&] {
      server_.message_hook = [](const scoped_refptr<Session>& s, uint16_t cmd,
                                const uint8_t* body, uint32_t n) {
        return cmd == 500 && MigrateAioSession(s, cmd, body, n, nullptr, 0, 41);
      };
    });
  }

  test::RecordingHandler target_;
};

TEST_F(StreamReceiveHandOverTest, BytesBehindTheHandedOverMessageGoAlong) {
  const std::string big = test::Body(70000, 6);
  const std::string tail = test::Body(30000, 7);
  const std::string wire = Whole(500, big) + Whole(501, "later") +
                           Whole(502, tail) + Whole(503, "end");
  const size_t second_piece = kPduHeaderSize + kMaxPduPieceBody;
  CutCase kCases[] = {
      {"one block", {}},
      {"completed from the store", {40000}},
      {"its last piece completed from the store", {second_piece + 100}},
      {"a header behind it split", {wire.size() - 8}},
      {"a message behind it split", {second_piece + 100, 70000 + 16 + 13 + 5}},
  };
  for (const CutCase& each : kCases) {
    SCOPED_TRACE(each.name);
    test::PeerSocket peer;
    const uint64_t key = Accept(&peer);
    ASSERT_NE(key, 0u);
    const size_t moved = target_.Count(Event::kMessage);
    const size_t accepted = target_.Count(Event::kAccepted);
    const std::vector<std::string> blocks = Cut(wire, each.cuts);
    const size_t taken = DeliverAll(&server_, key, blocks);
    ASSERT_TRUE(target_.WaitForCount(Event::kAccepted, accepted + 1));
    // What came after the block that made the hand-over reaches the new
    // service through the socket.
    const uint64_t moved_key = target_.Of(Event::kAccepted).back().key;
    EXPECT_EQ(DeliverAll(&target_, moved_key, blocks, taken), blocks.size());
    ASSERT_TRUE(target_.WaitForCount(Event::kMessage, moved + 4));
    const std::vector<Event> all = target_.Of(Event::kMessage);
    ExpectMessages(std::vector<Event>(all.begin() + moved, all.end()),
                   {{500, big}, {501, "later"}, {502, tail}, {503, "end"}});
    EXPECT_EQ(server_.Count(Event::kMessage), 0u);
    target_.Do([&] { target_.CloseAndForget(target_.Get(moved_key)); });
  }
}

TEST_F(StreamReceiveHandOverTest, APeersBackToBackMessagesFollowTheSession) {
  test::PeerSocket peer;
  ASSERT_NE(Accept(&peer), 0u);
  const std::string big = test::Body(100000, 8);
  ASSERT_TRUE(
      peer.Write(Whole(500, "first") + Whole(501, big) + Whole(502, "third")));
  ASSERT_TRUE(target_.WaitForCount(Event::kMessage, 3));
  ExpectMessages(target_.Of(Event::kMessage),
                 {{500, "first"}, {501, big}, {502, "third"}});
  // The new service keeps receiving from the peer.
  ASSERT_TRUE(peer.Write(Whole(503, "after")));
  ASSERT_TRUE(target_.WaitForCount(Event::kMessage, 4));
  EXPECT_EQ(target_.Of(Event::kMessage)[3].bytes, "after");
  EXPECT_EQ(server_.Count(Event::kMessage), 0u);
}

}  // namespace
}  // namespace aio
