// The share tool bar's remote-control and display menus in a plain
// top-level widget over the program's data center, in a room of the
// loopback servers with the headless peer bob: the entries of each state,
// the automatic answer toggled over two openings, control handed to bob
// and taken back, the controller dialog opened modally, and the display
// mode stored only when it changes but always told to the viewers.
#include <unistd.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_controller_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_control_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_more_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_option_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/xcb/screen_share_test_display.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"

namespace conf {
namespace {

// Each test starts in the room as "chair", with a small plain widget as the menus' parent and no
// notices left over. Bob joins only in a test that calls EnterBob.
class ShareMenusTest : public AvRoomTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(Desk()->ok());
    // Qt reads this variable when the application object is constructed; a value set later would
    // have no effect.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    AvRoomTest::SetUp();
    // A fatal assertion or a skip returns only from the function it stands in, so the state is
    // asked for after the base SetUp and again after Enter.
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    if (HasFatalFailure())
      return;
    bar_ = std::make_unique<QWidget>();
    bar_->setGeometry(100, 100, 300, 40);
    bar_->show();
    // Cleared last, so that notices raised while entering the room are not counted by a test that
    // expects none or exactly one.
    CloseNotices();
  }
  // The peer talks to the base fixture's server, so it is ended before the base class takes the
  // room down.
  void TearDown() override {
    bar_.reset();
    peer_.reset();
    CloseNotices();
    AvRoomTest::TearDown();
  }

  // Returns once both sides know of the entry: bob's process has reported result 0 and the chair's
  // data center lists him. The second wait matters because the chair may learn of bob later than
  // bob himself.
  void EnterBob() {
    peer_ = std::make_unique<integration::ClientProcess>("bob");
    ASSERT_TRUE(peer_->Start({})) << peer_->Transcript();
    ASSERT_TRUE(
        peer_->Step(integration::RoomEntryStep(*server_, room_, "bob")));
    ASSERT_TRUE(
        peer_->WaitFor(integration::Event("entry_result", {{"result", 0}})))
        << peer_->Transcript();
    ASSERT_TRUE(
        PumpUntil([&] { return center()->FindAttendee("bob").has_value(); }));
  }

  // Finds an entry by its data, hidden ones included, and gives null when there is none. An action
  // without data reads as 0 and would match entry 0.
  static QAction* Entry(QActionGroup* group, int data) {
    for (QAction* action : group->actions()) {
      if (action->data().toInt() == data)
        return action;
    }
    return nullptr;
  }
  // The entries shown, as their data in menu order.
  static std::vector<int> Shown(QActionGroup* group) {
    std::vector<int> shown;
    for (QAction* action : group->actions()) {
      // This is the action's own flag, which is set or cleared without the menu being popped up;
      // the tests can therefore read it from a menu that is only constructed.
      if (action->isVisible())
        shown.push_back(action->data().toInt());
    }
    return shown;
  }
  // Empty in two cases: nobody controls the desktop, or the own attendee is not found.
  std::string Controller() {
    std::optional<QConfAttendee> own = SelfAttendee();
    return own ? own->Get().remote_desktop_controller() : std::string();
  }

  std::unique_ptr<QWidget> bar_;
  std::unique_ptr<integration::ClientProcess> peer_;
};

