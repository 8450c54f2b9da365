// The conference's start and end as the program runs them: parameters, the
// data center, the login and waiting-room dialogs against a room of the
// loopback servers, the primary main frame, and the teardown on the next
// turn of the event loop after Quit.
#include "meeting/conference/ui/brivantel_wrapper/conference_instance.h"

#include <stdlib.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"
#include "widgets/single_instance.h"

namespace conf {
namespace {

class RecordingOwner : public brivantel::Observer {
 public:
  void OnConferenceStarted() override { ++started; }
  void OnConferenceDestroyed() override {
    ++destroyed;
    // The owner hears of the end once the data center is gone.
    data_center_left = ConfDataCenter::GetInstance(false) != nullptr;
  }

  int started = 0;
  int destroyed = 0;
  bool data_center_left = true;
};

// The program's frames over a program folder with a skin logo, a room of
// the loopback servers, and a private folder for the single-instance
// endpoint, so that the test never meets a real client of the user.
class ConferenceInstanceTest : public DataCenterRoomTest {
 protected:
  void SetUp() override {
    DataCenterRoomTest::SetUp();
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      static const char* const kArgv[] = {"conference_instance_test"};
      base::CommandLine::Init(1, kArgv);
    }
    const base::FilePath runtime = dir_.GetPath().AppendASCII("runtime");
    ASSERT_TRUE(base::CreateDirectory(runtime));
    setenv("XDG_RUNTIME_DIR", runtime.value().c_str(), 1);
    const base::FilePath skin = root_.AppendASCII("resources")
                                    .AppendASCII("brivantel")
                                    .AppendASCII("skin");
    ASSERT_TRUE(base::CreateDirectory(skin));
    QImage logo(16, 16, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(
        QString::fromStdString(skin.AppendASCII("logo.png").value())));
    QApplication::setWindowIcon(QIcon());
    InstallMainframeFactory();
    InstallPanelVideoArea();
    InstallParticipantsWindowMaker();
    InstallDeviceWindowMaker();
    InstallTextMessageWindowMaker();
  }
  void TearDown() override {
    if (ConferenceInstance* instance = FindConferenceInstance()) {
      instance->Quit();
      PumpUntil([] { return FindConferenceInstance() == nullptr; });
    }
    ReleaseConferenceInstance();
    DestroyConference();
    InstallDeviceWindowMaker(false);
    InstallTextMessageWindowMaker(false);
    InstallParticipantsWindowMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    DataCenterRoomTest::TearDown();
  }

  // Start-up parameters that enter room_ as `account`.
  std::unique_ptr<StartupParameters> RoomParameters(
      const std::string& account) {
    auto parameters = std::make_unique<StartupParameters>();
    parameters->conf_json = server_ ? server_->access_address_list() : "";
    parameters->room_id = room_.conference_id;
    parameters->room_token = room_.token;
    parameters->room_password = Md5Hex(room_.password);
    parameters->room_password_md5 = true;
    parameters->account = account;
    parameters->account_name = account;
    parameters->language = "en";
    return parameters;
  }

  static bool NothingLeft() {
    return FindConferenceInstance() == nullptr &&
           ConfDataCenter::GetInstance(false) == nullptr;
  }

  RecordingOwner owner_;
};

TEST_F(ConferenceInstanceTest, FailuresBeforeTheEntryTearEverythingDown) {
  struct Case {
    const char* name;
    bool with_parameters;
    bool program_found;
    int expected;
  };
  const Case kCases[] = {
      // The test's own command line names no room.
      {"no parameters on the command line", false, true,
       kConferenceBadParameters},
      {"no program folder", true, false, kConferenceInitFailed},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.program_found)
      ConfDataCenter::SetProgramRootForTesting(base::FilePath());
    EXPECT_EQ(
        StartConference(nullptr, &owner_,
                        c.with_parameters ? RoomParameters("alice") : nullptr),
        c.expected);
    EXPECT_TRUE(NothingLeft());
    EXPECT_EQ(owner_.started, 0);
    EXPECT_EQ(owner_.destroyed, 0);
    ConfDataCenter::SetProgramRootForTesting(root_);
  }
}

