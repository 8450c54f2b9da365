// The business module on a real network engine whose services follow a
// clock only the test moves, entered in a room of the loopback servers. Its
// keep-alive goes out on its period while the session sends all the time
// and hears nothing else, so the 30 s receive time-out never closes it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "base/bind.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/engine_options.h"
#include "core/aio/manual_service_clock.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "core/aio/traffic_statistics.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/business/client_business_module.h"
#include "meeting/conference/common/business/tests/support/test_conf_shared_data.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

constexpr base::TimeDelta kAnswerWait = base::TimeDelta::FromSeconds(20);

class ClientBusinessKeepAliveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    room_.password = "secret";
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    aio::EngineOptions options;
    options.iocp_drive = 1;
    ASSERT_TRUE(engine_.Initialize(options));
    services_ = std::make_unique<aio::ServiceFactory>(&engine_);
    services_->SetServiceClockForTesting(&clock_);
    // The module lives on a thread of its own, so that the clock's timer
    // tasks run there while the test thread moves the clock.
    ASSERT_TRUE(thread_.Start());
    OnThread([this] {
      module_ =
          std::make_unique<ClientBusinessModule>(&store_, BusinessSettings());
      ASSERT_TRUE(services_->RegisterHandler(module_.get(), kBusinessServiceId,
                                             false, kBusinessMaxSessions));
      BusinessCallbacks callbacks;
      callbacks.on_entry_result = [this](int32_t result) {
        entry_result_ = result;
        entered_.Signal();
      };
      callbacks.on_connection_lost = [this](int32_t) { ++lost_; };
      module_->handler()->SetCallbacks(callbacks);
    });
  }

  void TearDown() override {
    OnThread([this] {
      services_->DeRegisterAllModule();
      module_.reset();
    });
    thread_.Stop();
    services_.reset();
    engine_.Uninitialize();
    server_.reset();
  }

  // Runs `task` on the module's thread and waits for it.
  void OnThread(base::OnceClosure task) {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::OnceClosure task, base::WaitableEvent* done) {
                         std::move(task).Run();
                         done->Signal();
                       },
                       std::move(task), &done));
    done.Wait();
  }
  template <typename F>
  void OnThread(F task) {
    OnThread(base::BindOnce(task));
  }

  size_t KeepAlives() { return server_->events().Count(IsKeepAlive); }
  int64_t BytesReceived() {
    return engine_.GetTrafficStatistics()->GetTotalRates().total_bytes_received;
  }
  // Until the client has read more than `bytes`: the clock must not pass
  // the receive time-out while an answer is still on its way, which on a
  // busy machine takes longer than many of the test's seconds.
  bool WaitReceivedBeyond(int64_t bytes) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(kAnswerWait.InMilliseconds());
    while (BytesReceived() <= bytes) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static bool IsKeepAlive(const testserver::ServerEvent& event) {
    return event.type == testserver::ServerEvent::kReceived &&
           event.command == kCmdKeepAlive && event.account == "dan";
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  IoESharedData engine_;
  aio::ManualServiceClock clock_;
  std::unique_ptr<aio::ServiceFactory> services_;
  base::Thread thread_{"BusinessModule"};
  TestConfSharedData store_;
  std::unique_ptr<ClientBusinessModule> module_;
  base::WaitableEvent entered_;
  int32_t entry_result_ = -1;
  int lost_ = 0;
};

TEST_F(ClientBusinessKeepAliveTest, ABusySessionKeepsAliveOnItsPeriod) {
  OnThread([this] {
    EntryConfInfo info;
    info.conference_id = static_cast<int32_t>(room_.conference_id);
    info.server_addresses = server_->access_address_list();
    info.token = room_.token;
    info.password = "secret";
    info.account = "dan";
    ASSERT_EQ(0, module_->handler()->EntryConference(info));
  });
  ASSERT_TRUE(entered_.TimedWait(kAnswerWait));
  ASSERT_EQ(0, entry_result_);

  // Something goes out every second that the server answers nobody (the
  // relay to all reaches the others, and there are none): the send side is
  // never idle and only the keep-alive answers are heard. Three receive
  // time-outs pass.
  constexpr int kSeconds = 95;
  size_t expected = 0;
  for (int second = 1; second <= kSeconds; ++second) {
    OnThread([this] {
      EXPECT_EQ(0, module_->handler()->BroadcastRelayData("busy"));
    });
    const int64_t received = BytesReceived();
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    if (second % (kBusinessKeepAliveMs / 1000) == 0) {
      ++expected;
      ASSERT_TRUE(server_->events().WaitFor(IsKeepAlive, expected, kAnswerWait))
          << "no keep-alive by second " << second;
      ASSERT_TRUE(WaitReceivedBeyond(received))
          << "no answer to the keep-alive of second " << second;
    }
  }
  EXPECT_EQ(KeepAlives(), expected);
  bool entered = false;
  OnThread([&] { entered = module_->handler()->IsEntered(); });
  EXPECT_TRUE(entered);
  EXPECT_EQ(0, lost_);
}

}  // namespace
}  // namespace conf
