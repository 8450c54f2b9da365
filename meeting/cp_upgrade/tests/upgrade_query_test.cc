// The upgrade query client against a loopback responder: a real engine on
// 127.0.0.1 that logs the client in and answers its request, or misbehaves.
// The client runs on the test thread's message loop, as it runs on the UI
// thread in the program.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/aio/aio_engine_handle.h"
#include "meeting/common/aio_session_wrapper.h"
#include "meeting/common/client_net_gateway_interface.h"
#include "meeting/cp_upgrade/tests/support/upgrade_responder.h"
#include "meeting/cp_upgrade/upgrade.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace cp_upgrade {
namespace {

using test::ResponderMode;
using test::UpgradeResponder;

// Runs the test thread's loop until `condition` holds or `timeout` passes.
bool RunUntil(const std::function<bool()>& condition,
              base::TimeDelta timeout = base::TimeDelta::FromSeconds(20)) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (!condition() && base::TimeTicks::Now() < deadline) {
    base::RunLoop loop;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, loop.QuitClosure(), base::TimeDelta::FromMilliseconds(10));
    loop.Run();
  }
  return condition();
}

// Runs the loop for `span` whatever happens.
void RunFor(base::TimeDelta span) {
  RunUntil([] { return false; }, span);
}

struct Info {
  int32_t result = 0;
  uint64_t org_id = 0;
  std::string product_id;
  uint32_t type_1 = 0;
  uint32_t type_2 = 0;
  std::string build_version;
  std::string display_version;
  std::string info_build_version;
  std::string min_build_version;
  std::string description;
  std::string download_info;
  uint64_t id_1 = 0;
  uint64_t id_2 = 0;
};

class RecordingObserver : public Upgrade::Observer {
 public:
  void OnConnected(int32_t result) override {
    connected.push_back(result);
    if (on_connected)
      on_connected(result);
  }
  void OnDisconnected(int32_t error) override {
    disconnected.push_back(error);
    if (on_disconnected)
      on_disconnected();
  }
  void OnUpgradeInfo(int32_t result,
                     uint64_t org_id,
                     const std::string& product_id,
                     uint32_t type_1,
                     uint32_t type_2,
                     const std::string& build_version,
                     const std::string& display_version,
                     const std::string& info_build_version,
                     const std::string& min_build_version,
                     const std::string& description,
                     const std::string& download_info,
                     uint64_t id_1,
                     uint64_t id_2) override {
    infos.push_back({result, org_id, product_id, type_1, type_2, build_version,
                     display_version, info_build_version, min_build_version,
                     description, download_info, id_1, id_2});
  }
  bool Connected() const {
    for (int32_t r : connected) {
      if (r == 0)
        return true;
    }
    return false;
  }

  std::function<void(int32_t)> on_connected;
  std::function<void()> on_disconnected;
  std::vector<int32_t> connected;
  std::vector<int32_t> disconnected;
  std::vector<Info> infos;
};

// The conference's gateway as far as the client needs it: an engine it owns.
class TestGateway : public common::ClientNetGatewayIntreface {
 public:
  TestGateway() {
    initialised_ = handle_.main()->Init(test::NativeOnlyOptions());
  }
  common::AioEngineHandle* GetAioEngineHandle() override { return &handle_; }
  bool initialised() const { return initialised_; }

 private:
  common::AioEngineHandle handle_;
  bool initialised_ = false;
};

UpgradeSettings TestSettings() {
  UpgradeSettings settings;
  settings.engine_options = test::NativeOnlyOptions();
  settings.tick_interval = base::TimeDelta::FromMilliseconds(50);
  settings.connection_timings.connect_timeout = base::TimeDelta::FromSeconds(5);
  settings.login_timings.resend = base::TimeDelta::FromMilliseconds(400);
  settings.login_timings.wait_retry = base::TimeDelta::FromMilliseconds(100);
  settings.login_timings.cluster_retry = base::TimeDelta::FromMilliseconds(200);
  return settings;
}

cp_handler::ClientToUC_GetUpgradeInfoRespond FullAnswer() {
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer;
  answer.set_result(0);
  answer.set_id_1(11);
  answer.set_id_2(12);
  answer.set_org_id(7);
  answer.set_product_id("brivantel");
  answer.set_type_1(2);
  answer.set_type_2(1);
  answer.set_build_version("2.0.1");
  cp_db_data::upgrade_info* info = answer.mutable_info();
  info->set_number_1(99);
  info->set_product_id("brivantel");
  info->set_display_version("2.1");
  info->set_build_version("2.1.0");
  info->set_min_build_version("1.9.0");
  info->set_description("Notes: faster \xE2\x9C\x93");
  info->set_download_info("{\"type\":1,\"url\":\"http://x/y\",\"md5\":\"00\"}");
  return answer;
}