TEST_F(ConferenceInstanceTest, AnotherOwnerOfTheNameKeepsIt) {
  SingleInstance owner(kConferenceInstanceName);
  ASSERT_TRUE(owner.IsListening());
  EXPECT_EQ(StartConference(nullptr, &owner_, RoomParameters("alice")),
            kConferenceAlreadyRunning);
  EXPECT_TRUE(NothingLeft());
  EXPECT_TRUE(owner.IsListening());
}

TEST_F(ConferenceInstanceTest, EntersShowsTheFrameAndEndsOnTheNextTurn) {
  StartServer();
  ASSERT_EQ(StartConference(nullptr, &owner_, RoomParameters("alice")),
            kConferenceStarted);
  ConferenceInstance* instance = FindConferenceInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->IsListening());
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(center->parameters()->account, "alice");
  EXPECT_EQ(owner_.started, 1);
  // The primary frame is up, with its video area.
  ConfMainframeHost* primary = center->FindPrimaryMainframe();
  ASSERT_NE(primary, nullptr);
  EXPECT_TRUE(primary->window()->isVisible());
  EXPECT_NE(primary->video_area(), nullptr);
  // The room has alice.
  EXPECT_TRUE(PumpUntil([this] {
    return server_->FindAttendee("alice").has_value();
  })) << "alice never entered";
  // Without a gateway of the launcher the program's icon is the skin's.
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  // The room allows text: the chat is made before the frame, which docks
  // it in its function panel.
  ConfTextMessageWindow* chat = ConfTextMessageWindow::GetInstance(false);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->objectName(), "text_message_window");
  EXPECT_EQ(chat->frame_index(), 0);
  EXPECT_NE(chat->parentWidget(), nullptr);
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kTextMessage), chat);
  // So is the participants window, whose main tree opens the videos.
  ConfParticipantsWindow* participants =
      ConfParticipantsWindow::GetInstance(false);
  ASSERT_NE(participants, nullptr);
  EXPECT_EQ(participants->objectName(), "participants_window");
  EXPECT_EQ(participants->frame_index(), 0);
  EXPECT_NE(participants->parentWidget(), nullptr);
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kParticipants),
            participants);
  // And the user's devices, which enable the "My device" tab.
  ConfDeviceWindow* devices = ConfDeviceWindow::GetInstance(false);
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(devices->objectName(), "device_window");
  EXPECT_EQ(devices->frame_index(), 0);
  EXPECT_NE(devices->parentWidget(), nullptr);
  EXPECT_EQ(center->GetDockableWindow(ConfDockableKind::kDevice), devices);
  auto* tab = primary->window()->findChild<QPushButton*>("my_device_button");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isEnabled());
  EXPECT_NE(tab->toolTip(), "Not available in this version");

  EXPECT_EQ(StartConference(nullptr, &owner_, RoomParameters("alice")),
            kConferenceAlreadyRunning);
  instance->Quit();
  EXPECT_TRUE(instance->IsQuitting());
  // The teardown waits for the event loop, so nothing is gone yet.
  EXPECT_EQ(StartConference(nullptr, &owner_, RoomParameters("alice")),
            kConferenceQuitting);
  EXPECT_EQ(ConfDataCenter::GetInstance(false), center);
  ASSERT_TRUE(PumpUntil([&] { return owner_.destroyed == 1; }));
  EXPECT_FALSE(owner_.data_center_left);
  EXPECT_TRUE(NothingLeft());
  EXPECT_EQ(ConfTextMessageWindow::GetInstance(false), nullptr);
  EXPECT_EQ(ConfDeviceWindow::GetInstance(false), nullptr);

  // The name is free again for the next conference.
  SingleInstance next(kConferenceInstanceName);
  EXPECT_FALSE(next.IsRunning());
}

