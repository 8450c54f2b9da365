// Bandwidth limits of a service measured on loopback: the service's own
// queues and the engine-wide hold, in both directions. The limiters follow
// a clock that the test moves by hand, so what may pass by a given moment
// is a bound on bytes in a window the test controls, not on how fast the
// machine happens to be.
#include <algorithm>
#include <string>

#include "base/bind.h"
#include "core/aio/asyncsocket/socket_queue.h"
#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/manual_service_clock.h"
#include "core/aio/service_impl.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

constexpr int kMessages = 30;
constexpr size_t kBody = 992;  // 1000 bytes with the header
// 80 kilobits per second: 10000 bytes per second, so 30000 bytes take
// about 3 s.
constexpr int32_t kRate = 80;
constexpr size_t kMessageBytes = 8 + kBody;
// The limiter has no rate to measure within its first millisecond and
// lets everything through: the tests offer the first message alone and
// the rest this much later.
constexpr base::TimeDelta kFirstGap = base::TimeDelta::FromMilliseconds(20);
constexpr base::TimeDelta kStep = base::TimeDelta::FromMilliseconds(100);

enum class Mode { kServiceQueue, kEngineHold };

class BandwidthLoopbackTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    IoESharedData::SetServiceClockForTesting(&clock_);
    EngineOptions options = test::NativeOnlyOptions();
    if (send_queue_limit_)
      options.send_queue_limit = send_queue_limit_;
    ASSERT_TRUE(shared_.Initialize(options));
    ASSERT_TRUE(shared_.RegisterHandler(&server_, 20, true, 16));
    port_ = static_cast<uint16_t>(server_.Call<int>([this]() -> int {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(kDriveNative, true, 0, 0);
      const int listened = s ? s->ListenOnPort(0, 10) : net::ERR_FAILED;
      if (listened != 0 && listened != -1)
        return 0;
      server_.Keep(s);
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
    ASSERT_NE(port_, 0);
    ASSERT_TRUE(peer_.Connect(port_));
    ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, 1));
    accepted_ = server_.Of(Event::kAccepted)[0].key;
  }
  void TearDown() override {
    shared_.Uninitialize();
    IoESharedData::SetServiceClockForTesting(nullptr);
  }

  void Limit(bool send) {
    if (GetParam() == Mode::kServiceQueue) {
      server_.Do([&] {
        if (send)
          server_.service()->SetSendBandwidthControl(true, kRate);
        else
          server_.service()->SetRecvBandwidthControl(true, kRate);
      });
      return;
    }
    server_.Do([&] { server_.service()->RegBandwidthClient(); });
    BandwidthControlManager* manager = shared_.GetBandwidthControlManager();
    if (send)
      manager->SetSendBandwidthControl(true, kRate);
    else
      manager->SetRecvBandwidthControl(true, kRate);
    // The hold reaches the service thread as a task posted before the
    // switch returned, so it has run before this one.
    ASSERT_TRUE(server_.Call<bool>([&] {
      return send ? server_.impl()->bandwidth().sends_held
                  : server_.impl()->bandwidth().receives_held;
    }));
  }

  // Sends still waiting for the limiter, in the service's queue or the
  // engine's. The engine's manager retries on its own thread and may not
  // have caught up with the clock yet, so what passed is never overcounted.
  size_t WaitingSends() {
    if (GetParam() == Mode::kServiceQueue) {
      return server_.Call<size_t>([&]() -> size_t {
        const auto& queue = server_.impl()->bandwidth().send_queue;
        return queue ? queue->items.size() : 0;
      });
    }
    return shared_.GetBandwidthControlManager()->QueuedSendCount();
  }

  // The most whole messages the limiter lets pass in `seconds` started
  // windows of one second after the first two: the rate's worth in each,
  // and one more that the measured rate leaves room for.
  static size_t MostPassedAfter(int seconds) {
    return 2 + static_cast<size_t>(seconds) *
                   (static_cast<size_t>(kRate) * 1000 / 8 / kMessageBytes + 1);
  }

  uint32_t send_queue_limit_ = 0;  // the engine's default when 0
  // The engine's services and its bandwidth manager follow it.
  ManualServiceClock clock_;
  IoESharedData shared_;
  test::RecordingHandler server_;
  test::PeerSocket peer_;
  uint16_t port_ = 0;
  uint64_t accepted_ = 0;
};