std::string LoopbackList(uint16_t port) {
  return "[127.0.0.1]:" + std::to_string(port);
}

class UpgradeQueryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gateway_.initialised()); }

  // A client on the gateway's engine, connected and logged in at `responder`.
  std::unique_ptr<Upgrade> ConnectedClient(UpgradeResponder* responder,
                                           const UpgradeSettings& settings) {
    const uint16_t port = responder->Listen();
    EXPECT_NE(port, 0);
    auto client = std::make_unique<Upgrade>(&gateway_, &observer_, settings);
    EXPECT_EQ(client->start_result(), 0);
    EXPECT_EQ(client->Connect(LoopbackList(port)), 0);
    // Before the login answer there is no session to send on.
    EXPECT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"),
              cp_handler::kNoSession);
    EXPECT_TRUE(RunUntil([&] { return observer_.Connected(); }))
        << "logins " << responder->logins();
    return client;
  }

  base::MessageLoop loop_;
  TestGateway gateway_;
  RecordingObserver observer_;
};

TEST_F(UpgradeQueryTest, AnswerReachesTheObserverWithAllItsValues) {
  UpgradeResponder responder(ResponderMode::kAnswer);
  responder.set_answer(FullAnswer());
  std::unique_ptr<Upgrade> client = ConnectedClient(&responder, TestSettings());
  ASSERT_TRUE(client);
  // The first client of its engine holder gets service id 0; it borrows the
  // gateway's engine.
  EXPECT_EQ(client->config().service_id, 0);
  EXPECT_TRUE(client->registered());
  EXPECT_FALSE(client->owns_engine());
  EXPECT_EQ(client->io_manager()->engine(), gateway_.GetAioEngineHandle());
  EXPECT_EQ(client->connector()->wrapper()->state, common::kWrapperLoggedIn);
  EXPECT_EQ(observer_.connected, std::vector<int32_t>{0});

  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.infos.empty(); }));
  const cp_handler::ClientToUC_GetUpgradeInfoRequest request =
      responder.last_request();
  EXPECT_EQ(request.org_id(), 7u);
  EXPECT_EQ(request.product_id(), "brivantel");
  EXPECT_EQ(request.type_1(), 2u);
  EXPECT_EQ(request.type_2(), 1u);
  EXPECT_EQ(request.build_version(), "2.0.1");
  EXPECT_EQ(request.id_1(), 0u);
  EXPECT_EQ(request.id_2(), 0u);

  ASSERT_EQ(observer_.infos.size(), 1u);
  const Info& info = observer_.infos[0];
  EXPECT_EQ(info.result, 0);
  EXPECT_EQ(info.org_id, 7u);
  EXPECT_EQ(info.product_id, "brivantel");
  EXPECT_EQ(info.type_1, 2u);
  EXPECT_EQ(info.type_2, 1u);
  EXPECT_EQ(info.build_version, "2.0.1");
  EXPECT_EQ(info.display_version, "2.1");
  EXPECT_EQ(info.info_build_version, "2.1.0");
  EXPECT_EQ(info.min_build_version, "1.9.0");
  EXPECT_EQ(info.description, "Notes: faster \xE2\x9C\x93");
  EXPECT_EQ(info.download_info,
            "{\"type\":1,\"url\":\"http://x/y\",\"md5\":\"00\"}");
  EXPECT_EQ(info.id_1, 11u);
  EXPECT_EQ(info.id_2, 12u);

  // A second query on the same session.
  ASSERT_EQ(client->GetUpgradeInfo(8, "brivantel", "2.0.2"), 0);
  ASSERT_TRUE(RunUntil([&] { return observer_.infos.size() == 2; }));
  EXPECT_EQ(responder.last_request().org_id(), 8u);

  client->Disconnect();
  EXPECT_TRUE(client->target().address_list.empty());
  EXPECT_EQ(client->target().server_type, -1);
  EXPECT_TRUE(client->connections()->connections().empty());
  RunFor(base::TimeDelta::FromMilliseconds(200));
  EXPECT_TRUE(observer_.disconnected.empty());
  EXPECT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"),
            cp_handler::kNoSession);
  // A second Disconnect does nothing.
  client->Disconnect();
  client.reset();
  EXPECT_TRUE(observer_.disconnected.empty());
}

