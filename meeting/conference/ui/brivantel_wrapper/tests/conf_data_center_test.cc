#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

#include <dirent.h>
#include <stdlib.h>

#include <QCoreApplication>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

int ThreadCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.')
        ++count;
    }
    closedir(dir);
  }
  return count;
}

// A program folder in a temporary folder (conf/ with the files the test
// writes), and the user's desktop folders beside it.
class ConfDataCenterTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    root_ = dir_.GetPath().AppendASCII("program");
    ASSERT_TRUE(base::CreateDirectory(root_.AppendASCII("conf")));
    setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
           1);
    setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
           1);
    WriteConf(
        "conference_config.json",
        R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})");
    WriteConf(
        "conference_default.json",
        R"({"version":"7.1","audio":{"auto_use_new_input_audio_device":true}})");
    ConfDataCenter::SetProgramRootForTesting(root_);
  }
  void TearDown() override {
    ConfDataCenter::DestroyInstance();
    ConfDataCenter::SetProgramRootForTesting(std::nullopt);
  }
  void WriteConf(const char* name, const std::string& text) {
    ASSERT_TRUE(
        base::WriteFile(root_.AppendASCII("conf").AppendASCII(name), text));
  }

  base::ScopedTempDir dir_;
  base::FilePath root_;
};

TEST_F(ConfDataCenterTest, InitBringsUpEverythingAndUninitTearsItDown) {
  const int threads_before = ThreadCount();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ASSERT_EQ(ConfDataCenter::GetInstance(false), center);
  center->parameters()->language = "en";
  ASSERT_TRUE(center->Init(nullptr));
  EXPECT_TRUE(center->initialised());
  // Folders, settings and translations.
  ASSERT_NE(center->folders(), nullptr);
  EXPECT_EQ(center->folders()->config().version, "7.1");
  EXPECT_EQ(
      center->folders()->user_config_dir(),
      root_.AppendASCII("conf").AppendASCII("brivantel").AppendASCII("guest"));
  EXPECT_TRUE(base::DirectoryExists(center->folders()->user_data_dir()));
  ASSERT_NE(center->settings(), nullptr);
  EXPECT_TRUE(center->settings()->audio.auto_use_new_input_audio_device);
  EXPECT_NE(center->translators().errors(), nullptr);
  ASSERT_NE(center->file_share_tasks(), nullptr);
  // The gateway, the engine and the business wrapper.
  EXPECT_TRUE(center->owns_gateway());
  ASSERT_NE(center->gateway(), nullptr);
  EXPECT_NE(center->gateway()->GetAioEngineHandle(), nullptr);
  Base* engine = center->GetEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_NE(center->GetDataServerMonitor(), nullptr);
  ASSERT_NE(center->business_wrapper(), nullptr);
  EXPECT_EQ(center->business_wrapper()->business(),
            center->engine_holder()->business());
  // The settings' device lists come from the engine's voice.
  EXPECT_EQ(center->GetMicrophoneNames().size(),
            center->engine_holder()->voice()->GetAudioInputDevices().size());

  // A second Init changes nothing.
  EXPECT_TRUE(center->Init(nullptr));
  EXPECT_EQ(center->GetEngine(), engine);

  center->Uninit();
  EXPECT_FALSE(center->initialised());
  EXPECT_EQ(center->GetEngine(), nullptr);
  EXPECT_EQ(center->settings(), nullptr);
  EXPECT_EQ(center->business_wrapper(), nullptr);
  EXPECT_EQ(center->gateway(), nullptr);
  EXPECT_EQ(center->translators().errors(), nullptr);
  EXPECT_EQ(ThreadCount(), threads_before) << "an engine thread is left";
  center->Uninit();  // twice does nothing

  // It can be initialised again.
  ASSERT_TRUE(center->Init(nullptr));
  EXPECT_NE(center->GetEngine(), nullptr);
  center->Uninit();
}

TEST_F(ConfDataCenterTest, AHandedGatewayIsNeverStoppedHere) {
  common::ClientNetGateway gateway;
  ASSERT_TRUE(gateway.Start());
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ASSERT_TRUE(center->Init(&gateway));
  EXPECT_FALSE(center->owns_gateway());
  EXPECT_EQ(center->gateway(), &gateway);
  center->Uninit();
  EXPECT_NE(gateway.GetAioEngineHandle(), nullptr);
  // The gateway is forgotten: a later Init without one has none.
  EXPECT_FALSE(center->Init(nullptr));
  EXPECT_FALSE(center->initialised());
  gateway.Stop();
}

