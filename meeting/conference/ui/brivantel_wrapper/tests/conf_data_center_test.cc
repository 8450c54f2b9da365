#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_whiteboard_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/client/video/video_look_images.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/record/mix_background_image.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/fifo_rescuer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

// The names of the process's threads, for a failure's message.
std::string ThreadNames() {
  std::string names;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.')
        continue;
      std::string comm;
      base::ReadFileToString(base::FilePath("/proc/self/task")
                                 .Append(entry->d_name)
                                 .Append("comm"),
                             &comm);
      names += comm;
    }
    closedir(dir);
  }
  return names;
}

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
  // The tagged log's writer thread lives for the process once a line was
  // written; it is not the engine's.
  BRIVANTEL_LOG(LOG_INFO) << "data center test";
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
  // The mixed recordings' background is the skin's picture.
  EXPECT_EQ(MixBackgroundImage(),
            center->theme().GetSkinDir().AppendASCII("mix_video_bk.png"));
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
  // Each wrapper in front of its module.
  ASSERT_NE(center->audio_wrapper(), nullptr);
  ASSERT_NE(center->video_wrapper(), nullptr);
  EXPECT_EQ(center->video_wrapper()->video(), center->engine_holder()->video());
  ASSERT_NE(center->media_player_wrapper(), nullptr);
  ASSERT_NE(center->ptz_wrapper(), nullptr);
  ASSERT_NE(center->record_wrapper(), nullptr);
  EXPECT_EQ(center->record_wrapper()->record(),
            center->engine_holder()->record());
  ASSERT_NE(center->web_camera_wrapper(), nullptr);
  ASSERT_NE(center->network_streaming_wrapper(), nullptr);
  ASSERT_NE(center->whiteboard_wrapper(), nullptr);
  ASSERT_NE(center->file_share_wrapper(), nullptr);
  EXPECT_EQ(center->file_share_wrapper()->file_share(),
            center->engine_holder()->file_share());
  ASSERT_NE(center->screen_share_provider_wrapper(), nullptr);
  EXPECT_EQ(center->screen_share_provider_wrapper()->provider(),
            center->engine_holder()->ss_provider());
  ASSERT_NE(center->screen_share_viewer_wrapper(), nullptr);
  EXPECT_EQ(center->screen_share_viewer_wrapper()->viewer(),
            center->engine_holder()->ss_viewer());
  ASSERT_NE(center->playback_wrapper(), nullptr);
  EXPECT_EQ(center->playback_wrapper()->playback(),
            center->engine_holder()->playback());
  // The whiteboard's settings go through the user settings file.
  wb_launcher::WhiteboardSetting whiteboard = center->GetWhiteboardSetting();
  whiteboard.last_open_path = "/documents/board";
  whiteboard.document_size = 25;
  center->SaveWhiteboardSetting(whiteboard);
  EXPECT_EQ(center->settings()->GetWhiteboardSettings(), whiteboard);
  std::string saved;
  ASSERT_TRUE(
      base::ReadFileToString(center->folders()->user_settings_file(), &saved));
  EXPECT_NE(saved.find("/documents/board"), std::string::npos);
  EXPECT_EQ(center->GetProgramFolder().toStdString(), root_.value());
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
  EXPECT_EQ(center->playback_wrapper(), nullptr);
  EXPECT_EQ(center->whiteboard_wrapper(), nullptr);
  EXPECT_EQ(center->audio_wrapper(), nullptr);
  EXPECT_EQ(center->network_streaming_wrapper(), nullptr);
  EXPECT_EQ(center->gateway(), nullptr);
  EXPECT_EQ(center->translators().errors(), nullptr);
  EXPECT_EQ(ThreadCount(), threads_before) << "an engine thread is left:\n"
                                           << ThreadNames();
  center->Uninit();  // twice does nothing

  // It can be initialised again.
  ASSERT_TRUE(center->Init(nullptr));
  EXPECT_NE(center->GetEngine(), nullptr);
  center->Uninit();
}

