// A service whose thread runs an I/O loop reads its stream sockets itself
// while a receive waits. What a handler sees must not change with it: the
// session's next bytes follow it to another service, a close ends the wait
// quietly, and the engine stops with receives still waiting.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "core/aio/handler.h"
#include "core/aio/service_factory.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"

namespace aio {
namespace {

using test::Event;
using test::Whole;

constexpr uint8_t kOwnReadServer = 42;
constexpr uint8_t kOwnReadTarget = 43;

class ServiceOwnReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(&server_, kOwnReadServer, true, 16));
    ASSERT_TRUE(registry_.RegisterHandler(&target_, kOwnReadTarget, true, 16));
    port_ = test::ListenOnFreePort(&server_, kDriveNative, kSocketTcp, true);
    ASSERT_NE(port_, 0);
  }

  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  // A connected peer whose session has received one message, so that the
  // session's next receive is waiting on the socket. The session's key.
  uint64_t Settled(test::PeerSocket* peer) {
    const size_t accepted = server_.Count(Event::kAccepted);
    const size_t messages = server_.Count(Event::kMessage);
    if (!peer->Connect(port_) ||
        !server_.WaitForCount(Event::kAccepted, accepted + 1) ||
        !peer->Write(Whole(300, "settle")) ||
        !server_.WaitForCount(Event::kMessage, messages + 1)) {
      return 0;
    }
    return server_.Of(Event::kAccepted).back().key;
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  test::RecordingHandler target_;
  ServiceFactory registry_{&shared_};
  uint16_t port_ = 0;
};

TEST_F(ServiceOwnReadTest, MessagesOfManySizesArriveWholeAndInOrder) {
  test::PeerSocket peer;
  ASSERT_NE(Settled(&peer), 0u);
  struct Case {
    const char* name;
    std::vector<size_t> sizes;
    size_t chunk;  // bytes per write; 0: the whole wire at once
  } const kCases[] = {
      {"all at once", {0, 1, 7, 8, 4096, 65528, 65529, 300000}, 0},
      {"a few bytes per write", {0, 1, 7, 8, 200}, 3},
  };
  uint16_t cmd = 310;
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    const size_t before = server_.Count(Event::kMessage);
    std::string wire;
    std::vector<std::pair<uint16_t, std::string>> want;
    for (size_t size : test.sizes) {
      want.emplace_back(cmd, test::Body(size, cmd));
      wire += Whole(cmd, want.back().second);
      ++cmd;
    }
    const size_t chunk = test.chunk ? test.chunk : wire.size();
    for (size_t at = 0; at < wire.size(); at += chunk)
      ASSERT_TRUE(peer.Write(wire.substr(at, chunk)));
    ASSERT_TRUE(server_.WaitForCount(Event::kMessage, before + want.size()));
    const std::vector<Event> got = server_.Of(Event::kMessage);
    ASSERT_EQ(got.size(), before + want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[before + i].cmd, want[i].first);
      EXPECT_TRUE(got[before + i].bytes == want[i].second);
    }
  }
  EXPECT_EQ(server_.Count(Event::kError), 0u);
}

TEST_F(ServiceOwnReadTest, BytesAfterAHandOverOutsideADeliveryFollowIt) {
  test::PeerSocket peer;
  const uint64_t key = Settled(&peer);
  ASSERT_NE(key, 0u);
  // Handed over from a task of its own: the session's receive is waiting
  // on the socket at that moment.
  bool moved = false;
  server_.Do([&] {
    const std::string note = "moved";
    moved = MigrateAioSession(
        server_.Get(key), 301, reinterpret_cast<const uint8_t*>(note.data()),
        static_cast<uint32_t>(note.size()), nullptr, 0, kOwnReadTarget);
  });
  ASSERT_TRUE(moved);
  ASSERT_TRUE(target_.WaitForCount(Event::kMessage, 1));
  ASSERT_TRUE(peer.Write(Whole(302, "after")));
  ASSERT_TRUE(target_.WaitForCount(Event::kMessage, 2));
  const std::vector<Event> got = target_.Of(Event::kMessage);
  EXPECT_EQ(got[0].cmd, 301);
  EXPECT_EQ(got[0].bytes, "moved");
  EXPECT_EQ(got[1].cmd, 302);
  EXPECT_EQ(got[1].bytes, "after");
  // The old service heard nothing of it after the hand-over.
  EXPECT_EQ(server_.Count(Event::kMessage), 1u);
  EXPECT_EQ(server_.Count(Event::kError), 0u);
}

TEST_F(ServiceOwnReadTest, ClosingWhileAReceiveWaitsEndsItQuietly) {
  test::PeerSocket closed_peer;
  test::PeerSocket other_peer;
  test::PeerSocket left_waiting;
  const uint64_t closed = Settled(&closed_peer);
  const uint64_t other = Settled(&other_peer);
  ASSERT_NE(closed, 0u);
  ASSERT_NE(other, 0u);
  ASSERT_NE(Settled(&left_waiting), 0u);
  server_.Do([&] { server_.CloseAndForget(server_.Get(closed)); });
  EXPECT_TRUE(closed_peer.WaitClosed());
  // Bytes that come after the close reach nobody and break nothing.
  closed_peer.Write(Whole(303, "late"));
  ASSERT_TRUE(other_peer.Write(Whole(304, "still here")));
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 4));
  const std::vector<Event> got = server_.Of(Event::kMessage);
  EXPECT_EQ(got.back().cmd, 304);
  EXPECT_EQ(got.back().key, other);
  EXPECT_EQ(server_.Count(Event::kError), 0u);
  // `left_waiting` keeps its receive waiting into the engine's shutdown.
}

}  // namespace
}  // namespace aio
