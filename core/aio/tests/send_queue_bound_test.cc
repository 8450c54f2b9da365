// The bound on what one session queues for sending: a peer that sends
// requests and never reads the answers gets refusals once its queue is full
// (the handler hears of it once), small answers wait in blocks of their own
// size, and a peer that stays over the bound is disconnected.
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/buffer_pools.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/tests/service_test_handler.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

constexpr uint32_t kQueueLimit = 256 * 1024;

std::string FramedRequest(uint16_t cmd, const std::string& body, uint8_t mask) {
  std::string out(kPduHeaderSize, '\0');
  WritePduHeader(reinterpret_cast<uint8_t*>(out.data()),
                 {cmd, static_cast<uint16_t>(body.size()), 1, mask});
  return out + body;
}

size_t PooledBytesInUse(const ScopedBufferPools& pools) {
  return pools.packet_pool()->in_use_bytes() +
         pools.block_pool()->in_use_bytes() +
         pools.large_pool()->in_use_bytes();
}

class SendQueueBoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options = test::NativeOnlyOptions();
    options.send_queue_limit = kQueueLimit;
    options.send_queue_stall_ms = 300;
    ASSERT_TRUE(shared_.Initialize(options));
    server_.close_on_error = false;
    // Every request gets a small answer in a block made for far more, as
    // the keep-alive server's answers once were.
    server_.message_hook = [this](const scoped_refptr<Session>& s, uint16_t,
                                  const uint8_t*, uint32_t) {
      s->SetSendBufferSize(4096);
      int sent = 0;
      if (small_answers_) {
        // A 12-byte answer on the wire, as a keep-alive login gets.
        static const char kAnswer[] = "\0\0\0\0\0\0\0\0ok!!";
        sent = s->SendBytes(2, kAnswer, 4, 0);
      } else {
        IoEPacketBuffer* answer = CreatePacketBuffer(4096);
        answer->GetStream()->Skip(8);
        answer->GetStream()->WriteBytes("answer-answer-answer", 20);
        sent = s->Send(2, answer, 0);
        answer->Release();
      }
      if (sent == net::ERR_NO_BUFFER_SPACE)
        ++refused_;
      s->NeedMoreData(8, 0);
      return true;
    };
    // Told of the full queue: still connected, the queue within its bound.
    server_.error_hook = [this](int32_t error,
                                const scoped_refptr<Session>& s) {
      if (error != net::ERR_NO_BUFFER_SPACE)
        return;
      told_connected_ = s->GetState() == kSessionConnected;
      const StreamQueue* queue = s->socket()->GetStreamChannel();
      told_queued_ = queue->queued_bytes();
      told_held_ = queue->held_bytes();
      told_waiting_ = queue->Size();
    };
    ASSERT_TRUE(registry_.RegisterHandler(&server_, 22, true, 16));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  uint16_t Listen() {
    return static_cast<uint16_t>(server_.Call<int>([this]() -> int {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(kDriveNative, true, kSocketTcp, 0);
      if (!s || s->ListenOnPort(0, 10) > 0)
        return 0;
      server_.Keep(s);
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  ServiceFactory registry_{&shared_};
  std::atomic<int> refused_{0};
  std::atomic<bool> told_connected_{false};
  std::atomic<size_t> told_queued_{0};
  std::atomic<size_t> told_held_{0};
  std::atomic<size_t> told_waiting_{0};
  bool small_answers_ = false;
};

TEST_F(SendQueueBoundTest, APeerThatNeverReadsIsBoundedThenDisconnected) {
  std::string echo(32, '\0');
  MakeTestSpeedRequset(reinterpret_cast<uint8_t*>(echo.data()));
  struct Case {
    const char* name;
    std::string request;
    bool answered_by_handler;
  };
  const Case kCases[] = {
      {"handler answers", FramedRequest(1, "12345678", 0x0C), true},
      {"echo answers", FramedRequest(66, echo, 0x0E), false},
  };
  ScopedBufferPools pools;
  const uint16_t port = Listen();
  ASSERT_NE(port, 0);
  size_t errors = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    told_connected_ = false;
    const size_t before = PooledBytesInUse(pools);
    test::PeerSocket peer;
    ASSERT_TRUE(peer.Connect(port, 4096));
    // About 20 times the bound in answers, none of them ever read.
    std::string requests;
    const size_t answer_size = c.answered_by_handler ? 28 : 40;
    const size_t count = 20 * kQueueLimit / answer_size;
    for (size_t i = 0; i < count; ++i)
      requests += c.request;
    ASSERT_TRUE(peer.Write(requests));

    // The handler hears of the full queue once.
    ASSERT_TRUE(server_.WaitForCount(Event::kError, errors + 1));
    Event told = server_.Of(Event::kError)[errors];
    EXPECT_EQ(told.code, net::ERR_NO_BUFFER_SPACE);
    EXPECT_TRUE(told_connected_);
    EXPECT_GT(told_queued_, 0u);
    EXPECT_LE(told_queued_, kQueueLimit);
    // What waits is about what was queued, not a 4 KiB block per answer.
    EXPECT_LE(PooledBytesInUse(pools), before + 4 * kQueueLimit);
    if (c.answered_by_handler) {
      EXPECT_GT(refused_, 0);
    }

    // Still unread after the stall time: disconnected. Until then the
    // kernel may take more of the queue (loopback buffers grow on a busy
    // machine), which empties it for a moment: the handler then hears of
    // it filling again, once each time.
    size_t next = errors + 1;
    for (;;) {
      ASSERT_TRUE(server_.WaitForCount(Event::kError, next + 1));
      told = server_.Of(Event::kError)[next];
      if (told.code != net::ERR_NO_BUFFER_SPACE)
        break;
      ++next;
    }
    EXPECT_EQ(told.code, net::ERR_TIMED_OUT);
    server_.Do([&] {
      EXPECT_FALSE(server_.service()->FindSession(told.key));
      EXPECT_EQ(server_.service()->GetSessionCount(), 1);  // the listener
    });
    errors = next + 1;
  }
  EXPECT_EQ(server_.Of(Event::kError).size(), errors);
}

// Small answers cost their records more than their bytes: the bound holds
// what the waiting answers take in memory, not just the bytes they carry.
TEST_F(SendQueueBoundTest, ManySmallAnswersAreBoundedByWhatTheyHold) {
  small_answers_ = true;
  ScopedBufferPools pools;
  const uint16_t port = Listen();
  ASSERT_NE(port, 0);
  test::PeerSocket peer;
  ASSERT_TRUE(peer.Connect(port, 4096));
  // Requests for answers of 4 times the bound in bytes, none ever read.
  const std::string request = FramedRequest(1, "12345678", 0x0C);
  std::string requests;
  for (size_t i = 0; i < 4 * kQueueLimit / 12; ++i)
    requests += request;
  ASSERT_TRUE(peer.Write(requests));
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_NO_BUFFER_SPACE);
  EXPECT_TRUE(told_connected_);
  EXPECT_GT(refused_, 0);
  // The queue's own count of what it holds stays within the bound...
  EXPECT_GT(told_held_, 0u);
  EXPECT_LE(told_held_, kQueueLimit);
  // ...and so do the records alone: each waiting answer has a context.
  EXPECT_GT(told_waiting_, 0u);
  EXPECT_LE(told_waiting_ * sizeof(IoEContext), kQueueLimit);
  // Its bytes are a small part of it.
  EXPECT_LT(told_queued_ * 10, told_held_);
}

}  // namespace
}  // namespace aio
