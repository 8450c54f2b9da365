// Service timers and session timers on a real service thread: one-shot and
// repeating firings, disarming, the receive time-out and the send-idle
// notice. Timing is checked with generous bounds only.
#include <string>
#include <vector>

#include "core/aio/drive/drive_base.h"
#include "core/aio/service_factory.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

base::TimeDelta Ms(int ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

void Sleep(int ms) {
  base::PlatformThread::Sleep(Ms(ms));
}

class ServiceTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(&handler_, 22, true, 8));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }
  // A connected stream session (kept by the handler) and its peer.
  scoped_refptr<Session> Connected(bool framed = true) {
    scoped_refptr<Session> s;
    handler_.Do([&] {
      s = handler_.impl()->CreateSession(kDriveNative, framed, kSocketTcp, 0);
      handler_.Keep(s);
      s->Connect(
          net::IPEndPoint(net::IPAddress::IPv4Localhost(), listener_.port()),
          base::TimeDelta::FromSeconds(10));
    });
    EXPECT_TRUE(handler_.WaitForCount(Event::kConnected, 1));
    peer_ = listener_.Accept(5);
    EXPECT_TRUE(peer_);
    return s;
  }
  size_t Count(Event::Kind kind, int32_t code) {
    size_t n = 0;
    for (const Event& e : handler_.Of(kind))
      n += e.code == code;
    return n;
  }

  IoESharedData shared_;
  test::RecordingHandler handler_;
  ServiceFactory registry_{&shared_};
  test::PeerListener listener_;
  std::unique_ptr<test::PeerSocket> peer_;
};

TEST_F(ServiceTimersTest, OneShotFiresOnceAndRepeatingUntilKilled) {
  handler_.Do([&] {
    IoEService* service = handler_.service();
    EXPECT_TRUE(service->SetTimer(1, Ms(20), 11, true, false));
    EXPECT_TRUE(service->SetTimer(2, Ms(20), 22, false, false));
    // The same id again changes nothing.
    EXPECT_FALSE(service->SetTimer(2, Ms(5000), 0, true, false));
    EXPECT_FALSE(service->KillTimer(9));
  });
  // Both are due after 20 ms, the one-shot first: four firings are the
  // one-shot and three repeats, however slowly the machine runs.
  ASSERT_TRUE(handler_.WaitForCount(Event::kTimer, 4, 10));
  EXPECT_EQ(Count(Event::kTimer, 1), 1u);
  ASSERT_GE(Count(Event::kTimer, 2), 3u);
  for (const Event& e : handler_.Of(Event::kTimer))
    EXPECT_EQ(e.key, e.code == 1 ? 11u : 22u);
  // The one-shot timer disarmed itself: its id is free again.
  EXPECT_TRUE(handler_.Call<bool>([&] {
    return handler_.service()->KillTimer(2) &&
           !handler_.service()->KillTimer(1);
  }));
  Sleep(50);
  const size_t after_kill = Count(Event::kTimer, 2);
  Sleep(200);
  EXPECT_EQ(Count(Event::kTimer, 2), after_kill);
  EXPECT_EQ(Count(Event::kTimer, 1), 1u);
}

TEST_F(ServiceTimersTest, AtOnceFiresOnTheNextTurn) {
  handler_.Do([&] {
    EXPECT_TRUE(handler_.service()->SetTimer(4, Ms(60000), 0, true, true));
    EXPECT_EQ(handler_.Count(Event::kTimer), 0u);
  });
  ASSERT_TRUE(handler_.WaitForCount(Event::kTimer, 1, 5));
}

TEST_F(ServiceTimersTest, SessionTimersNeedAConnectedSession) {
  handler_.Do([&] {
    scoped_refptr<Session> idle =
        handler_.impl()->CreateSession(kDriveNative, true, kSocketTcp, 0);
    EXPECT_EQ(idle->SetTimer(0, Ms(10), false, false),
              net::ERR_SOCKET_NOT_CONNECTED);
    EXPECT_EQ(idle->KillTimer(0), net::ERR_SOCKET_NOT_CONNECTED);
    idle->Close();
    EXPECT_EQ(idle->SetTimer(0, Ms(10), false, false), net::ERR_INVALID_HANDLE);
  });
}

