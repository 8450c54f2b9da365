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

TEST_F(JipcWrapperTest, RepeatedConnectionReportCountsOnce) {
  TestWrapper wrapper;
  wrapper.OnChannelConnected(5);
  wrapper.OnChannelConnected(5);
  EXPECT_EQ(std::vector<int>{0}, wrapper.results);
}

TEST_F(JipcWrapperTest, ClientWithoutReconnectReportsFailureOnce) {
  TestWrapper client;
  ASSERT_TRUE(client.Init(ChannelAddress(id_), kModeClient, false));
  ASSERT_TRUE(RunUntil([&] { return !client.results.empty(); }));
  EXPECT_EQ(std::vector<int>{-1}, client.results);
  EXPECT_EQ(nullptr, client.channel());
  // No retry: a server made now is never reached.
  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  RunFor(Seconds(JipcWrapper::kReconnectDelaySeconds) +
         base::TimeDelta::FromMilliseconds(700));
  EXPECT_EQ(std::vector<int>{-1}, client.results);
  EXPECT_TRUE(server.results.empty());
}

TEST_F(JipcWrapperTest, ClientWithReconnectRetriesUntilTheServerExists) {
  TestWrapper client;
  ASSERT_TRUE(client.Init(ChannelAddress(id_), kModeClient, true));
  RunFor(base::TimeDelta::FromMilliseconds(500));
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
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  auto client = std::make_unique<TestWrapper>();
  ASSERT_TRUE(client->Init(ChannelAddress(id_), kModeClient, false));
  ASSERT_TRUE(RunUntil([&] { return server.results.size() == 1; }));

  client.reset();
  ASSERT_TRUE(RunUntil([&] { return server.lost == 1; }));
  EXPECT_FALSE(server.connected());
  EXPECT_EQ(nullptr, server.channel());

  // Four seconds later the server listens again and a new client connects.
  ASSERT_TRUE(
      RunUntil([&] { return server.channel() != nullptr; }, Seconds(10)));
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
  ASSERT_TRUE(client->Init(ChannelAddress(id_), kModeClient, true));
  RunFor(base::TimeDelta::FromMilliseconds(300));
  client.reset();
  TestWrapper server;
  ASSERT_TRUE(server.Init(ChannelAddress(id_), kModeServer, true));
  RunFor(Seconds(JipcWrapper::kReconnectDelaySeconds) +
         base::TimeDelta::FromMilliseconds(700));
  EXPECT_TRUE(server.results.empty());
}

}  // namespace
}  // namespace jipc
