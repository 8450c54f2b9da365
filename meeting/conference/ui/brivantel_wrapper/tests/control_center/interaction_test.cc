// The control center's hot-key actions, discussion groups, speaker seats
// and the auxiliary server session, in a room of the loopback servers.
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "nlohmann/json.hpp"

namespace conf {
namespace {

// What one hot key did: a request that reached the server, or what the
// control center told the windows.
struct HotKeyCase {
  HotkeyType type;
  uint16_t request;   // 0: none
  const char* heard;  // the signal with its values; "" for none
  // Still done while another attendee shares a screen.
  bool during_share;
};

class ControlCenterInteractionTest : public ControlCenterRoomTest {
 protected:
  // Every signal a hot key may give, one line per emission.
  void Listen() {
    using CC = ConfControlCenter;
    heard_.clear();
    auto note = [this](std::string line) { heard_.push_back(std::move(line)); };
    connections_ = {
        QObject::connect(control(), QOverload<>::of(&CC::sig_ScreenShare),
                         [note] { note("screen share"); }),
        QObject::connect(control(), QOverload<>::of(&CC::sig_FullScreen),
                         [note] { note("full screen"); }),
        QObject::connect(control(), &CC::sig_ChangeLayout,
                         [note](int frame, PvConferenceLayout layout) {
                           note("layout " + std::to_string(frame) + " " +
                                std::to_string(layout));
                         }),
        QObject::connect(control(), &CC::sig_CurrentModule,
                         [note](int frame, PvConferenceDataModule module) {
                           note("module " + std::to_string(frame) + " " +
                                std::to_string(module));
                         }),
        QObject::connect(
            control(), &CC::sig_ConfRecord,
            [note](bool start) { note(start ? "record" : "record off"); }),
        QObject::connect(control(), &CC::sig_AudioInputMute,
                         [note](bool mute, bool manual) {
                           note(std::string("microphone ") +
                                (mute ? "muted" : "on") +
                                (manual ? " by hand" : ""));
                         }),
    };
    // A hot key that opens a modal dialog (the round tour's setting dialog)
    // is heard by the dialog's name, and the dialog is closed at once.
    modal_watch_ = std::make_unique<QTimer>();
    QObject::connect(modal_watch_.get(), &QTimer::timeout, [note] {
      if (auto* dialog =
              qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        note(dynamic_cast<ConfVideoRoundTourSettingDialog*>(dialog)
                 ? "round tour setting dialog"
                 : "another dialog");
        dialog->reject();
      }
    });
    modal_watch_->start(0);
  }
  void StopListening() {
    for (const QMetaObject::Connection& c : connections_)
      QObject::disconnect(c);
    modal_watch_.reset();
  }

  // Runs each row's hot key and checks what it did; `share` tells whether
  // a screen is shared in the room meanwhile.
  void RunHotKeys(const std::vector<HotKeyCase>& cases, bool open, bool share) {
    const uint16_t kWatched[] = {kCmdApplySpeak, kCmdApplyKeynoteSpeaker,
                                 kCmdShareVideo, kCmdMuteAccount};
    for (const HotKeyCase& c : cases) {
      SCOPED_TRACE(c.type);
      std::vector<size_t> before;
      for (uint16_t command : kWatched)
        before.push_back(Received(self(), command));
      Listen();
      control()->ExecuteHotKey(c.type);
      StopListening();
      SyncWithServer();
      const bool acts = open && (!share || c.during_share);
      for (size_t i = 0; i < std::size(kWatched); ++i) {
        const size_t expected =
            before[i] + (acts && kWatched[i] == c.request ? 1 : 0);
        EXPECT_EQ(Received(self(), kWatched[i]), expected) << kWatched[i];
      }
      const std::vector<std::string> heard =
          acts && *c.heard ? std::vector<std::string>{c.heard}
                           : std::vector<std::string>{};
      EXPECT_EQ(heard_, heard);
    }
  }