TEST_P(BandwidthLoopbackTest, SendsAreLimitedAndKeepTheirOrder) {
  Limit(true);
  auto send = [&](int from, int to) {
    server_.Do([&] {
      scoped_refptr<Session> s = server_.Get(accepted_);
      for (int i = from; i < to; ++i) {
        const std::string bytes = test::WithRoom(test::Body(kBody, i));
        ASSERT_EQ(0, s->SendBytes(static_cast<uint16_t>(100 + i), bytes.data(),
                                  static_cast<int>(kBody), 0));
      }
    });
  };
  send(0, 1);
  clock_.Advance(kFirstGap);
  send(1, kMessages);
  // Each second of the clock lets about a second's worth pass, never more.
  for (int second = 1; second <= 3; ++second) {
    for (int step = 0; step < 10; ++step)
      clock_.Advance(kStep);
    const size_t passed = kMessages - WaitingSends();
    EXPECT_LE(passed, MostPassedAfter(second)) << second;
    if (second == 2) {
      EXPECT_LT(passed, static_cast<size_t>(kMessages));
    }
  }
  // Enough time for the rest: all arrive, in order.
  for (int step = 0; step < 30; ++step)
    clock_.Advance(kStep);
  for (int i = 0; i < kMessages; ++i) {
    const std::string piece = peer_.Read(kMessageBytes, 30);
    ASSERT_EQ(piece.size(), kMessageBytes) << i;
    // Arrival order kept: command and body of message i.
    EXPECT_EQ(
        (static_cast<uint8_t>(piece[0]) << 8) | static_cast<uint8_t>(piece[1]),
        100 + i);
    EXPECT_EQ(piece.substr(8), test::Body(kBody, i));
  }
}

TEST_P(BandwidthLoopbackTest, ReceivesAreLimited) {
  Limit(false);
  server_.Do([&] { server_.Get(accepted_)->NeedMoreData(8, 0); });
  std::string all;
  for (int i = 0; i < kMessages; ++i) {
    const std::string body = test::Body(kBody, i);
    // A whole message header: command, length, one piece, first|last.
    uint8_t header[8] = {0,
                         static_cast<uint8_t>(i),
                         static_cast<uint8_t>(kBody >> 8),
                         static_cast<uint8_t>(kBody & 0xFF),
                         1,
                         0x0C,
                         0,
                         0};
    uint32_t sum = 0;
    for (int w = 0; w < 4; ++w)
      sum += (header[2 * w] << 8) | header[2 * w + 1];
    while (sum >> 16)
      sum = (sum & 0xFFFF) + (sum >> 16);
    const uint16_t check = static_cast<uint16_t>(~sum);
    header[6] = static_cast<uint8_t>(check >> 8);
    header[7] = static_cast<uint8_t>(check);
    all += std::string(reinterpret_cast<char*>(header), 8) + body;
  }
  ASSERT_TRUE(peer_.Write(all.substr(0, kMessageBytes)));
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, 1));
  clock_.Advance(kFirstGap);
  ASSERT_TRUE(peer_.Write(all.substr(kMessageBytes)));
  // The rest comes in receive blocks of several messages each. The first
  // passes while the limiter has only one sample; the others wait, for
  // none fits the rate beside what passed, until that leaves the limiter's
  // one-second window: within that second the rest cannot all pass.
  for (int step = 0; step < 9; ++step)
    clock_.Advance(kStep);
  EXPECT_LT(server_.Count(Event::kMessage), static_cast<size_t>(kMessages));
  // The clock moves on while something waits for it, until all arrived;
  // what is still on its way either passes at once or comes to wait for
  // the clock too, so without a waiting task the loop looks again soon.
  int steps = 0;
  int looks = 0;
  while (server_.Count(Event::kMessage) < kMessages) {
    if (clock_.waiting() == 0) {
      ASSERT_LT(++looks, 3000);
      clock_.WaitForWaitingTask(base::TimeDelta::FromMilliseconds(10));
      continue;
    }
    ASSERT_LT(++steps, 10000);
    clock_.Advance(kStep);
  }
  const std::vector<Event> messages = server_.Of(Event::kMessage);
  for (int i = 0; i < kMessages; ++i)
    EXPECT_EQ(messages[static_cast<size_t>(i)].bytes, test::Body(kBody, i));
}

INSTANTIATE_TEST_SUITE_P(Both,
                         BandwidthLoopbackTest,
                         ::testing::Values(Mode::kServiceQueue,
                                           Mode::kEngineHold));

