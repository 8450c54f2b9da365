// The control center's entry into a room and its exit, with the data
// center's real engine in a room of the loopback servers.
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <string>
#include <vector>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// Command numbers as the test server logs them in ServerEvent::command. The tests compare these
// numbers, so a command renumbered in the protocol must be changed here too.
constexpr uint16_t kMuteRequest = 708;
constexpr uint16_t kApplySpeechRequest = 590;
constexpr uint16_t kShareVideoRequest = 604;
// Bits of the attendee record's flags word. They are tested with a mask, because other bits may be
// set at the same time: 1u << 17 is 131072 and 1u << 1 is 2.
constexpr uint32_t kMicrophoneMutedFlag = 1u << 17;
constexpr uint32_t kSpeakingFlag = 1u << 1;
constexpr int32_t kAllMuteKind = 6;

// Counts over the server's whole event log, not since the last call. A test that wants the effect
// of one step must take the count before and after it, or start from a fresh server.
size_t ReceivedCount(testserver::TestServer* server,
                     const std::string& account,
                     uint16_t command) {
  return server->events().Count([&](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == command && e.account == account;
  });
}

// Tells whether the command arrived at least once. A negative answer covers only what the server
// has logged so far, as nothing is pumped or waited for here.
bool Received(testserver::TestServer* server,
              const std::string& account,
              uint16_t command) {
  return ReceivedCount(server, account, command) > 0;
}

// A frame of the data center's list without the main window's insides:
// enough for the list and for closing.
class ListedFrame : public QWidget, public ConfMainframeHost {
 public:
  // The index is both the frame's key in the data center's list and the key its destructor takes
  // out again, so it must be the one the factory was asked for.
  explicit ListedFrame(int frame_index) : frame_index_(frame_index) {
    // With this attribute a closed widget deletes itself through a deferred deletion. Nobody else
    // needs to own a frame that gets closed, but the object lives on until that event is
    // delivered.
    setAttribute(Qt::WA_DeleteOnClose);
  }
  ~ListedFrame() override {
    // The data center does not learn of the deletion by itself, so the frame strikes itself from
    // the list. The center must therefore outlive its frames.
    ConfDataCenter::GetInstance(true)->RemoveMainframe(frame_index_);
  }
  int frame_index() const override { return frame_index_; }
  QWidget* window() override { return this; }
  QWidget* video_area() override { return nullptr; }
  bool IsFullScreen() const override { return false; }
  void KeepVideoAreaOnly() override {}
  void FillSyncState(ConfSyncState::MainframeLayout* /*record*/) override {}
  bool ApplySyncState(
      const ConfSyncState::MainframeLayout& /*record*/,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
      /*screens*/) override {
    // Reports success without touching the frame, so restoring a saved state does not fail on
    // account of this host.
    return true;
  }

 private:
  // Fixed for the frame's life, since a changed index would make the destructor remove another
  // frame's entry.
  const int frame_index_;
};

class ListedFrameFactory : public ConfMainframeFactory {
 public:
  // The frame has no parent and the factory keeps no pointer. It goes when it is closed, or when
  // the test deletes it.
  ConfMainframeHost* MakeMainframe(int frame_index) override {
    return new ListedFrame(frame_index);
  }
};

// Shares the way into a room among the tests. Tests that must change parameters or settings before
// the entry request take these steps themselves instead of calling Enter().
class ControlCenterEntryTest : public DataCenterRoomTest {
 protected:
  // Alice enters the room through the control center.
  ConfDataCenter* Enter() {
    // The loopback server has to run before the request goes out, and it takes the room as room_
    // describes it. Changes to room_ therefore belong before this call.
    StartServer();
    ConfDataCenter* center = InitCenter("alice");
    // A return of 0 only means that the request was accepted. The entry itself completes later,
    // while the event loop is pumped.
    EXPECT_EQ(
        center->control_center()->EnterConferenceRoom(room_.conference_id), 0);
    // The own record exists from the request on; the room's records come
    // with the answer.
    EXPECT_TRUE(PumpUntil([&] {
      return center->GetEngine()->GetBusinessState() == kEntryEntered;
    }));
    return center;
  }
};