// The whiteboard host exists only with a whiteboard window to host: the
// dockable whiteboard is offered then, and goes with the data center.
TEST_F(ConfDataCenterTest, TheWhiteboardHostNeedsAWhiteboardWindow) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ASSERT_TRUE(center->Init(nullptr));
  EXPECT_FALSE(center->CreateWhiteboardWindow()) << "no maker";
  EXPECT_EQ(center->whiteboard_window(), nullptr);
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kWhiteboard), nullptr);

  // The makers are the process's: each goes when the test ends.
  std::optional<ScopedConfWindowMaker<ConfWindow::kWhiteboard>> maker;
  maker.emplace([](QWidget*) -> QWidget* { return nullptr; });
  EXPECT_FALSE(center->CreateWhiteboardWindow()) << "a maker that makes none";
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kWhiteboard), nullptr);

  maker.reset();
  maker.emplace([](QWidget* host) -> QWidget* {
    auto* board = new QWidget(host);
    board->setObjectName("test_whiteboard");
    return board;
  });
  ASSERT_TRUE(center->CreateWhiteboardWindow());
  ConfWhiteboardWindow* host = center->whiteboard_window();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kWhiteboard), host);
  EXPECT_TRUE(center->CreateWhiteboardWindow()) << "made once";
  EXPECT_EQ(center->whiteboard_window(), host);
  EXPECT_EQ(host->frame_index(), -1);
  host->SetFrameIndex(0);
  EXPECT_EQ(host->frame_index(), 0);
  ASSERT_NE(host->whiteboard(), nullptr);
  EXPECT_EQ(host->whiteboard()->parentWidget(), host);
  host->resize(400, 300);
  host->show();
  EXPECT_EQ(host->whiteboard()->geometry(), QRect(0, 0, 400, 300));
  QPointer<QWidget> board = host->whiteboard();
  center->Uninit();
  EXPECT_TRUE(board.isNull());
  EXPECT_EQ(center->whiteboard_window(), nullptr);
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kWhiteboard), nullptr);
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