  std::vector<std::string> heard_;
  std::vector<QMetaObject::Connection> connections_;
  std::unique_ptr<QTimer> modal_watch_;
};

// The rows as bob, an ordinary attendee, runs them one after another: the
// microphone row mutes, the speech and video rows send their requests.
std::vector<HotKeyCase> HotKeyRows() {
  return {
      {HOTKEY_APPLY_SPEAK, kCmdApplySpeak, "", true},
      {HOTKEY_APPLY_KEYNOTE, kCmdApplyKeynoteSpeaker, "", true},
      {HOTKEY_LOCAL_MUTE, kCmdMuteAccount, "microphone muted by hand", true},
      {HOTKEY_SHARE_VIDEO, kCmdShareVideo, "", true},
      {HOTKEY_SCREEN_SHARE, 0, "screen share", true},
      // The record key announces a recording start while none runs (the
      // control bar, absent here, runs it); the round tour key opens the
      // tour's setting dialog.
      {HOTKEY_RECORD, 0, "record", true},
      {HOTKEY_VIDEO_TOUR, 0, "round tour setting dialog", true},
      // The stored video layout 4 of frame 0, as stored and as mapped.
      {HOTKEY_SWITCH_VIDEO_SCREEN, 0, "layout 0 4", false},
      {HOTKEY_SWITCH_WHITEBOARD, 0, "module 0 1", false},
      {HOTKEY_SWITCH_MEDIA_PLAYER, 0, "module 0 2", false},
      {HOTKEY_SWITCH_FILE_SHARE, 0, "module 0 3", false},
      {HOTKEY_SWITCH_VIDEO_LAYOUT, 0, "layout 0 5", false},
      {HOTKEY_SWITCH_FULLSCREEN, 0, "full screen", true},
      // The engine of these tests has no camera to switch to.
      {HOTKEY_SWITCH_MAIN_VIDEO, 0, "", true},
      {static_cast<HotkeyType>(14), 0, "", true},
  };
}

TEST_F(ControlCenterInteractionTest, HotKeysRunTheirActionsWhileOn) {
  Enter("bob");
  center()->screen_tables().SetVideoLayouts({4, 0, 0, 0, 0, 0, 0, 0});
  RunHotKeys(HotKeyRows(), true, false);
  // The microphone row muted by hand; pressed again it unmutes.
  Listen();
  control()->ExecuteHotKey(HOTKEY_LOCAL_MUTE);
  StopListening();
  EXPECT_EQ(heard_, std::vector<std::string>{"microphone on by hand"});
}

TEST_F(ControlCenterInteractionTest, HotKeysOffDoNothing) {
  Enter("bob");
  center()->settings()->hot_keys.set_open(false);
  RunHotKeys(HotKeyRows(), false, false);
}

TEST_F(ControlCenterInteractionTest, AScreenShareKeepsTheLayoutKeysIdle) {
  Enter("bob");
  center()->screen_tables().SetVideoLayouts({4, 0, 0, 0, 0, 0, 0, 0});
  // The chair shares its screen; the room's run state tells everybody.
  ASSERT_EQ(peer_->handler.RequestScreenShare(true), 0);
  ASSERT_TRUE(WaitFor([&] { return OwnRunState().IsScreenSharing(); }));
  RunHotKeys(HotKeyRows(), true, true);
}

TEST_F(ControlCenterInteractionTest, TheAuxiliarySessionIsCountedPerUser) {
  Enter("bob");
  int32_t& users = center()->auxiliary_session_users();
  struct Step {
    bool acquire;
    bool wanted;
    int32_t users;
  } kSteps[] = {{true, true, 1},   {true, true, 2},   {false, true, 1},
                {false, false, 0}, {false, false, 0}, {true, true, 1}};
  for (const Step& step : kSteps) {
    if (step.acquire)
      control()->AcquireAuxiliarySession();
    else
      control()->ReleaseAuxiliarySession();
    EXPECT_EQ(base()->IsAuxiliarySessionWanted(), step.wanted);
    EXPECT_EQ(users, step.users);
  }
  // A new conference starts with nobody using it.
  center()->ResetConferenceState();
  EXPECT_EQ(users, 0);
}

TEST_F(ControlCenterInteractionTest, SwitchesAreSavedAndToldOnlyOnAChange) {
  Enter("bob");
  ConfSettingData* settings = center()->settings();
  const bool open = settings->hot_keys.open();
  const bool seats_on = settings->speak_seats.auto_add_apply_speakers;
  QSignalSpy opened(control(), &ConfControlCenter::sig_OpenHotKey);
  QSignalSpy seats(control(), &ConfControlCenter::sig_AddApplySpeakerToSeat);
  control()->OpenHotKey(open);
  control()->AddApplySpeakerToSeat(seats_on);
  EXPECT_EQ(opened.count(), 0);
  EXPECT_EQ(seats.count(), 0);
  control()->OpenHotKey(!open);
  control()->AddApplySpeakerToSeat(!seats_on);
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened[0][0].toBool(), !open);
  ASSERT_EQ(seats.count(), 1);
  EXPECT_EQ(seats[0][0].toBool(), !seats_on);
  // Both reached the user file.
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(settings->user_file(), &text));
  const nlohmann::json saved = nlohmann::json::parse(text);
  EXPECT_EQ(saved["hotkey"]["open"], !open);
  EXPECT_EQ(saved["speak_seats"]["auto_add_apply_speakers"], !seats_on);
}

TEST_F(ControlCenterInteractionTest, MovingAndSwitchingRooms) {
  Enter("chair");
  EXPECT_EQ(control()->MoveAccountToGroup("bob", 7), 0);
  ASSERT_TRUE(WaitFor([&] { return Received("chair", kCmdMoveToGroup) == 1; }));

  qRegisterMetaType<uint32_t>("uint32_t");
  QSignalSpy prepared(control(),
                      &ConfControlCenter::sig_PrepareJoinGroupDiscussion);
  QSignalSpy exited(control(), &ConfControlCenter::sig_ExitConference);
  QSignalSpy entered(control(), &ConfControlCenter::sig_EnterGroupDiscussion);
  control()->AcquireAuxiliarySession();
  control()->PrepareJoinGroupDiscussion(7);
  EXPECT_TRUE(center()->switching_room());
  ASSERT_EQ(prepared.count(), 1);
  EXPECT_EQ(prepared[0][0].toUInt(), 7u);
  EXPECT_EQ(exited.count(), 0);
  // The per-conference state is gone; the room no longer holds the chair.
  EXPECT_EQ(center()->auxiliary_session_users(), 0);
  ASSERT_TRUE(
      WaitFor([&] { return Received("chair", kCmdLeaveRequest) == 1; }));
  control()->EnterGroupDiscussion();
  EXPECT_EQ(entered.count(), 1);
  EXPECT_FALSE(center()->switching_room());
  // Outside a room nothing is sent.
  ASSERT_TRUE(WaitFor([&] { return base()->GetBusinessState() == 0; }));
  EXPECT_EQ(control()->MoveAccountToGroup("bob", 0), -2008);
}

}  // namespace
}  // namespace conf