TEST_F(UpgradeQueryTest, OwnEngineWithoutGateway) {
  UpgradeResponder responder(ResponderMode::kAnswer);
  responder.set_answer(FullAnswer());
  const uint16_t port = responder.Listen();
  ASSERT_NE(port, 0);
  auto client = std::make_unique<Upgrade>(nullptr, &observer_, TestSettings());
  ASSERT_EQ(client->start_result(), 0);
  ASSERT_TRUE(client->io_manager());
  EXPECT_EQ(client->io_manager()->provider(), nullptr);
  ASSERT_NE(client->io_manager()->engine(), nullptr);
  EXPECT_NE(client->io_manager()->engine(), gateway_.GetAioEngineHandle());
  ASSERT_EQ(client->Connect(LoopbackList(port)), 0);
  ASSERT_TRUE(RunUntil([&] { return observer_.Connected(); }));
  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.infos.empty(); }));
  EXPECT_EQ(observer_.infos[0].display_version, "2.1");
  // Deleting the client without Disconnect stops it quietly.
  client.reset();
  EXPECT_TRUE(observer_.disconnected.empty());
}

TEST_F(UpgradeQueryTest, RequestSentFromTheConnectedNoticeIsAnswered) {
  UpgradeResponder responder(ResponderMode::kAnswer);
  responder.set_answer(FullAnswer());
  const uint16_t port = responder.Listen();
  ASSERT_NE(port, 0);
  auto client =
      std::make_unique<Upgrade>(&gateway_, &observer_, TestSettings());
  std::vector<int> sends;
  observer_.on_connected = [&](int32_t result) {
    if (result == 0)
      sends.push_back(client->GetUpgradeInfo(7, "brivantel", "2.0.1"));
  };
  ASSERT_EQ(client->Connect(LoopbackList(port)), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.infos.empty(); }));
  EXPECT_EQ(sends, std::vector<int>{0});
  EXPECT_EQ(observer_.infos[0].info_build_version, "2.1.0");
}

TEST_F(UpgradeQueryTest, FailureAnswerWithoutRecordIsPassedOnUnchanged) {
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer;
  answer.set_result(-10690);
  answer.set_org_id(7);
  UpgradeResponder responder(ResponderMode::kAnswer);
  responder.set_answer(answer);
  std::unique_ptr<Upgrade> client = ConnectedClient(&responder, TestSettings());
  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.infos.empty(); }));
  const Info& info = observer_.infos[0];
  EXPECT_EQ(info.result, -10690);
  EXPECT_EQ(info.org_id, 7u);
  EXPECT_EQ(info.display_version, "");
  EXPECT_EQ(info.info_build_version, "");
  EXPECT_EQ(info.min_build_version, "");
  EXPECT_EQ(info.description, "");
  EXPECT_EQ(info.download_info, "");
}

// Bodies that must not reach the observer; the good answer that follows
// each must.
struct DamagedCase {
  const char* name;
  ResponderMode mode;
};