TEST_F(ShareMenusTest, ControlMenuFollowsWhoControlsTheOwnDesktop) {
  EnterBob();
  {
    // Each state gets a menu of its own, built after the state is reached. The block ends the menu
    // before bar_, its parent argument, goes away.
    SSControlMenu menu(bar_.get());
    EXPECT_EQ(Shown(menu.group()), (std::vector<int>{0, 2}));
    EXPECT_EQ(Entry(menu.group(), 0)->text(), "Authorize others to control");
    EXPECT_EQ(Entry(menu.group(), 2)->text(),
              "Receive control request automatically");
  }
  ASSERT_EQ(EngineBusiness()->AuthorizeRemoteControl("bob"), 0);
  // Result 0 does not yet mean that the attendee record has changed. The next menu is checked
  // against the controller, so the record must name bob first.
  ASSERT_TRUE(PumpUntil([&] { return Controller() == "bob"; }));
  {
    SSControlMenu menu(bar_.get());
    // "Stop other people's control" takes the first entry's place.
    EXPECT_EQ(Shown(menu.group()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Entry(menu.group(), 1)->text(), "Stop other people's control");
    Entry(menu.group(), 1)->trigger();
  }
  // The trigger's effect shows up in the attendee record later, hence a wait and not a plain
  // check.
  ASSERT_TRUE(PumpUntil([&] { return Controller().empty(); }));
  EXPECT_TRUE(ShownPrompts().empty());
}

TEST_F(ShareMenusTest, AutomaticAnswerTogglesOverTwoOpenings) {
  settings()->screen_share.auto_accept = false;
  SaveAndAge();
  // The loop value is the setting after the click, so the check mark before it must be the
  // opposite: stored false, unchecked, click, true; then a new menu opens checked and the click
  // gives false.
  for (bool expected : {true, false}) {
    SCOPED_TRACE(expected);
    SSControlMenu menu(bar_.get());
    QAction* automatic = Entry(menu.group(), 2);
    EXPECT_EQ(automatic->isChecked(), !expected);
    automatic->trigger();
    EXPECT_EQ(settings()->screen_share.auto_accept, expected);
    EXPECT_TRUE(SavedFileRewritten());
    // Sets a fresh starting point, so that the next round's SavedFileRewritten answers for that
    // round's click alone.
    SaveAndAge();
  }
}

TEST_F(ShareMenusTest, AuthorizeOpensTheControllerDialogModally) {
  bool modal = false;
  UiScript script;
  // The script is prepared before the trigger because the dialog holds up the trigger call until
  // it is closed. The first function says when the dialog is there, the second then acts on it.
  script.Then(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (dynamic_cast<ConfScreenShareSelectControllerDialog*>(widget) &&
              widget->isVisible()) {
            return true;
          }
        }
        return false;
      },
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (auto* dialog =
                  dynamic_cast<ConfScreenShareSelectControllerDialog*>(widget);
              dialog && dialog->isVisible()) {
            // Read before the click, since the click ends the dialog. Without the cancel click the
            // trigger below would not return.
            modal = dialog->isModal();
            QTest::mouseClick(dialog->findChild<QPushButton*>("cancel_btn"),
                              Qt::LeftButton);
          }
        }
      });
  SSControlMenu menu(bar_.get());
  Entry(menu.group(), 0)->trigger();
  // Tells a dialog that never appeared from one that appeared without being modal; in both cases
  // modal would still be false.
  EXPECT_TRUE(script.done());
  EXPECT_TRUE(modal);
}

TEST_F(ShareMenusTest, DisplayModeIsStoredWhenItChangesAndAlwaysTold) {
  settings()->screen_share.display_mode = 1;
  SaveAndAge();
  std::vector<int> told;
  const QMetaObject::Connection connection = QObject::connect(
      control(), &ConfControlCenter::sig_ChangeScreenShareDisplayMode,
      [&](PvShareDesktopDisplayModes mode) {
        told.push_back(static_cast<int>(mode));
      });
  struct Step {
    int chosen;
    bool rewritten;
  } const kSteps[] = {{1, false}, {0, true}, {0, false}, {1, true}};
  // Traced from the stored mode 1: choosing 1 writes nothing, 0 writes, 0 again writes nothing, 1
  // writes. The signal comes all four times.
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.chosen);
    SSOptionButton menu("bob", bar_.get());
    EXPECT_TRUE(menu.group()->isExclusive());
    const int stored = settings()->screen_share.display_mode;
    EXPECT_TRUE(Entry(menu.group(), stored)->isChecked());
    // The modes here are 0 and 1, so 1 - stored is the other one.
    EXPECT_FALSE(Entry(menu.group(), 1 - stored)->isChecked());
    const size_t before = told.size();
    Entry(menu.group(), step.chosen)->trigger();
    // Exactly one signal for each click, and it has arrived when trigger returns: nothing pumps
    // events in between.
    ASSERT_EQ(told.size(), before + 1);
    EXPECT_EQ(told.back(), step.chosen);
    EXPECT_EQ(settings()->screen_share.display_mode, step.chosen);
    EXPECT_EQ(SavedFileRewritten(), step.rewritten);
    SaveAndAge();
  }
  // The lambda refers to the local vector, so the connection must not outlive this function.
  QObject::disconnect(connection);
  SSOptionButton menu("bob", bar_.get());
  EXPECT_EQ(Entry(menu.group(), 1)->text(), "Fill to window");
  EXPECT_EQ(Entry(menu.group(), 0)->text(), "Original size");
}

