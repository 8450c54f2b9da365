#include "core/jipc_wrapper/jipc_wrapper.h"

#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread.h"
#include "base/time.h"
#include "core/jipc/ipc_message.h"
#include "core/jipc/tests/support/recording_listener.h"
#include "gtest/gtest.h"

namespace jipc {
namespace {

using test::RunFor;
using test::RunUntil;

class TestWrapper : public JipcWrapper {
 public:
  bool OnMessageReceived(const Message& message) override {
    messages.push_back(message.type());
    return true;
  }
  void OnConnectResult(int status) override { results.push_back(status); }
  void OnConnectionLost() override { ++lost; }

  using JipcWrapper::OnChannelConnected;

  std::vector<int> results;
  std::vector<uint32_t> messages;
  int lost = 0;
};

class JipcWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.CreateUniqueTempDir());
    setenv("XDG_RUNTIME_DIR", runtime_dir_.GetPath().value().c_str(), 1);
    id_ = MakeRandomChannelId();
  }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

  static base::TimeDelta Seconds(int n) {
    return base::TimeDelta::FromSeconds(n);
  }
  static base::TimeDelta Milliseconds(int n) {
    return base::TimeDelta::FromMilliseconds(n);
  }

  // The tests' reconnect wait instead of the four seconds of a real one.
  static constexpr int kDelayMs = 250;
  static void ShortenReconnect(JipcWrapper* wrapper) {
    wrapper->set_reconnect_delay_for_testing(Milliseconds(kDelayMs));
  }

  base::ScopedTempDir runtime_dir_;
  base::MessageLoop loop_;
  std::string id_;
};

TEST_F(JipcWrapperTest, ConnectsAndCarriesMessages) {
  TestWrapper server;
  TestWrapper client;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  ASSERT_TRUE(client.Init(ChannelAddress(id_), kModeClient, false));
  ASSERT_TRUE(RunUntil([&] {
    return server.results.size() == 1 && client.results.size() == 1;
  }));
  EXPECT_EQ(std::vector<int>{0}, server.results);
  EXPECT_EQ(std::vector<int>{0}, client.results);
  EXPECT_TRUE(client.connected());

  client.channel()->Send(new Message(0, 42, Message::kDefaultFlags));
  ASSERT_TRUE(RunUntil([&] { return server.messages.size() == 1; }));
  EXPECT_EQ(42u, server.messages[0]);
}

TEST_F(JipcWrapperTest, ChannelRunsOnTheProcessWideIoThread) {
  JipcWrapper::IOThread* thread = JipcWrapper::IOThread::Get();
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(thread, JipcWrapper::IOThread::Get());
  EXPECT_EQ("IPCIOThread", thread->thread_name());
  EXPECT_TRUE(thread->IsRunning());
  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  EXPECT_EQ(thread->task_runner().get(),
            server.channel()->context()->ipc_task_runner());
}

TEST_F(JipcWrapperTest, SecondInitIsRefused) {
  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  ChannelProxy* open = server.channel();
  EXPECT_FALSE(server.Init(ChannelAddress("other"), kModeServer, true));
  EXPECT_EQ(open, server.channel());
}

TEST_F(JipcWrapperTest, InitNeedsATaskRunner) {
  bool result = true;
  // A plain thread has no message loop.
  std::thread([&] {
    TestWrapper wrapper;
    result = wrapper.Init(ChannelAddress("x"), kModeServer, true);
  }).join();
  EXPECT_FALSE(result);
}

TEST_F(JipcWrapperTest, ReconnectWaitsFourSecondsUnlessShortened) {
  TestWrapper wrapper;
  EXPECT_EQ(Seconds(4), wrapper.reconnect_delay());
  EXPECT_EQ(Seconds(JipcWrapper::kReconnectDelaySeconds),
            wrapper.reconnect_delay());
  ShortenReconnect(&wrapper);
  EXPECT_EQ(Milliseconds(kDelayMs), wrapper.reconnect_delay());
}