class DamagedAnswerTest : public UpgradeQueryTest,
                          public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedAnswerTest, IsDroppedAndTheNextMessageIsRead) {
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer = FullAnswer();
  answer.set_result(-10685);
  UpgradeResponder responder(GetParam().mode);
  responder.set_answer(answer);
  std::unique_ptr<Upgrade> client = ConnectedClient(&responder, TestSettings());
  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.infos.empty(); }));
  RunFor(base::TimeDelta::FromMilliseconds(200));
  ASSERT_EQ(observer_.infos.size(), 1u);
  EXPECT_EQ(observer_.infos[0].result, -10685);
  EXPECT_EQ(observer_.infos[0].product_id, "brivantel");
  EXPECT_EQ(observer_.infos[0].display_version, "2.1");
  EXPECT_TRUE(observer_.disconnected.empty());
  EXPECT_EQ(client->connector()->wrapper()->state, common::kWrapperLoggedIn);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies,
    DamagedAnswerTest,
    ::testing::Values(
        DamagedCase{"MessageDoesNotParse", ResponderMode::kGarbageThenAnswer},
        DamagedCase{"LengthBeyondBody", ResponderMode::kTruncatedThenAnswer},
        DamagedCase{"RequestCommandFromServer",
                    ResponderMode::kRequestThenAnswer}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(UpgradeQueryTest,
       ResponderClosingIsReportedOnceAndTheClientLogsInAgain) {
  UpgradeResponder responder(ResponderMode::kClose);
  std::unique_ptr<Upgrade> client = ConnectedClient(&responder, TestSettings());
  std::vector<int> sends_while_reported;
  std::vector<int32_t> states_while_reported;
  observer_.on_disconnected = [&] {
    sends_while_reported.push_back(
        client->GetUpgradeInfo(7, "brivantel", "2.0.1"));
    states_while_reported.push_back(client->connector()->wrapper()->state);
  };
  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.disconnected.empty(); }));
  // The own session is gone when the observer hears of it.
  EXPECT_EQ(sends_while_reported, std::vector<int>{cp_handler::kNoSession});
  EXPECT_EQ(states_while_reported, std::vector<int32_t>{common::kWrapperIdle});
  // The keep-alive connection reconnects on the tick and logs in again.
  ASSERT_TRUE(RunUntil([&] { return observer_.connected.size() == 2; }));
  EXPECT_EQ(observer_.connected, (std::vector<int32_t>{0, 0}));
  ASSERT_EQ(observer_.disconnected.size(), 1u);
  EXPECT_LT(observer_.disconnected[0], 0);
  EXPECT_TRUE(observer_.infos.empty());
  EXPECT_EQ(client->connector()->wrapper()->state, common::kWrapperLoggedIn);
  EXPECT_GE(responder.logins(), 2);
  client->Disconnect();
  client.reset();
  EXPECT_EQ(observer_.disconnected.size(), 1u);
}

TEST_F(UpgradeQueryTest, SilentResponderLeavesTheWaitToTheCallersTimer) {
  UpgradeResponder responder(ResponderMode::kSilent);
  std::unique_ptr<Upgrade> client = ConnectedClient(&responder, TestSettings());
  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  // The caller's own timer (10 s in the program) ends the wait.
  bool timed_out = false;
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE, base::BindOnce([](bool* flag) { *flag = true; }, &timed_out),
      base::TimeDelta::FromMilliseconds(500));
  ASSERT_TRUE(RunUntil([&] { return timed_out; }));
  EXPECT_EQ(responder.requests(), 1);
  EXPECT_TRUE(observer_.infos.empty());
  client->Disconnect();
  client.reset();
  EXPECT_TRUE(observer_.disconnected.empty());
}

TEST_F(UpgradeQueryTest, SilentResponderEndsInTheReceiveTimeout) {
  UpgradeResponder responder(ResponderMode::kSilent);
  UpgradeSettings settings = TestSettings();
  settings.connection_timings.receive_timeout =
      base::TimeDelta::FromMilliseconds(800);
  std::unique_ptr<Upgrade> client = ConnectedClient(&responder, settings);
  ASSERT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  std::vector<int> sends_while_reported;
  observer_.on_disconnected = [&] {
    sends_while_reported.push_back(
        client->GetUpgradeInfo(7, "brivantel", "2.0.1"));
  };
  ASSERT_TRUE(RunUntil([&] { return !observer_.disconnected.empty(); }));
  RunFor(base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(observer_.disconnected.front(), common::kReceiveTimeoutError);
  EXPECT_EQ(sends_while_reported.front(), cp_handler::kNoSession);
  EXPECT_TRUE(observer_.infos.empty());
  client->Disconnect();
}

TEST_F(UpgradeQueryTest, UnreachableServerIsReportedAsAFailedConnect) {
  // A port that was just free: nothing listens there.
  uint16_t port = 0;
  {
    UpgradeResponder probe(ResponderMode::kAnswer);
    port = probe.Listen();
  }
  ASSERT_NE(port, 0);
  auto client =
      std::make_unique<Upgrade>(&gateway_, &observer_, TestSettings());
  ASSERT_EQ(client->Connect(LoopbackList(port)), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.connected.empty(); }));
  EXPECT_LT(observer_.connected[0], 0);
  EXPECT_FALSE(observer_.Connected());
  EXPECT_EQ(client->GetUpgradeInfo(7, "brivantel", "2.0.1"),
            cp_handler::kNoSession);
  client->Disconnect();
}