// No settings file can hold the start: a FIFO, a folder or a link to an
// endless device in the place of any of them is passed over at once, and
// the program starts with what the other files say.
TEST_F(ConfDataCenterTest,
       SettingsFilesThatAreNoRegularFilesDoNotHoldTheStart) {
  const base::FilePath conf = root_.AppendASCII("conf");
  const base::FilePath user =
      conf.AppendASCII("brivantel").AppendASCII("guest");
  ASSERT_TRUE(base::CreateDirectory(user));
  const base::FilePath kFiles[] = {
      conf.AppendASCII("conference_config.json"),
      conf.AppendASCII("conference_default.json"),
      conf.AppendASCII("conference_fixed.json"),
      conf.AppendASCII("developer.json"),
      user.AppendASCII("user_config.json"),
  };
  enum class At { kFifo, kFolder, kLinkToZero };
  for (const base::FilePath& file : kFiles) {
    for (At at : {At::kFifo, At::kFolder, At::kLinkToZero}) {
      SCOPED_TRACE(file.value() + " as " +
                   (at == At::kFifo     ? "fifo"
                    : at == At::kFolder ? "folder"
                                        : "link to /dev/zero"));
      std::string kept;
      base::ReadFileToString(file, &kept);
      ASSERT_TRUE(base::DeleteFile(file, false));
      switch (at) {
        case At::kFifo:
          ASSERT_EQ(mkfifo(file.value().c_str(), 0600), 0);
          break;
        case At::kFolder:
          ASSERT_TRUE(base::CreateDirectory(file));
          break;
        case At::kLinkToZero:
          ASSERT_EQ(symlink("/dev/zero", file.value().c_str()), 0);
          break;
      }
      ConfDataCenter* center = ConfDataCenter::GetInstance(true);
      FifoRescuer rescuer(file);
      EXPECT_TRUE(center->Init(nullptr));
      EXPECT_FALSE(rescuer.Finish());
      ASSERT_NE(center->settings(), nullptr);
      center->Uninit();
      ConfDataCenter::DestroyInstance();
      ASSERT_TRUE(base::DeleteFile(file, true));
      if (!kept.empty()) {
        ASSERT_TRUE(base::WriteFile(file, kept));
      }
    }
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

TEST(ConfDataCenterQueriesTest, DeviceKindsAndSpeechRights) {
  struct DeviceCase {
    uint32_t device;
    bool local;
  } kDevices[] = {{0xFFFFFFFFu, false}, {0x00020001u, true},
                  {0x00030000u, true},  {0x00090005u, true},
                  {0x00060000u, false}, {0x00040000u, false}};
  for (const DeviceCase& c : kDevices)
    EXPECT_EQ(ConfDataCenter::IsLocalVideoDevice(c.device), c.local)
        << std::hex << c.device;
  struct SpeechCase {
    uint32_t role, flags;
    bool unrestricted;
  } kSpeech[] = {{0, 0, false},      {1, 0, false}, {6, 0, false},
                 {2, 0, true},       {4, 0, true},  {0, 1u << 20, true},
                 {0, 1u << 1, false}};
  for (const SpeechCase& c : kSpeech) {
    QConfAttendee attendee;
    attendee.Mutable()->set_role(c.role);
    attendee.Mutable()->set_flags(c.flags);
    EXPECT_EQ(ConfDataCenter::IsSpeechUnrestricted(attendee), c.unrestricted)
        << c.role << " " << c.flags;
  }
}

TEST(ConfDataCenterQueriesTest, AnAttendeeWithoutANameShowsItsAccount) {
  QConfAttendee attendee;
  attendee.Mutable()->mutable_base()->set_account("u1001");
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  EXPECT_EQ(center->GetAttendeeDisplayName(attendee),
            QString("Account(u1001)"));
  attendee.Mutable()->set_name("Ann");
  EXPECT_EQ(center->GetAttendeeDisplayName(attendee), QString("Ann"));
  // Without an engine every query has its empty answer.
  EXPECT_EQ(center->GetNameOrAccount("u1001"), "u1001");
  EXPECT_FALSE(center->CanOperateAccount("u1001"));
  EXPECT_EQ(center->FindMediaPlayerDevice("u1001"), 0xFFFFFFFFu);
  EXPECT_FALSE(center->IsMixVideoSourceInUse());
  EXPECT_FALSE(center->IsScreenVideoSourceInUse());
  ConfDataCenter::DestroyInstance();
}

// The own attendee's names in file names and titles, as the room has it.
TEST_F(ConfDataCenterTest, NamesComeFromTheRoomAndStayInsideTheirFolder) {
  testserver::RoomDescription room;
  room.name = "Weekly";
  room.password = "secret";
  room.roles["chair"] = 2;
  testserver::TestServer server(room);
  std::string error;
  ASSERT_TRUE(server.Start(testserver::ServerOptions(), &error)) << error;
  base::Time::Exploded e{};
  e.year = 2024;
  e.month = 1;
  e.day_of_month = 2;
  e.hour = 9;
  e.minute = 5;
  e.second = 7;
  base::Time at;
  ASSERT_TRUE(base::Time::FromLocalExploded(e, &at));

  struct Case {
    const char* nickname;
    const char* snapshot;
    const char* display;
  } kCases[] = {
      {"Chair person", "Chair person(2024-01-02 090507).jpg", "Chair person"},
      {"../../x", "x(2024-01-02 090507).jpg", "../../x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nickname);
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    center->parameters()->room_id = room.conference_id;
    ASSERT_TRUE(center->Init(nullptr));
    EXPECT_EQ(center->GetRoomTitle(), QString("(%1) - ").arg(""))
        << "before the entry";
    EntryConfInfo info;
    info.conference_id = static_cast<int32_t>(room.conference_id);
    info.server_addresses = server.access_address_list();
    info.token = room.token;
    info.password = room.password;
    info.account = "chair";
    info.nickname = c.nickname;
    ASSERT_EQ(0, center->business_wrapper()->business()->EntryConference(info));
    ASSERT_TRUE(PumpUntil([&] { return center->GetSelfAccount() == "chair"; }));
    EXPECT_EQ(center->MakeSnapshotFileName("chair", at), c.snapshot);
    EXPECT_EQ(center->MakeSnapshotFileName("nobody", at),
              "nobody(2024-01-02 090507).jpg");
    EXPECT_EQ(center->MakeScreenSnapshotFileName(at), "2024-01-02 090507.png");
    EXPECT_EQ(center->GetAccountDisplayName("chair").toStdString(), c.display);
    EXPECT_EQ(center->GetAccountDisplayName("nobody"), QString());
    const QString mode =
        center->GetEngine()->GetConfRunState().Get().mode_flags() & 1
            ? "Free speech mode"
            : "Unified management mode";
    const QString room_name = QString::fromStdString(
        center->GetEngine()->GetConfAttribute().Get().name());
    EXPECT_EQ(center->GetRoomTitle(),
              QString("%1(%2) - %3").arg(room_name, mode, c.display));
    center->parameters()->custom_title = "Board";
    EXPECT_EQ(center->GetRoomTitle(), QString("Board"));
    // The run state's first field names the room.
    const uint32_t room_id =
        center->GetEngine()->GetConfRunState().Get().value1();
    EXPECT_TRUE(center->IsRoomId(room_id));
    EXPECT_FALSE(center->IsRoomId(room_id + 1));
    EXPECT_TRUE(center->IsStartupRoomId(room.conference_id));
    EXPECT_TRUE(center->CanOperateAccount("chair"));
    EXPECT_FALSE(center->CanOperateAccount("nobody"));
    EXPECT_EQ(center->GetScreenShareOperator(), "");
    EXPECT_EQ(center->GetMainVideoDevice("nobody"), 0xFFFFFFFFu);
    center->GetAccountInfo("chair");
    const auto tour =
        center->CollectRoundTourVideos({true, 0}, {true, 0}, {false, 0});
    EXPECT_TRUE(tour.empty()) << "the own account is left out";
    const auto own =
        center->CollectRoundTourVideos({false, 0}, {false, 0}, {true, 0});
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].first, "chair");
    center->Uninit();
    ConfDataCenter::DestroyInstance();
  }
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

// The stored choices reach the engine as Init brings it up; video debug
// output needs the developer switch as well.
TEST_F(ConfDataCenterTest, StoredChoicesReachTheEngine) {
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer ? "developer" : "user");
    WriteConf("developer.json", developer ? R"({"switch":true})" : "{}");
    WriteConf("conference_default.json", R"({"version":"7.1",
      "audio":{"loopback":true,"loopback_name":"","input_volume_2":0.25,
               "output_volume_2":0.75,
               "advanced":{"echo_control":false,"noise_suppression":true,
                           "high_pass_filter":false,"io_mode":1}},
      "video":{"advanced":{"jitter":false,"preview_activity_detection":false,
                           "svc_send":false,"svc_recv_type":2,
                           "degradation_preference":1,"encode_rc_mode":2,
                           "quality_scale":0.5,"debug":true}},
      "screen_share":{"capture_fps":7}})");
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    center->parameters()->language = "en";
    ASSERT_TRUE(center->Init(nullptr));
    EXPECT_EQ(center->settings()->audio.loopback_name, "Stereo mixer");
    Base* base = center->GetEngine();
    EXPECT_TRUE(base->IsLoopbackAudioEnabled());
    EXPECT_EQ(base->GetCaptureFrameRate(), 7);
    Voice* voice = center->engine_holder()->voice();
    ASSERT_NE(voice, nullptr);
    // The sound server keeps volumes in steps of 1/255.
    EXPECT_NEAR(voice->GetAudioInputVolume(), 0.25, 1.0 / 255);
    EXPECT_NEAR(voice->GetAudioOutputVolume(), 0.75, 1.0 / 255);
    EXPECT_FALSE(voice->IsEchoControlEnabled());
    EXPECT_TRUE(voice->IsNoiseSuppressionEnabled());
    EXPECT_FALSE(voice->IsHighPassFilterEnabled());
    EXPECT_EQ(voice->GetAudioIoMode(), 1);
    Video* video = center->engine_holder()->video();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->IsVideoJitterEnabled());
    EXPECT_FALSE(video->IsPreviewActivityDetectionEnabled());
    EXPECT_FALSE(video->IsSVCSendEnabled());
    EXPECT_EQ(video->GetSVCRecvType(), 2);
    EXPECT_EQ(video->GetDegradationPreference(), 1);
    EXPECT_EQ(video->GetEncodeRCMode(), 2);
    EXPECT_DOUBLE_EQ(video->GetQualityScale(), 0.5);
    EXPECT_EQ(video->IsVideoDebugInfoShown(), developer);
    center->Uninit();
    ConfDataCenter::DestroyInstance();
  }
}