TEST_F(JipcWrapperTest, RepeatedConnectionReportCountsOnce) {
  TestWrapper wrapper;
  wrapper.OnChannelConnected(5);
  wrapper.OnChannelConnected(5);
  EXPECT_EQ(std::vector<int>{0}, wrapper.results);
}

TEST_F(JipcWrapperTest, ClientWithoutReconnectReportsFailureOnce) {
  TestWrapper client;
  ShortenReconnect(&client);
  ASSERT_TRUE(client.Init(ChannelAddress(id_), kModeClient, false));
  ASSERT_TRUE(RunUntil([&] { return !client.results.empty(); }));
  EXPECT_EQ(std::vector<int>{-1}, client.results);
  EXPECT_EQ(nullptr, client.channel());
  // No retry: a server made now is never reached, not even after several
  // reconnect waits.
  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  RunFor(Milliseconds(3 * kDelayMs));
  EXPECT_EQ(std::vector<int>{-1}, client.results);
  EXPECT_TRUE(server.results.empty());
}

TEST_F(JipcWrapperTest, ClientWithReconnectRetriesUntilTheServerExists) {
  TestWrapper client;
  ShortenReconnect(&client);
  ASSERT_TRUE(client.Init(ChannelAddress(id_), kModeClient, true));
  // Long enough for the first attempt and a retry to fail.
  RunFor(Milliseconds(2 * kDelayMs + 100));
  EXPECT_TRUE(client.results.empty());  // Failed, will retry: silent.
  EXPECT_EQ(nullptr, client.channel());

  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  ASSERT_TRUE(RunUntil([&] { return !client.results.empty(); }, Seconds(10)));
  EXPECT_EQ(std::vector<int>{0}, client.results);
  ASSERT_TRUE(RunUntil([&] { return !server.results.empty(); }));
  EXPECT_EQ(std::vector<int>{0}, server.results);
}

TEST_F(JipcWrapperTest, LostPeerIsReportedAndTheServerReopens) {
  TestWrapper server;
  ShortenReconnect(&server);
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  auto client = std::make_unique<TestWrapper>();
  ASSERT_TRUE(client->Init(ChannelAddress(id_), kModeClient, false));
  ASSERT_TRUE(RunUntil([&] { return server.results.size() == 1; }));

  // The wait starts when the server sees the loss, after this.
  const base::TimeTicks lost_at = base::TimeTicks::Now();
  client.reset();
  ASSERT_TRUE(RunUntil([&] { return server.lost == 1; }));
  EXPECT_FALSE(server.connected());
  EXPECT_EQ(nullptr, server.channel());

  // A reconnect wait later the server listens again, not before, and a new
  // client connects.
  ASSERT_TRUE(
      RunUntil([&] { return server.channel() != nullptr; }, Seconds(10)));
  EXPECT_GE(base::TimeTicks::Now() - lost_at, Milliseconds(kDelayMs));
  TestWrapper second;
  ASSERT_TRUE(second.Init(ChannelAddress(id_), kModeClient, false));
  // Both ends report the connection from the channel's thread, in either
  // order.
  ASSERT_TRUE(RunUntil([&] {
    return server.results.size() == 2 && second.results.size() == 1;
  }));
  EXPECT_EQ((std::vector<int>{0, 0}), server.results);
  EXPECT_EQ(std::vector<int>{0}, second.results);
  EXPECT_EQ(1, server.lost);
}

TEST_F(JipcWrapperTest, DestroyedDuringTheWaitNeverReconnects) {
  auto client = std::make_unique<TestWrapper>();
  ShortenReconnect(client.get());
  ASSERT_TRUE(client->Init(ChannelAddress(id_), kModeClient, true));
  // The first attempt fails (the channel goes); its retry is pending when
  // the owner goes.
  ASSERT_TRUE(RunUntil([&] { return client->channel() == nullptr; }));
  client.reset();
  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  RunFor(Milliseconds(3 * kDelayMs));
  EXPECT_TRUE(server.results.empty());
}

}  // namespace
}  // namespace jipc