// The option menu's control slot, which no entry reaches: a refusal is
// told in the prompt.
TEST_F(ShareMenusTest, ControlSlotReportsARefusal) {
  SSOptionButton menu("nobody", bar_.get());
  struct Case {
    int data;
    const char* text;
  } const kCases[] = {
      {0, "Apply remote control failure!"},
      {1, "Stop remote control failure!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.data);
    // Emptied for each case, so that the single prompt found below belongs to this call.
    CloseNotices();
    QAction action;
    action.setData(c.data);
    menu.slot_ControlActionGroup(&action);
    const std::vector<ShownPrompt> prompts = ShownPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, "Error");
    // Only the beginning is compared; the prompt may go on after it.
    EXPECT_TRUE(prompts[0].text.startsWith(c.text))
        << prompts[0].text.toStdString();
  }
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

// The "more" menu's entries over whose share it serves and what is
// shared; the shown entries in menu order, and which are disabled.
TEST_F(ShareMenusTest, MoreMenuEntriesFollowTheShare) {
  const uint32_t window =
      Desk()->AddWindow(0, 0, 200, 150, 0xff0000, "red", getppid());
  // Entry 4 comes with the own share, whether or not anything is shared yet; entry 5 comes only
  // while the own screen, not a window, is shared. Entries 3, 6 and 7 are shown in no case.
  struct Case {
    const char* what;
    bool own;
    // 0 nothing shared, 1 the screen, 2 a window.
    int shared;
    std::vector<int> shown;
  } const kCases[] = {
      {"another's share", false, 0, {0, 1, 2, 8, 9, 10, 11, 12}},
      {"own, nothing shared yet", true, 0, {0, 1, 2, 4, 8, 9, 10, 11, 12}},
      {"own screen", true, 1, {0, 1, 2, 4, 5, 8, 9, 10, 11, 12}},
      {"own window", true, 2, {0, 1, 2, 4, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.shared != 0) {
      ASSERT_EQ(control()->RequestScreenShare(c.shared == 2,
                                              c.shared == 2 ? window : 0),
                0);
      // Waits for both ends: the server names chair as sharer, and the local provider exists and
      // reports the kind asked for. The provider may still be null at first.
      ASSERT_TRUE(PumpUntil([&] {
        SSProvider* provider = EngineSSProvider();
        return provider && server_->ScreenSharer("chair").has_value() &&
               provider->IsShareScreen() == (c.shared == 1);
      }));
      // The own share is registered with the screen-share server.
      if (c.shared == 2) {
        bool later = false;
        // A wait for time, not for a state: PumpUntil keeps the event loop running, which the
        // timer needs in order to fire.
        QTimer::singleShot(300, [&] { later = true; });
        ASSERT_TRUE(PumpUntil([&] { return later; }));
      }
    }
    // The account given decides whose share the menu serves: "chair" is the one entered in SetUp.
    // Bob is just another name here and has not joined.
    SSMoreButton menu(c.own ? "chair" : "bob", bar_.get());
    EXPECT_EQ(Shown(menu.group()), c.shown);
    QAction* record = Entry(menu.group(), SSMoreButton::kRecord);
    ASSERT_NE(record, nullptr);
    // The recording window exists: the entry is offered.
    EXPECT_TRUE(record->isEnabled());
    EXPECT_NE(record->toolTip(), "Not available in this version");
    for (int data : {SSMoreButton::kMonitoring, SSMoreButton::kSwitchServer}) {
      QAction* entry = Entry(menu.group(), data);
      ASSERT_NE(entry, nullptr) << data;
      EXPECT_TRUE(entry->isEnabled()) << data;
    }
    EXPECT_TRUE(Entry(menu.group(), SSMoreButton::kSystemSetting)->isEnabled());
    if (c.shared != 0) {
      // The next case must start with nothing shared, so the loop goes on only when the server has
      // dropped the sharer too.
      ASSERT_EQ(EngineBusiness()->ClearLocalScreenShare(), 0);
      ASSERT_TRUE(PumpUntil(
          [&] { return !server_->ScreenSharer("chair").has_value(); }));
    }
  }
  Desk()->DestroyWindow(window);
}

TEST_F(ShareMenusTest, MoreMenuEntriesAct) {
  // Fixes the starting value, so the sound entry opens unchecked and one click turns sharing on.
  settings()->screen_share.share_audio = false;
  std::vector<std::pair<int, bool>> video;
  int exits = 0;
  const QMetaObject::Connection shown = QObject::connect(
      control(), &ConfControlCenter::sig_ShowPopupVideoContainer,
      [&](int frame, bool show) { video.emplace_back(frame, show); });
  const QMetaObject::Connection exit = QObject::connect(
      control(), &ConfControlCenter::sig_Exit, [&] { ++exits; });
  {
    SSMoreButton menu("chair", bar_.get());
    EXPECT_EQ(Entry(menu.group(), SSMoreButton::kVideo)->text(), "Video");
    Entry(menu.group(), SSMoreButton::kVideo)->trigger();
    EXPECT_EQ(video, (std::vector<std::pair<int, bool>>{{0, true}}));
    QAction* sound = Entry(menu.group(), SSMoreButton::kShareSound);
    EXPECT_FALSE(sound->isChecked());
    sound->trigger();
    EXPECT_TRUE(settings()->screen_share.share_audio);
    EXPECT_TRUE(EngineSSProvider()->IsCaptureAudioShared());
    Entry(menu.group(), SSMoreButton::kExit)->trigger();
    EXPECT_EQ(exits, 1);
  }
  {
    // Monitoring opens the own account's window, server switching its one.
    static std::vector<std::string> opened;
    // The vector is static so that the lambdas below can use it without capturing anything. It
    // keeps its contents if the test runs again in the same process, hence the clearing.
    opened.clear();
    ConfDataCenter::DiagnosticsWindowOpeners openers;
    openers.show_monitor = [](const std::string& account) {
      opened.push_back("monitor " + account);
    };
    openers.show_switch_server = [] { opened.push_back("switch server"); };
    center()->SetDiagnosticsWindowOpeners(openers);
    SSMoreButton menu("chair", bar_.get());
    // The new menu takes its check mark from the setting that the first menu's click turned on.
    EXPECT_TRUE(Entry(menu.group(), SSMoreButton::kShareSound)->isChecked());
    Entry(menu.group(), SSMoreButton::kMonitoring)->trigger();
    Entry(menu.group(), SSMoreButton::kSwitchServer)->trigger();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"monitor chair", "switch server"}));
    // Still 1 from the first menu: neither monitoring nor server switching asks to exit.
    EXPECT_EQ(exits, 1);
    // Takes the recording lambdas out of the data center again.
    center()->SetDiagnosticsWindowOpeners({});
  }
  QObject::disconnect(shown);
  QObject::disconnect(exit);
  // Undoes the sound sharing that the click above switched on.
  control()->EnableShareAudio(false);
}