// The pictures shown in place of videos come from the theme's skin folder:
// the light theme's is the skin folder itself.
TEST_F(ConfDataCenterTest, VideoPicturesComeFromTheThemesSkinFolder) {
  struct Case {
    const char* theme;
    const char* folder;  // under resources/brivantel/skin
  } const kCases[] = {{"light", ""}, {"dark", "dark"}, {"classic", "classic"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.theme);
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    center->parameters()->theme = c.theme;
    ASSERT_TRUE(center->Init(nullptr));
    base::FilePath skin = root_.AppendASCII("resources")
                              .AppendASCII("brivantel")
                              .AppendASCII("skin");
    if (*c.folder)
      skin = skin.AppendASCII(c.folder);
    const VideoLookImages images = GetVideoLookImages();
    EXPECT_EQ(images.wait, skin.AppendASCII("video_wait_bk.jpg"));
    EXPECT_EQ(images.timeout, skin.AppendASCII("video_timeout_bk.jpg"));
    EXPECT_EQ(images.remote_disabled,
              skin.AppendASCII("video_remote_disable_bk.jpg"));
    EXPECT_EQ(images.local_disabled,
              skin.AppendASCII("video_local_disable_bk.jpg"));
    EXPECT_EQ(images.remote_local_disabled,
              skin.AppendASCII("video_local_disable_bk.jpg"));
    EXPECT_EQ(images.desktop, skin.AppendASCII("video_desktop_bk.jpg"));
    center->Uninit();
    ConfDataCenter::DestroyInstance();
  }
}

