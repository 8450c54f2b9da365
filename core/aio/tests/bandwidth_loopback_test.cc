// Bandwidth limits of a service measured on loopback: the service's own
// queues and the engine-wide hold, in both directions. Rates are checked
// with generous tolerances over a few seconds.
#include <chrono>
#include <string>

#include "base/bind.h"
#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/drive/drive_base.h"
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
// about 2 s beyond the first second's budget.
constexpr int32_t kRate = 80;

enum class Mode { kServiceQueue, kEngineHold };

class BandwidthLoopbackTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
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
  void TearDown() override { shared_.Uninitialize(); }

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
    // The hold reaches the service thread as a posted task.
    for (int i = 0; i < 200; ++i) {
      const bool held = server_.Call<bool>([&] {
        return send ? server_.impl()->bandwidth().sends_held
                    : server_.impl()->bandwidth().receives_held;
      });
      if (held)
        break;
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(5));
    }
  }

  static double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         since)
        .count();
  }

  uint32_t send_queue_limit_ = 0;  // the engine's default when 0
  IoESharedData shared_;
  test::RecordingHandler server_;
  test::PeerSocket peer_;
  uint16_t port_ = 0;
  uint64_t accepted_ = 0;
};

TEST_P(BandwidthLoopbackTest, SendsAreLimitedAndKeepTheirOrder) {
  Limit(true);
  const auto start = std::chrono::steady_clock::now();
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
  // The limiter measures a rate only over more than 1 ms, so whatever is
  // offered within the first millisecond passes: the first message goes
  // alone, the rest a little later.
  send(0, 1);
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(20));
  send(1, kMessages);
  std::string received;
  for (int i = 0; i < kMessages; ++i) {
    const std::string piece = peer_.Read(8 + kBody, 30);
    ASSERT_EQ(piece.size(), 8 + kBody) << i;
    // Arrival order kept: command and body of message i.
    EXPECT_EQ(
        (static_cast<uint8_t>(piece[0]) << 8) | static_cast<uint8_t>(piece[1]),
        100 + i);
    EXPECT_EQ(piece.substr(8), test::Body(kBody, i));
  }
  const double elapsed = Seconds(start);
  // 30000 bytes at 10000 bytes per second, the first second's budget
  // passing at once: about 2 s; never close to unlimited.
  EXPECT_GT(elapsed, 1.2);
  EXPECT_LT(elapsed, 8.0);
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
  const auto start = std::chrono::steady_clock::now();
  // The limiter measures a rate only over more than 1 ms, so whatever
  // arrives within the first millisecond passes: the first message goes
  // alone, the rest a little later.
  ASSERT_TRUE(peer_.Write(all.substr(0, 8 + kBody)));
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(20));
  ASSERT_TRUE(peer_.Write(all.substr(8 + kBody)));
  ASSERT_TRUE(server_.WaitForCount(Event::kMessage, kMessages, 30));
  const double elapsed = Seconds(start);
  const std::vector<Event> messages = server_.Of(Event::kMessage);
  for (int i = 0; i < kMessages; ++i)
    EXPECT_EQ(messages[static_cast<size_t>(i)].bytes, test::Body(kBody, i));
  EXPECT_GT(elapsed, 1.2);
  EXPECT_LT(elapsed, 8.0);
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
  server_.Do([&] {
    scoped_refptr<Session> s = server_.Get(accepted_);
    for (int i = 0; i < kOffered; ++i) {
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
  });
  EXPECT_FALSE(refused_then_accepted);
  EXPECT_GT(refused, 0);
  // About the bound's worth waits, not everything that was offered. The
  // limiter lets through whatever comes within its first millisecond, so
  // how many sends went out at once, unheld, depends on the machine's
  // speed: the bound is on what waits.
  EXPECT_LE(held, kLimit + 2 * (8 + kBody));
  EXPECT_GE(held, kLimit / 2);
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