// "Record" asks the control center to record (the main frame's control bar
// then runs the request) and shows while nothing records; once a recording
// runs the next opening shows "Stop record" instead, which stops it.
TEST_F(ShareMenusTest, TheRecordEntriesFollowTheRecording) {
  std::vector<bool> asked;
  const QMetaObject::Connection told =
      QObject::connect(control(), &ConfControlCenter::sig_ConfRecord,
                       [&](bool start) { asked.push_back(start); });
  {
    SSMoreButton menu("chair", bar_.get());
    EXPECT_TRUE(Entry(menu.group(), SSMoreButton::kRecord)->isVisible());
    EXPECT_FALSE(Entry(menu.group(), SSMoreButton::kStopRecord)->isVisible());
    Entry(menu.group(), SSMoreButton::kRecord)->trigger();
    EXPECT_EQ(asked, std::vector<bool>{true});
  }
  // The click only asked, so the test starts the recording itself. The non-zero state confirms
  // that it runs before the second menu is built.
  ASSERT_EQ(0, control()->StartMixRecord({}));
  ASSERT_NE(0, EngineRecord()->GetRecordState());
  {
    SSMoreButton menu("chair", bar_.get());
    EXPECT_FALSE(Entry(menu.group(), SSMoreButton::kRecord)->isVisible());
    QAction* stop = Entry(menu.group(), SSMoreButton::kStopRecord);
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ("Stop record", stop->text());
    stop->trigger();
    // The stop click is also announced, as false after the earlier true, and the recorder is
    // already back at state 0 when trigger returns.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(0, EngineRecord()->GetRecordState());
  }
  QObject::disconnect(told);
}

}  // namespace
}  // namespace conf
