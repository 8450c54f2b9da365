// The control center's entry into a room and its exit, with the data
// center's real engine in a room of the loopback servers.
#include <QSignalSpy>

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

constexpr uint16_t kMuteRequest = 708;
constexpr uint32_t kMicrophoneMutedFlag = 1u << 17;

bool Received(testserver::TestServer* server,
              const std::string& account,
              uint16_t command) {
  return server->events().Count([&](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == command && e.account == account;
  }) > 0;
}

class ControlCenterEntryTest : public DataCenterRoomTest {
 protected:
  // Alice enters the room through the control center.
  ConfDataCenter* Enter() {
    StartServer();
    ConfDataCenter* center = InitCenter("alice");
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

TEST_F(ControlCenterEntryTest, TheEntryRecordComesFromTheParameters) {
  const std::string three_bytes = "\xe6\x97\xa5";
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
  ConfDataCenter* center = InitCenter("alice");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StartupParameters* parameters = center->parameters();
    parameters->conf_json = c.conf_json;
    parameters->room_token = c.token;
    parameters->room_password_md5 = c.password_md5;
    parameters->account_role_type = c.role;
    parameters->room_org_id = 77;
    parameters->tcp = true;
    parameters->account_name = std::string(200, 'n');
    parameters->language = "zh-CN";
    center->settings()->general.auto_share_video = c.auto_share_video;
    const EntryConfInfo info = center->control_center()->MakeEntryRecord(4242);
    EXPECT_EQ(info.server_addresses.size(), c.address_bytes);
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
    EXPECT_EQ(info.password, Md5Hex("secret"));
    EXPECT_EQ(info.client_language, "zh-CN");
  }
}

TEST_F(ControlCenterEntryTest, EnteringReachesTheRoomOnceAndReportsTheDevices) {
  StartServer();
  ConfDataCenter* center = InitCenter("alice");
  ConfControlCenter* control = center->control_center();
  // The microphone is muted here while the room's record says otherwise.
  ASSERT_EQ(center->audio_wrapper()->voice()->SetMicrophoneMute(true), 0);
  ASSERT_EQ(control->EnterConferenceRoom(room_.conference_id), 0);
  EXPECT_EQ(control->EnterConferenceRoom(room_.conference_id), -2008);
  ASSERT_TRUE(PumpUntil([&] {
    return center->GetEngine()->GetBusinessState() == kEntryEntered;
  }));
  EXPECT_FALSE(Received(server_.get(), "alice", kMuteRequest));

  const std::array<int32_t, 8> layouts =
      center->settings()->general.frame_layout.value;
  QSignalSpy entered(control, &ConfControlCenter::sig_EnterConference);
  ASSERT_TRUE(center->is_first_enter());
  control->EnterConference(false);
  ASSERT_EQ(entered.count(), 1);
  EXPECT_EQ(entered[0][0].toBool(), false);
  EXPECT_FALSE(center->is_first_enter());
  EXPECT_EQ(center->settings()->general.frame_layout.value, layouts);
  ASSERT_TRUE(PumpUntil([&] {
    const auto alice = server_->FindAttendee("alice");
    return alice && (alice->flags() & kMicrophoneMutedFlag) != 0;
  }));
  // The room's record agrees now: a further preparation sends nothing.
  ASSERT_TRUE(PumpUntil([&] {
    const auto own = center->FindAttendee("alice");
    return own && (own->Get().flags() & kMicrophoneMutedFlag) != 0;
  }));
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

TEST_F(ControlCenterEntryTest, TheFirstEntryFollowsTheRoomsDisabledModules) {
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
    room_.disable_whiteboard = c.whiteboard;
    room_.disable_media_player = c.media_player;
    room_.disable_file_share = c.file_share;
    ConfDataCenter* center = Enter();
    ConfSettingData::General& general = center->settings()->general;
    general.frame_layout.value = {1, 2, 3, 0, 1, 2, 4, 5};
    general.video_layout.value = {10, 11, 12, 13, 14, 15, 16, 17};
    general.data_module.value = {1, 2, 3, 1, 2, 3, 0, 1};
    center->control_center()->EnterConference(c.first);
    EXPECT_EQ(general.frame_layout.value, c.layouts);
    EXPECT_EQ(general.data_module.value, c.modules);
    TearDown();
    SetUp();
  }
}

TEST_F(ControlCenterEntryTest, LeavingSavesFirstAndTellsTheExitWhenAsked) {
  struct Case {
    bool emit_exit;
  } kCases[] = {{true}, {false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.emit_exit);
    ConfDataCenter* center = Enter();
    ConfControlCenter* control = center->control_center();
    const base::FilePath user_file = center->settings()->user_file();
    base::DeleteFile(user_file, false);
    std::vector<std::string> order;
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
    EXPECT_TRUE(base::PathExists(user_file));
    // The room no longer holds alice.
    EXPECT_TRUE(PumpUntil([&] { return server_->Accounts().empty(); }));
    TearDown();
    SetUp();
  }
}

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
    QSignalSpy asked(control,
                     &ConfControlCenter::sig_CheckNeedJoinGroupDiscussion);
    ConfGroup group;
    group.set_creater("chair");
    ConfGroup_Grouping* grouping = group.add_grouping_list();
    grouping->set_group_id(c.group_of_alice == 0 ? 9 : c.group_of_alice);
    grouping->add_attendee_list()->set_account(c.group_of_alice == 0 ? "bob"
                                                                     : "alice");
    center->SetCurrentGroup(QConfGroup(group));
    control->CheckNeedJoinGroupDiscussion(true, false);
    ASSERT_EQ(asked.count(), c.asks ? 1 : 0);
    if (c.asks) {
      // The room the client sits in, as its run state names it.
      EXPECT_EQ(asked[0][0].toUInt(), center->GetRunState()->Get().value1());
      EXPECT_EQ(asked[0][1].toUInt(), 5u);
      EXPECT_EQ(asked[0][2].toBool(), true);
      EXPECT_EQ(asked[0][3].toBool(), false);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(ControlCenterEntryTest, OutsideARoomNoGroupIsAskedFor) {
  ConfDataCenter* center = InitCenter("alice");
  QSignalSpy asked(center->control_center(),
                   &ConfControlCenter::sig_CheckNeedJoinGroupDiscussion);
  center->control_center()->CheckNeedJoinGroupDiscussion(false, true);
  EXPECT_EQ(asked.count(), 0);
}

}  // namespace
}  // namespace conf