TEST_F(ServiceTimersTest, SessionTimerRepeatsUntilKilledAndEndsWithTheSession) {
  scoped_refptr<Session> s = Connected();
  ASSERT_TRUE(s);
  handler_.Do([&] {
    EXPECT_EQ(s->SetTimer(5, Ms(20), false, false), net::OK);
    EXPECT_EQ(s->SetTimer(5, Ms(20), false, false), net::ERR_TIMED_OUT);
    EXPECT_EQ(s->SetTimer(6, Ms(20), true, false), net::OK);
    // Ids beyond the handler's and the service's own are armed and silent.
    EXPECT_EQ(s->SetTimer(40, Ms(20), false, true), net::OK);
  });
  // All three are due after 20 ms: four reports are the one-shot and three
  // repeats (the silent timer, due as early, never reports).
  ASSERT_TRUE(handler_.WaitForCount(Event::kSessionTimer, 4, 10));
  EXPECT_GE(Count(Event::kSessionTimer, 5), 3u);
  EXPECT_EQ(Count(Event::kSessionTimer, 6), 1u);
  EXPECT_EQ(Count(Event::kSessionTimer, 40), 0u);
  handler_.Do([&] {
    EXPECT_EQ(s->KillTimer(5), net::OK);
    EXPECT_EQ(s->KillTimer(5), net::ERR_SOCKET_NOT_CONNECTED);
    EXPECT_EQ(s->SetTimer(7, Ms(20), false, false), net::OK);
  });
  Sleep(100);
  const size_t five = Count(Event::kSessionTimer, 5);
  handler_.Do([&] { handler_.CloseAndForget(s); });
  Sleep(50);
  const size_t seven = Count(Event::kSessionTimer, 7);
  Sleep(200);
  EXPECT_EQ(Count(Event::kSessionTimer, 5), five);
  EXPECT_EQ(Count(Event::kSessionTimer, 7), seven);
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceTimersTest, ReceiveTimeOutOnlyWhileNothingArrives) {
  // A raw session takes every byte as it comes.
  scoped_refptr<Session> s = Connected(false);
  ASSERT_TRUE(s);
  handler_.Do([&] { EXPECT_EQ(s->SetReceiveTimeout(Ms(400)), net::OK); });
  // A byte every 100 ms keeps the notice away.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(peer_->Write(std::string(1, 'x')));
    Sleep(100);
  }
  EXPECT_EQ(handler_.Count(Event::kReceiveTimeout), 0u);
  EXPECT_GE(handler_.Count(Event::kMessage), 1u);
  // Silence: the notice comes about one delay later, and again.
  ASSERT_TRUE(handler_.WaitForCount(Event::kReceiveTimeout, 2, 10));
  handler_.Do([&] { EXPECT_EQ(s->KillReceiveTimeout(), net::OK); });
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceTimersTest, SendIdleNoticeOnlyWhileNothingIsSent) {
  scoped_refptr<Session> s = Connected();
  ASSERT_TRUE(s);
  const base::TimeDelta delay = Ms(200);
  handler_.Do([&] { EXPECT_EQ(s->SetKeepAliveTimer(delay), net::OK); });
  const std::string message = test::WithRoom("ping");
  // The session's own send times, read on the service thread right after
  // each send. A loaded machine may stretch a gap between two sends past the
  // delay, and a notice is then right; so what is checked is that no notice
  // ever comes sooner than one delay after the last send.
  std::vector<base::TimeTicks> sent;
  for (int i = 0; i < 8; ++i) {
    handler_.Do([&] {
      s->SendBytes(7, message.data(), static_cast<int>(message.size() - 8), 0);
      sent.push_back(s->last_send());
    });
    Sleep(40);
  }
  // Silence: the notice comes.
  ASSERT_TRUE(handler_.WaitForCount(Event::kSendIdle, 1, 10));
  handler_.Do([&] {
    EXPECT_EQ(s->KillKeepAliveTimer(), net::OK);
    EXPECT_EQ(s->KillKeepAliveTimer(), net::ERR_SOCKET_NOT_CONNECTED);
  });
  for (const Event& notice : handler_.Of(Event::kSendIdle)) {
    base::TimeTicks last;
    for (base::TimeTicks t : sent) {
      if (t <= notice.at)
        last = t;
    }
    EXPECT_GE(notice.at - last, delay);
  }
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

}  // namespace
}  // namespace aio