// Builds entry records without a server and checks how start-up parameters are cut to their bounds
// and turned into flags. Addresses end at 1023 bytes, tokens at 31 and nicknames at 127, and a cut
// never leaves part of a character behind.
TEST_F(ControlCenterEntryTest, TheEntryRecordComesFromTheParameters) {
  // One character that takes three bytes in UTF-8, used to place a character on either side of the
  // address bound.
  const std::string three_bytes = "\xe6\x97\xa5";
  // In the second row 1021 + 3 + 2 gives 1026 bytes. A plain cut at 1023 would keep two of the
  // character's three bytes, so the whole character goes and 1021 remain. In the third row 1020 +
  // 3 is exactly 1023 and the character stays.
  struct Case {
    const char* name;
    std::string conf_json;
    std::string token;
    bool password_md5;
    int32_t role;
    bool auto_share_video;
    // Expected.
    size_t address_bytes;
    size_t token_bytes;
    int32_t plain_password;
    int32_t video_closed;
  } kCases[] = {
      {"long address", std::string(1500, 'a'), std::string(40, 't'), true, 0,
       true, 1023, 31, 0, 0},
      {"character across the bound",
       std::string(1021, 'a') + three_bytes + "bb", "token", false, 0, false,
       1021, 5, 1, 1},
      {"character before the bound", std::string(1020, 'a') + three_bytes,
       "token", true, 2, true, 1023, 5, 0, 0},
      {"listener never shares", "[127.0.0.1]:1", "", true, 1, true, 13, 0, 0,
       1},
  };
  // One data center serves the four rows, so each pass sets again whatever its expectations depend
  // on; otherwise a value would leak in from the row before.
  ConfDataCenter* center = InitCenter("alice");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StartupParameters* parameters = center->parameters();
    // The address field takes the text of conf_json as it is. The rows are not valid JSON, and the
    // record does not mind.
    parameters->conf_json = c.conf_json;
    parameters->room_token = c.token;
    parameters->room_password_md5 = c.password_md5;
    parameters->account_role_type = c.role;
    parameters->room_org_id = 77;
    parameters->tcp = true;
    // Longer than the nickname field on purpose: of 200 bytes 127 remain.
    parameters->account_name = std::string(200, 'n');
    parameters->language = "zh-CN";
    // The video starts closed when this setting is off or when the role is 1. The last row has the
    // setting on and still expects video_closed to be 1.
    center->settings()->general.auto_share_video = c.auto_share_video;
    // The conference id is passed in and comes back unchanged, while the other fields are drawn
    // from the parameters, the settings and the account.
    const EntryConfInfo info = center->control_center()->MakeEntryRecord(4242);
    EXPECT_EQ(info.server_addresses.size(), c.address_bytes);
    // Comparing with the prefix shows that the text is shortened at its end and not altered
    // elsewhere.
    EXPECT_EQ(info.server_addresses, c.conf_json.substr(0, c.address_bytes));
    EXPECT_EQ(info.token.size(), c.token_bytes);
    EXPECT_EQ(info.plain_password, c.plain_password);
    EXPECT_EQ(info.video_closed, c.video_closed);
    EXPECT_EQ(info.role, static_cast<uint32_t>(c.role));
    EXPECT_EQ(info.conference_id, 4242);
    EXPECT_EQ(info.org_id, 77);
    EXPECT_EQ(info.use_tcp, 1);
    EXPECT_EQ(info.user_type, 0);
    EXPECT_EQ(info.account, "alice");
    EXPECT_EQ(info.nickname.size(), 127u);
    // The same hash is expected in the four rows. Setting password_md5 changes only the
    // plain_password flag, to 0 when it is true and to 1 when it is false.
    EXPECT_EQ(info.password, Md5Hex("secret"));
    EXPECT_EQ(info.client_language, "zh-CN");
  }
}