// Sends held for the rate count against the session's send-queue bound.
class BandwidthHeldBoundTest : public BandwidthLoopbackTest {
 protected:
  static constexpr uint32_t kLimit = 16 * 1024;
  BandwidthHeldBoundTest() {
    send_queue_limit_ = kLimit;
    // A full queue is reported, and the session is meant to live on.
    server_.close_on_error = false;
  }
};

TEST_P(BandwidthHeldBoundTest, HeldSendsAreBoundedAndTheAcceptedOnesArrive) {
  Limit(true);
  constexpr int kOffered = 60;  // 60000 bytes against a 16 KiB bound
  int accepted = 0;
  int refused = 0;
  bool refused_then_accepted = false;
  uint64_t held = 0;
  uint64_t held_cost = 0;
  // The first goes out alone (the limiter has no rate yet); the rest are
  // offered when it has one.
  std::string first = test::WithRoom(test::Body(kBody, 0));
  server_.Do([&] {
    ASSERT_EQ(0, server_.Get(accepted_)->SendBytes(100, first.data(),
                                                   static_cast<int>(kBody), 0));
  });
  ++accepted;
  clock_.Advance(kFirstGap);
  server_.Do([&] {
    scoped_refptr<Session> s = server_.Get(accepted_);
    for (int i = 1; i < kOffered; ++i) {
      const std::string bytes = test::WithRoom(test::Body(kBody, accepted));
      const int result = s->SendBytes(static_cast<uint16_t>(100 + accepted),
                                      bytes.data(), static_cast<int>(kBody), 0);
      if (result == 0) {
        refused_then_accepted |= refused > 0;
        ++accepted;
      } else {
        EXPECT_EQ(result, net::ERR_NO_BUFFER_SPACE);
        ++refused;
      }
    }
    held = s->queued_send_bytes();
    held_cost = SendQueue::CostOf(held, static_cast<size_t>(s->queued_sends()));
  });
  EXPECT_FALSE(refused_then_accepted);
  EXPECT_GT(refused, 0);
  // About the bound's worth waits, not everything that was offered: the
  // bound is on what the held sends cost in memory (their bytes and their
  // records), together with the two that went out before the limiter had a
  // rate and may still be in the socket's queue; one more would have gone
  // over it.
  const uint64_t one_more = SendQueue::CostOf(kMessageBytes, 1);
  EXPECT_LE(held_cost, kLimit);
  EXPECT_GT(held_cost + 3 * one_more, kLimit);
  EXPECT_LE(static_cast<uint64_t>(accepted - 2) * kMessageBytes, held);
  EXPECT_GE(static_cast<uint64_t>(accepted) * (8 + kBody), held);
  // The handler heard of it, and the session stays connected.
  ASSERT_TRUE(server_.WaitForCount(Event::kError, 1));
  EXPECT_EQ(server_.Of(Event::kError)[0].code, net::ERR_NO_BUFFER_SPACE);

  // Lifting the limit lets every accepted send go, in order.
  if (GetParam() == Mode::kServiceQueue) {
    server_.Do(
        [&] { server_.service()->SetSendBandwidthControl(false, kRate); });
  } else {
    shared_.GetBandwidthControlManager()->SetSendBandwidthControl(false, kRate);
  }
  for (int i = 0; i < accepted; ++i) {
    const std::string piece = peer_.Read(8 + kBody, 30);
    ASSERT_EQ(piece.size(), 8 + kBody) << i;
    EXPECT_EQ(
        (static_cast<uint8_t>(piece[0]) << 8) | static_cast<uint8_t>(piece[1]),
        100 + i);
  }
  // Nothing held any more: a send is taken again.
  server_.Do([&] {
    scoped_refptr<Session> s = server_.Get(accepted_);
    EXPECT_EQ(s->queued_send_bytes(), 0u);
    const std::string bytes = test::WithRoom(test::Body(kBody, accepted));
    EXPECT_EQ(0, s->SendBytes(static_cast<uint16_t>(100 + accepted),
                              bytes.data(), static_cast<int>(kBody), 0));
  });
  const std::string last = peer_.Read(8 + kBody, 30);
  ASSERT_EQ(last.size(), 8 + kBody);
  EXPECT_EQ(last.substr(8), test::Body(kBody, accepted));
}

INSTANTIATE_TEST_SUITE_P(Both,
                         BandwidthHeldBoundTest,
                         ::testing::Values(Mode::kServiceQueue,
                                           Mode::kEngineHold));

}  // namespace
}  // namespace aio