// A newly plugged-in loudspeaker is one the last save did not list: the
// current one when it is new, else the last new one. With the preference
// off, the stored device is selected.
TEST_F(ConfDataCenterTest, TheLoudspeakerIsTheNewOneOrTheStoredOne) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ASSERT_TRUE(center->Init(nullptr));
  Voice* voice = center->engine_holder()->voice();
  // The private sound server offers two sinks, which the voice engine
  // lists once it has asked the server.
  ASSERT_TRUE(PumpUntil([voice] {
    return voice->GetAudioOutputDevices().size() >= 2;
  })) << voice->GetAudioOutputDevices().size();
  const std::vector<AudioDeviceInfo> outputs = voice->GetAudioOutputDevices();
  const std::string current = voice->GetCurrentOutputDevice().guid;
  std::string other;
  for (const AudioDeviceInfo& device : outputs) {
    if (device.guid != current)
      other = device.guid;
  }
  ASSERT_FALSE(other.empty());
  std::vector<std::string> all;
  for (const AudioDeviceInfo& device : outputs)
    all.push_back(device.guid);
  struct Case {
    const char* name;
    std::vector<std::string> known;
    std::string expected;
  } const kCases[] = {
      {"the current one is new", {}, current},
      {"only another is new", {current}, other},
      {"none is new", all, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> known = c.known;
    // The other devices the case does not name are known too, so that only
    // the case's devices are new.
    if (c.known.size() == 1) {
      for (const std::string& id : all) {
        if (id != current && id != other)
          known.push_back(id);
      }
    }
    center->settings()->audio.output_device = known;
    EXPECT_EQ(center->FindNewOutputDevice(), c.expected);
  }

  // The stored device is the user's own choice, kept in the user's file.
  const base::FilePath user_file = center->folders()->user_settings_file();
  center->Uninit();
  ConfDataCenter::DestroyInstance();
  WriteConf("conference_default.json",
            R"({"version":"7.1","audio":{"auto_use_new_output_audio_device":)"
            R"(false}})");
  ASSERT_TRUE(base::WriteFile(
      user_file,
      R"({"version":"7.1","audio":{"output_guid":")" + other + R"("}})"));
  center = ConfDataCenter::GetInstance(true);
  ASSERT_TRUE(center->Init(nullptr));
  // Selected as soon as the sound server's devices are listed.
  Voice* fresh = center->engine_holder()->voice();
  EXPECT_TRUE(PumpUntil([&] {
    return fresh->GetCurrentOutputDevice().guid == other;
  })) << fresh->GetCurrentOutputDevice().guid;
  center->Uninit();
}

}  // namespace
}  // namespace conf