// Separates the two stages of an entry. EnterConferenceRoom sends the request and may not be
// repeated while it is under way; EnterConference then brings the devices and the room's record
// into line and tells the windows.
TEST_F(ControlCenterEntryTest, EnteringReachesTheRoomOnceAndReportsTheDevices) {
  StartServer();
  ConfDataCenter* center = InitCenter("alice");
  ConfControlCenter* control = center->control_center();
  // The microphone is muted here while the room's record says otherwise.
  ASSERT_EQ(center->audio_wrapper()->voice()->SetMicrophoneMute(true), 0);
  ASSERT_EQ(control->EnterConferenceRoom(room_.conference_id), 0);
  // Nothing has been pumped since the first call, so that request is still open, and the second
  // one is refused with an error code.
  EXPECT_EQ(control->EnterConferenceRoom(room_.conference_id), -2008);
  ASSERT_TRUE(PumpUntil([&] {
    return center->GetEngine()->GetBusinessState() == kEntryEntered;
  }));
  // Being admitted does not yet report the microphone. The mute request belongs to EnterConference
  // below.
  EXPECT_FALSE(Received(server_.get(), "alice", kMuteRequest));

  // A copy by value, so the later comparison is against the layouts from before the entry.
  const std::array<int32_t, 8> layouts =
      center->settings()->general.frame_layout.value;
  QSignalSpy entered(control, &ConfControlCenter::sig_EnterConference);
  ASSERT_TRUE(center->is_first_enter());
  // The argument says how this entry is to be treated and is handed on in the signal. It is
  // independent of is_first_enter(), which is true before the call and false after it even though
  // false is passed.
  control->EnterConference(false);
  ASSERT_EQ(entered.count(), 1);
  EXPECT_EQ(entered[0][0].toBool(), false);
  EXPECT_FALSE(center->is_first_enter());
  // Passing false leaves the saved layouts alone; the adjustment to the room's modules is made for
  // a first entry.
  EXPECT_EQ(center->settings()->general.frame_layout.value, layouts);
  // The request travels to the server asynchronously, so the flag is awaited instead of being read
  // at once.
  ASSERT_TRUE(PumpUntil([&] {
    const auto alice = server_->FindAttendee("alice");
    return alice && (alice->flags() & kMicrophoneMutedFlag) != 0;
  }));
  // The room's record agrees now: a further preparation sends nothing.
  ASSERT_TRUE(PumpUntil([&] {
    // The server's record changes before the client's copy does. The next EnterConference compares
    // against the client's copy, so that is the one to wait for.
    const auto own = center->FindAttendee("alice");
    return own && (own->Get().flags() & kMicrophoneMutedFlag) != 0;
  }));
  // Taken after the first request has arrived, as the base for the comparison below.
  const size_t mutes = server_->events().Count([](const auto& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == kMuteRequest;
  });
  control->EnterConference(true);
  EXPECT_EQ(entered.count(), 2);
  EXPECT_EQ(server_->events().Count([](const auto& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == kMuteRequest;
  }),
            mutes);
}