TEST_F(ConfDataCenterTest, TheProxyOfTheParametersReachesTheGateway) {
  struct Case {
    int32_t type;
    bool copied;
  } kCases[] = {{0, false}, {2, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    StartupParameters* p = center->parameters();
    p->proxy_type = c.type;
    p->proxy_port = 1080;
    p->proxy_address = "127.0.0.1";
    p->proxy_user = "";
    p->proxy_password = "pw";
    ASSERT_TRUE(center->Init(nullptr));
    const common::ProxyOptions proxy = center->gateway()->GetProxyOptions();
    EXPECT_EQ(proxy.kind, c.copied ? 2 : 0);
    EXPECT_EQ(proxy.port, c.copied ? 1080 : 0);
    EXPECT_EQ(proxy.host, c.copied ? "127.0.0.1" : "");
    EXPECT_EQ(proxy.password, c.copied ? "pw" : "");
    center->Uninit();
    ConfDataCenter::DestroyInstance();
  }
}

TEST_F(ConfDataCenterTest, TheDeveloperSwitchIsReadOnlyAsABoolean) {
  struct Case {
    const char* text;  // null: no file
    bool on;
  } kCases[] = {{nullptr, false},           {R"({"other":true})", false},
                {R"({"switch":1})", false}, {R"({"switch":"true"})", false},
                {"not json", false},        {R"({"switch":true})", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    const base::FilePath file =
        root_.AppendASCII("conf").AppendASCII("developer.json");
    ASSERT_TRUE(base::DeleteFile(file, false));
    if (c.text)
      WriteConf("developer.json", c.text);
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    ASSERT_TRUE(center->Init(nullptr));
    EXPECT_EQ(center->developer_switch(), c.on);
    center->Uninit();
    ConfDataCenter::DestroyInstance();
  }
}

TEST_F(ConfDataCenterTest, WithoutItsProgramFolderNothingStarts) {
  ConfDataCenter::SetProgramRootForTesting(base::FilePath());
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  EXPECT_FALSE(center->Init(nullptr));
  EXPECT_EQ(center->folders(), nullptr);
  EXPECT_EQ(center->GetEngine(), nullptr);
  center->Uninit();  // never initialised: nothing
  ConfDataCenter::DestroyInstance();
  EXPECT_EQ(ConfDataCenter::GetInstance(false), nullptr);
  ConfDataCenter* fresh = ConfDataCenter::GetInstance(true);
  EXPECT_FALSE(fresh->initialised());
}

TEST_F(ConfDataCenterTest, TheConferenceStateResetsWhileVotesStay) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfAccountInfo* info = center->GetAccountInfo("bob");
  EXPECT_EQ(center->GetAccountInfo("bob"), info);
  center->round_tour_queue().Add("bob", 1);
  QConfVote vote;
  vote.Mutable()->set_vote_id(5);
  center->AddOrUpdateVote(vote);
  center->ResetConferenceState();
  EXPECT_EQ(center->FindAccountInfo("bob"), nullptr);
  EXPECT_EQ(center->round_tour_queue().Count(), 0);
  EXPECT_EQ(center->vote_group_records().votes().size(), 1u);
  center->EraseAccountInfo("nobody");
}

// The data center as the wrappers' host in a room of the loopback servers:
// its business wrapper's events keep its own records.
TEST_F(ConfDataCenterTest, InARoomItAnswersForTheOwnAttendee) {
  testserver::RoomDescription room;
  room.password = "secret";
  room.roles["chair"] = 2;
  testserver::TestServer server(room);
  std::string error;
  ASSERT_TRUE(server.Start(testserver::ServerOptions(), &error)) << error;

  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  center->parameters()->room_id = room.conference_id;
  ASSERT_TRUE(center->Init(nullptr));
  EXPECT_EQ(center->GetSelfAccount(), "") << "before the entry";
  EXPECT_FALSE(center->IsSelfAccount(""));
  EXPECT_EQ(center->GetStartupOptions(), std::nullopt);
  EXPECT_FALSE(center->file_share_tasks()->SaveFileShareTasks())
      << "outside a conference there is no branch to write";

  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room.conference_id);
  info.server_addresses = server.access_address_list();
  info.token = room.token;
  info.password = room.password;
  info.account = "chair";
  info.nickname = "Chair person";
  ASSERT_EQ(0, center->business_wrapper()->business()->EntryConference(info));
  ASSERT_TRUE(PumpUntil([&] { return center->GetSelfAccount() == "chair"; }))
      << "the entry did not arrive";
  EXPECT_TRUE(center->IsSelfAccount("chair"));
  EXPECT_FALSE(center->IsSelfAccount("chai"));
  EXPECT_EQ(center->GetNameOrAccount("chair"), "Chair person");
  EXPECT_EQ(center->GetNameOrAccount("stranger"), "stranger");
  EXPECT_TRUE(center->GetStartupOptions().has_value());
  // The file-share tasks now have the conference's branch.
  EXPECT_TRUE(center->file_share_tasks()->SaveFileShareTasks());
  center->Uninit();
}

}  // namespace
}  // namespace conf