TEST_F(UpgradeQueryTest, ConnectAddsOneConnectionPerList) {
  auto client =
      std::make_unique<Upgrade>(&gateway_, &observer_, TestSettings());
  ASSERT_EQ(client->start_result(), 0);
  ASSERT_EQ(client->Connect("[127.0.0.1]:9"), 0);
  ASSERT_EQ(client->Connect("[127.0.0.1]:9"), 0);
  EXPECT_EQ(client->connections()->connections().size(), 1u);
  const common::AioMasterSlaveConnectionOptions& options =
      client->connections()->connections()[0]->options();
  EXPECT_EQ(options.server_type, kUpgradeServerType);
  EXPECT_EQ(options.reserved, 0);
  EXPECT_EQ(options.login_param, 0);
  EXPECT_EQ(
      client->connections()->connections()[0]->connector()->wrapper()->local_id,
      kUpgradeLocalId);
  ASSERT_EQ(client->Connect("[127.0.0.1]:10"), 0);
  EXPECT_EQ(client->connections()->connections().size(), 2u);
  // Back to the first list: it is the target again, without a twin.
  ASSERT_EQ(client->Connect("[127.0.0.1]:9"), 0);
  EXPECT_EQ(client->connections()->connections().size(), 2u);
  client->Disconnect();
  ASSERT_EQ(client->connections()->connections().size(), 1u);
  EXPECT_EQ(client->connections()->connections()[0]->options().address_list,
            "[127.0.0.1]:10");
  client->Disconnect();
  EXPECT_EQ(client->connections()->connections().size(), 1u);
}

TEST_F(UpgradeQueryTest, CommandsGoToTheirModulesUnderTheirKeys) {
  auto client =
      std::make_unique<Upgrade>(&gateway_, &observer_, TestSettings());
  ASSERT_EQ(client->start_result(), 0);
  ASSERT_TRUE(client->keepalive_module());
  ASSERT_TRUE(client->connector());
  struct Route {
    uint16_t command;
    aio::HandleModule* module;
  };
  const Route routes[] = {
      {0, client->keepalive_module()},
      {63, client->keepalive_module()},
      {64, nullptr},
      {4034, nullptr},
      {4671, nullptr},
      {4672, client->connector()},
      {4735, client->connector()},
      {4736, nullptr},
  };
  for (const Route& route : routes) {
    EXPECT_EQ(client->GetHandleModule(route.command), route.module)
        << route.command;
    uint16_t out = 0;
    std::unique_ptr<aio::SessionKey> key =
        client->CreateSessionKey(route.command, nullptr, 0, &out);
    EXPECT_EQ(key != nullptr, route.module != nullptr) << route.command;
  }
  uint16_t out = 0;
  std::unique_ptr<aio::SessionKey> key =
      client->CreateSessionKey(4672, nullptr, 0, &out);
  ASSERT_TRUE(key);
  EXPECT_EQ(out, 4672);
  EXPECT_TRUE(key->Equals(aio::ZeroSessionKey<1>(kUpgradeSessionKeyId)));
  EXPECT_FALSE(key->Equals(aio::ZeroSessionKey<0>()));
  EXPECT_EQ(client->GetSessionForker(), client.get());
}

TEST_F(UpgradeQueryTest, TwoClientsOnOneEngineGetTheirOwnServices) {
  UpgradeResponder responder(ResponderMode::kAnswer);
  responder.set_answer(FullAnswer());
  const uint16_t port = responder.Listen();
  ASSERT_NE(port, 0);
  RecordingObserver second_observer;
  auto first = std::make_unique<Upgrade>(&gateway_, &observer_, TestSettings());
  auto second =
      std::make_unique<Upgrade>(&gateway_, &second_observer, TestSettings());
  ASSERT_EQ(first->start_result(), 0);
  ASSERT_EQ(second->start_result(), 0);
  EXPECT_EQ(first->config().service_id, 0);
  // Id 0 is taken on the shared engine: the next one is used.
  EXPECT_EQ(second->config().service_id, 1);
  EXPECT_TRUE(second->registered());
  ASSERT_EQ(second->Connect(LoopbackList(port)), 0);
  ASSERT_TRUE(RunUntil([&] { return second_observer.Connected(); }));
  // The second one going away leaves the first one's service alone.
  second.reset();
  ASSERT_EQ(first->Connect(LoopbackList(port)), 0);
  ASSERT_TRUE(RunUntil([&] { return observer_.Connected(); }));
  ASSERT_EQ(first->GetUpgradeInfo(7, "brivantel", "2.0.1"), 0);
  ASSERT_TRUE(RunUntil([&] { return !observer_.infos.empty(); }));
}

}  // namespace
}  // namespace cp_upgrade