// Covers the rewriting of saved choices when modules are disabled. With the three modules off,
// frame layouts 1 and 2 give way to the video layout of the same position; with only the
// whiteboard off, data module 1 becomes 2.
TEST_F(ControlCenterEntryTest, TheFirstEntryFollowsTheRoomsDisabledModules) {
  // In the first row positions 0, 1, 4 and 5 hold layouts 1 or 2 and take 10, 11, 14 and 15 from
  // video_layout, while 3, 0, 4 and 5 stay. In the second row the 1s at module positions 0, 3 and
  // 7 turn into 2. The third row has first false and nothing changes.
  struct Case {
    const char* name;
    bool whiteboard, media_player, file_share;
    bool first;
    FrameValues layouts;
    FrameValues modules;
  } kCases[] = {
      {"all three off",
       true,
       true,
       true,
       true,
       {10, 11, 3, 0, 14, 15, 4, 5},
       {1, 2, 3, 1, 2, 3, 0, 1}},
      {"whiteboard off",
       true,
       false,
       false,
       true,
       {1, 2, 3, 0, 1, 2, 4, 5},
       {2, 2, 3, 2, 2, 3, 0, 2}},
      {"a later entry keeps the choices",
       true,
       true,
       true,
       false,
       {1, 2, 3, 0, 1, 2, 4, 5},
       {1, 2, 3, 1, 2, 3, 0, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set before Enter(), because the client learns the disabled modules from the room it enters.
    room_.disable_whiteboard = c.whiteboard;
    room_.disable_media_player = c.media_player;
    room_.disable_file_share = c.file_share;
    ConfDataCenter* center = Enter();
    ConfSettingData::General& general = center->settings()->general;
    // Written after the room is entered and before EnterConference, which reads and rewrites them.
    // The video layouts are different at each position, so a value taken from the wrong position
    // would show.
    general.frame_layout.value = {1, 2, 3, 0, 1, 2, 4, 5};
    general.video_layout.value = {10, 11, 12, 13, 14, 15, 16, 17};
    general.data_module.value = {1, 2, 3, 1, 2, 3, 0, 1};
    center->control_center()->EnterConference(c.first);
    EXPECT_EQ(general.frame_layout.value, c.layouts);
    EXPECT_EQ(general.data_module.value, c.modules);
    // Renews the fixture, so the next row gets its own server and data center. SetUp after the
    // last row leaves a state that the framework's own closing TearDown can take down.
    TearDown();
    SetUp();
  }
}

// The window choices of the first entry, as the frames hear them.
TEST_F(ControlCenterEntryTest, TheFirstEntryLaysOutThePrimaryFrame) {
  // Expected entries read "signal frame value". The second row loses "left" and "module" because
  // no data module is left to show, and its layout 1 is replaced by video layout 10. Panel 1 turns
  // into 0 when switch 5 is set, while panel 2 is kept.
  struct Case {
    const char* name;
    std::vector<int32_t> switches;  // start-up options set
    int32_t panel;
    bool first;
    std::vector<std::string> heard;
  } kCases[] = {
      {"modules offered",
       {},
       2,
       true,
       {"panel 0 2", "left 0 1", "right 0 0", "module 0 3", "layout 0 4"}},
      {"all three modules off",
       {1, 3, 4},
       2,
       true,
       {"panel 0 2", "right 0 0", "layout 0 10"}},
      {"text message off",
       {5},
       1,
       true,
       {"panel 0 0", "left 0 1", "right 0 0", "module 0 3", "layout 0 4"}},
      {"text message on",
       {},
       1,
       true,
       {"panel 0 1", "left 0 1", "right 0 0", "module 0 3", "layout 0 4"}},
      {"a later entry", {}, 2, false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    room_.startup_switches = c.switches;
    ConfDataCenter* center = Enter();
    ConfControlCenter* control = center->control_center();
    ConfSettingData::General& general = center->settings()->general;
    general.function_panel_module.value = c.panel;
    // The two fold settings differ, so "left 0 1" and "right 0 0" cannot be mistaken for one
    // another.
    general.fold_video_container.value = true;
    general.fold_right_panel.value = false;
    general.frame_layout.value = {4, 2, 3, 0, 1, 2, 4, 5};
    general.video_layout.value = {10, 11, 12, 13, 14, 15, 16, 17};
    general.data_module.value = {3, 2, 3, 1, 2, 3, 0, 1};
    // Layout 4 would survive the disabled modules. This row needs layout 1, which is one of those
    // replaced by a video layout. The emptiness test comes first because two rows have no switches
    // to index.
    if (!c.switches.empty() && c.switches[0] == 1)
      general.frame_layout.value[0] = 1;
    std::vector<std::string> heard;
    // Takes int, so that the enumerations and the bools convert and are written as plain numbers.
    auto note = [&heard](const char* what, int frame, int value) {
      heard.push_back(std::string(what) + " " + std::to_string(frame) + " " +
                      std::to_string(value));
    };
    using CC = ConfControlCenter;
    // These connections have no receiver object, so they run directly inside the emit. They hold
    // references to locals of this pass, and TearDown is called while those are still in scope.
    QObject::connect(
        control, &CC::sig_SwitchFunctionPanelModule,
        [&](int f, FunctionPanelModule m) { note("panel", f, m); });
    QObject::connect(control, &CC::sig_FoldLeftPanel,
                     [&](int f, bool fold) { note("left", f, fold); });
    QObject::connect(control, &CC::sig_FoldRightPanel,
                     [&](int f, bool fold) { note("right", f, fold); });
    QObject::connect(
        control, &CC::sig_CurrentModule,
        [&](int f, PvConferenceDataModule m) { note("module", f, m); });
    QObject::connect(
        control, &CC::sig_ChangeLayout,
        [&](int f, PvConferenceLayout l) { note("layout", f, l); });
    // Starts as the opposite of what is expected, so a signal that never comes fails the check
    // too.
    bool entered_first = !c.first;
    QObject::connect(control, &CC::sig_EnterConference, [&](bool first) {
      entered_first = first;
      // The frames hear of the entry before their choices.
      EXPECT_TRUE(heard.empty());
    });
    control->EnterConference(c.first);
    EXPECT_EQ(entered_first, c.first);
    // Comparing the whole list checks the order as well as the absence of further signals.
    EXPECT_EQ(heard, c.heard);
    // Holds for the later entry too, where no window choice is announced.
    EXPECT_TRUE(center->conference_entered());
    TearDown();
    SetUp();
  }
}

// After the entry the own role and the room decide whether the client
// applies for speech by itself; only the entry's video choice is shared.
TEST_F(ControlCenterEntryTest, RoleAndRoomDecideTheSpeechApplicationAtEntry) {
  // An application is expected only where role 0, free speech and the user's wish come together.
  // The closed video follows its own rule: it is closed with auto_share off or with role 1, so the
  // silent attendee of role 6 keeps it open.
  struct Case {
    const char* name;
    uint32_t role;
    bool free_speech;
    bool auto_apply;
    bool auto_share;
    bool applies;
    bool video_closed;
  } kCases[] = {
      {"free speech", 0, true, true, true, true, false},
      {"application not wished", 0, true, false, false, false, true},
      {"managed speech", 0, false, true, true, false, false},
      {"listener", 1, true, true, true, false, true},
      {"silent attendee", 6, true, true, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    room_.free_speech = c.free_speech;
    // The role is given twice: here for the server's record, and below in the start-up parameters
    // for the client's entry record. They have to agree.
    room_.roles["alice"] = c.role;
    StartServer();
    ConfDataCenter* center = InitCenter("alice");
    center->parameters()->account_role_type = static_cast<int32_t>(c.role);
    center->settings()->general.auto_apply_speak = c.auto_apply;
    // Must be in place before the request, because the video choice travels in the entry record.
    // This is why Enter() is not used here.
    center->settings()->general.auto_share_video = c.auto_share;
    ConfControlCenter* control = center->control_center();
    ASSERT_EQ(control->EnterConferenceRoom(room_.conference_id), 0);
    ASSERT_TRUE(PumpUntil([&] {
      return center->GetEngine()->GetBusinessState() == kEntryEntered;
    }));
    control->EnterConference(true);
    // Only the positive case can be waited for. That no application was sent is shown after the
    // exit, by the count.
    if (c.applies) {
      // A free-speech room grants the application at once.
      ASSERT_TRUE(PumpUntil([&] {
        const auto alice = server_->FindAttendee("alice");
        return alice && (alice->flags() & kSpeakingFlag) != 0;
      }));
    }
    const std::optional<QConfAttendee> own = center->FindAttendee("alice");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Get().video_closed(), c.video_closed);
    // Whatever the entry sent reaches the server before the exit does.
    control->ExitConference(false);
    ASSERT_TRUE(PumpUntil([&] { return server_->Accounts().empty(); }));
    // An exact count, so an application sent twice fails as well.
    EXPECT_EQ(ReceivedCount(server_.get(), "alice", kApplySpeechRequest),
              c.applies ? 1u : 0u);
    // The video choice went with the entry record, so no separate share request may follow, not
    // even in the rows with auto_share on.
    EXPECT_EQ(ReceivedCount(server_.get(), "alice", kShareVideoRequest), 0u);
    TearDown();
    SetUp();
  }
}

// The room's general mute reaches an attendee of role 0 at entry and spares one of role 2.
TEST_F(ControlCenterEntryTest, AnAllMutedRoomMutesARestrictedMicrophone) {
  struct Case {
    const char* name;
    uint32_t role;
    bool muted;
  } kCases[] = {{"ordinary attendee", 0, true}, {"chair", 2, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    room_.roles["alice"] = c.role;
    ConfDataCenter* center = Enter();
    ASSERT_TRUE(server_->SetRoomAttribute(kAllMuteKind, 1));
    // EnterConference decides by the client's run state, so the change made on the server has to
    // arrive there first.
    ASSERT_TRUE(PumpUntil([&] {
      const std::optional<QConfRunState> run_state = center->GetRunState();
      return run_state && run_state->IsAllMuted();
    }));
    Voice* voice = center->audio_wrapper()->voice();
    // Opens the microphone, since a mute could not be told from the earlier state otherwise.
    ASSERT_EQ(voice->SetMicrophoneMute(false), 0);
    // Attached after the microphone was opened, so it counts what the entry emits and nothing
    // before it.
    QSignalSpy muted(center->control_center(),
                     &ConfControlCenter::sig_AudioInputMute);
    center->control_center()->EnterConference(false);
    EXPECT_EQ(voice->IsMicrophoneMuted(), c.muted);
    // An assertion rather than an expectation, because the lines below index the first recorded
    // signal.
    ASSERT_EQ(muted.count(), c.muted ? 1 : 0);
    if (c.muted) {
      // Muted by the room, not by the user's hand.
      EXPECT_EQ(muted[0][0].toBool(), true);
      EXPECT_EQ(muted[0][1].toBool(), false);
      EXPECT_FALSE(center->manual_microphone_mute());
    }
    TearDown();
    SetUp();
  }
}

// The exit closes frames 1 and 5 and leaves frame 0, the primary one, open. The gap between the
// indices shows that the list goes by key and not by position.
TEST_F(ControlCenterEntryTest, LeavingClosesTheFurtherFrames) {
  ConfDataCenter* center = Enter();
  ListedFrameFactory factory;
  // The data center holds a pointer to this local object. It must be reset before the function
  // returns, which the last line does.
  center->SetMainframeFactory(&factory);
  // QPointer turns null when its widget is destroyed, so it can be tested safely after the
  // deletion.
  QPointer<QWidget> primary = center->CreateMainframe(0)->window();
  QPointer<QWidget> second = center->CreateMainframe(1)->window();
  QPointer<QWidget> third = center->CreateMainframe(5)->window();
  center->control_center()->ExitConference(false);
  // Closed frames go with the deferred deletions of the program's loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(second);
  EXPECT_FALSE(third);
  EXPECT_TRUE(primary);
  // The closed frames left the list through their destructors, so the keys also confirm that those
  // ran.
  EXPECT_EQ(center->GetMainframeKeys(), std::vector<int>{0});
  // The exit does not close the primary frame, so the test frees it while the data center it
  // reports to still exists.
  delete primary.data();
  center->SetMainframeFactory(nullptr);
}

// Fixes the order of an exit: sig_SaveConfig, then the settings file, then sig_ExitConference if
// it was asked for. Whoever listens to the exit signal can rely on the file being there.
TEST_F(ControlCenterEntryTest, LeavingSavesFirstAndTellsTheExitWhenAsked) {
  struct Case {
    bool emit_exit;
  } kCases[] = {{true}, {false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.emit_exit);
    ConfDataCenter* center = Enter();
    ConfControlCenter* control = center->control_center();
    const base::FilePath user_file = center->settings()->user_file();
    // Removes a file from before, so that its existence later proves that this exit wrote it.
    base::DeleteFile(user_file, false);
    std::vector<std::string> order;
    // The handler runs inside the emit and looks at the disk at that moment. A plain "save"
    // therefore means that the signal came before the write.
    QObject::connect(control, &ConfControlCenter::sig_SaveConfig, [&] {
      order.push_back(base::PathExists(user_file) ? "save (written)" : "save");
    });
    QObject::connect(control, &ConfControlCenter::sig_ExitConference, [&] {
      order.push_back(base::PathExists(user_file) ? "exit (written)" : "exit");
    });
    control->ExitConference(c.emit_exit);
    const std::vector<std::string> expected =
        c.emit_exit ? std::vector<std::string>{"save", "exit (written)"}
                    : std::vector<std::string>{"save"};
    EXPECT_EQ(order, expected);
    // The file is written whether or not the exit signal was asked for.
    EXPECT_TRUE(base::PathExists(user_file));
    // The room no longer holds alice.
    EXPECT_TRUE(PumpUntil([&] { return server_->Accounts().empty(); }));
    TearDown();
    SetUp();
  }
}

// The client asks to join a group when the account stands in a grouping other than the room's own.
// Group 5 leads to the question, 1001 does not, and neither does a list in which alice is missing.
TEST_F(ControlCenterEntryTest, AGroupOtherThanTheRoomAsksToJoinIt) {
  struct Case {
    const char* name;
    uint32_t group_of_alice;  // 0: alice in no group
    bool asks;
  } kCases[] = {
      {"own group elsewhere", 5, true},
      {"in the room's own grouping", 1001, false},
      {"in no group", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfDataCenter* center = Enter();
    ConfControlCenter* control = center->control_center();
    // The signal names its ids by this type.
    qRegisterMetaType<uint32_t>("uint32_t");
    // The spy is made for this pass's control center, after the type name is known to Qt, as it
    // has to store the ids as variants.
    QSignalSpy asked(control,
                     &ConfControlCenter::sig_CheckNeedJoinGroupDiscussion);
    ConfGroup group;
    group.set_creater("chair");
    ConfGroup_Grouping* grouping = group.add_grouping_list();
    // For the row without a group the grouping still exists, with id 9 and bob in it. The check
    // must look for the own account and not take the first grouping it finds.
    grouping->set_group_id(c.group_of_alice == 0 ? 9 : c.group_of_alice);
    grouping->add_attendee_list()->set_account(c.group_of_alice == 0 ? "bob"
                                                                     : "alice");
    // Placed directly in the data center, so no group message from the server is needed.
    center->SetCurrentGroup(QConfGroup(group));
    // The two flags are passed through to the signal's last two arguments. Their values differ, so
    // an exchange would be noticed.
    control->CheckNeedJoinGroupDiscussion(true, false);
    ASSERT_EQ(asked.count(), c.asks ? 1 : 0);
    if (c.asks) {
      // The room the client sits in, as its run state names it.
      EXPECT_EQ(asked[0][0].toUInt(), center->GetRunState()->Get().value1());
      // The literal suffices because only the row with group 5 gets here.
      EXPECT_EQ(asked[0][1].toUInt(), 5u);
      EXPECT_EQ(asked[0][2].toBool(), true);
      EXPECT_EQ(asked[0][3].toBool(), false);
    }
    TearDown();
    SetUp();
  }
}

// Neither a server nor an entry here: the data center is merely initialised, and the check has to
// return quietly instead of emitting.
TEST_F(ControlCenterEntryTest, OutsideARoomNoGroupIsAskedFor) {
  ConfDataCenter* center = InitCenter("alice");
  QSignalSpy asked(center->control_center(),
                   &ConfControlCenter::sig_CheckNeedJoinGroupDiscussion);
  center->control_center()->CheckNeedJoinGroupDiscussion(false, true);
  EXPECT_EQ(asked.count(), 0);
}

}  // namespace
}  // namespace conf