// The network streaming module as far as opening and closing go; the
// program has none yet.
class RecordingIPStream final : public IPStream {
 public:
  int32_t Release() override { return -1; }
  int32_t AddObserver(IPStreamObserver*) override { return 0; }
  int32_t RemoveObserver(IPStreamObserver*) override { return 0; }
  int32_t OpenStream(const IPStreamSettings& settings) override {
    opened.push_back(settings.url);
    return 3;
  }
  int32_t CloseStream(uint16_t device_id) override {
    closed.push_back(device_id);
    return 0;
  }
  int32_t SetStreamAudioDisabled(uint16_t, bool) override { return -1; }
  int32_t SetStreamAudioOption(uint16_t, bool) override { return -1; }
  bool IsStreamAudioDisabled(uint16_t) override { return false; }
  bool GetStreamAudioOption(uint16_t) override { return false; }
  int32_t SetStreamVolume(uint16_t, double) override { return -1; }

  std::vector<std::string> opened;
  std::vector<uint16_t> closed;
};

// The remembered streams set to connect by themselves open once the
// conference has started, and close with its end.
TEST_F(ConferenceInstanceTest, RememberedStreamsOpenWithTheConference) {
  StartServer();
  const base::FilePath user_dir =
      root_.AppendASCII("conf").AppendASCII("brivantel").AppendASCII("guest");
  ASSERT_TRUE(base::CreateDirectory(user_dir));
  ASSERT_TRUE(base::WriteFile(
      user_dir.AppendASCII("user_config.json"),
      R"({"version":"7.1","external_device":{"device_list":[)"
      R"({"type":2,"name":"Hall","url":"rtsp://127.0.0.1/hall"},)"
      R"({"type":2,"name":"Off","url":"rtsp://127.0.0.1/off",)"
      R"("auto_connect":false}]}})"));
  RecordingIPStream streams;
  ConfDataCenter::GetInstance(true)->SetDeviceModulesForTesting(
      {nullptr, nullptr, &streams});
  ASSERT_EQ(StartConference(nullptr, &owner_, RoomParameters("alice")),
            kConferenceStarted);
  EXPECT_EQ(std::vector<std::string>({"rtsp://127.0.0.1/hall"}),
            streams.opened);
  FindConferenceInstance()->Quit();
  ASSERT_TRUE(PumpUntil([&] { return owner_.destroyed == 1; }));
  EXPECT_EQ(std::vector<uint16_t>({3}), streams.closed);
}

// A refused entry ends the login dialog after its box; nothing is left,
// and a launcher's gateway and the window icon stay as they were.
TEST_F(ConferenceInstanceTest, ARefusedEntryLeavesNothing) {
  room_.refuse["alice"] = -2019;
  StartServer();
  common::ClientNetGateway gateway;
  ASSERT_TRUE(gateway.Start());
  QString box_text;
  UiScript script;
  script.AnswerBox(&box_text, MessageBoxWidget::kOk);
  EXPECT_EQ(StartConference(&gateway, &owner_, RoomParameters("alice")),
            kConferenceCancelled);
  EXPECT_TRUE(script.done());
  EXPECT_FALSE(box_text.isEmpty());
  EXPECT_TRUE(NothingLeft());
  EXPECT_EQ(owner_.started, 0);
  EXPECT_TRUE(QApplication::windowIcon().isNull());
  EXPECT_NE(gateway.GetAioEngineHandle(), nullptr);
  gateway.Stop();
}

// Leaving the waiting room instead of waiting for the host ends the start
// with nothing left.
TEST_F(ConferenceInstanceTest, LeavingTheWaitingRoomLeavesNothing) {
  room_.locked = true;
  StartServer();
  QString question;
  UiScript script;
  script
      .Then(
          [] {
            return QApplication::activeModalWidget() != nullptr &&
                   QApplication::activeModalWidget()->windowTitle() ==
                       "Waiting room";
          },
          [] {
            for (auto* button : QApplication::activeModalWidget()
                                    ->findChildren<QPushButton*>()) {
              if (button->text() == "Exit waiting room")
                button->click();
            }
          })
      .AnswerBox(&question, MessageBoxWidget::kYes);
  EXPECT_EQ(StartConference(nullptr, &owner_, RoomParameters("alice")),
            kConferenceCancelled);
  EXPECT_TRUE(script.done());
  EXPECT_TRUE(NothingLeft());
}

}  // namespace
}  // namespace conf
