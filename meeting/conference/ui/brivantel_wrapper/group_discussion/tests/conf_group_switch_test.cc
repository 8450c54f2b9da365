// The primary frame carrying the client between the main venue and a
// discussion group (offscreen): the program's data center enters a room
// of the loopback servers as "chair" with its primary frame and the group
// discussion makers installed. A group's room exists only while the room
// runs the discussion, so an entry into a group the room does not run is
// refused and the switch comes back to the main venue; test triggers make
// a group entry of a running discussion or the return fail.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QStackedLayout>

#include <memory>
#include <optional>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_join_group_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/server_events.h"
#include "tests/server/test_server.h"
#include "tests/server/wire.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr uint16_t kEntryAnswer = 577;
constexpr uint16_t kLeaveRequest = 579;
constexpr int32_t kRoomMissing = -2013;
constexpr uint16_t kMovedPush = 750;
constexpr uint16_t kQueryGroup = 747;

ConfJoinGroupProgressDialog* ProgressDialog() {
  return VisibleTopLevel<ConfJoinGroupProgressDialog>();
}

class GroupSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    room_.password = "secret";
    room_.roles["chair"] = 4;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    env_ = std::make_unique<MainframeTestEnv>(room_.conference_id);
    SetRoomEntryParameters(center()->parameters(), *server_, room_, "chair",
                           "Chair");
    InstallGroupDiscussionMakers(true);
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_TRUE(frame_);
    ASSERT_EQ(0, cc()->EnterConferenceRoom(room_.conference_id));
    ASSERT_TRUE(PumpUntil([&] { return InVenue(); }));
  }
  void TearDown() override {
    CloseNotices();
    MessageBoxWidget::CloseAll();
    InstallGroupDiscussionMakers(false);
    env_.reset();
    server_.reset();
  }

  ConfDataCenter* center() { return env_->center(); }
  ConfControlCenter* cc() { return env_->control(); }
  uint32_t Venue() const { return room_.conference_id; }
  uint32_t Group() const { return (1u << 24) | room_.conference_id; }
  bool InVenue() {
    return center()->GetRunState().has_value() && center()->IsCurrentRoom() &&
           !center()->switching_room();
  }
  size_t Received(uint16_t command) {
    return server_->events().Count([&](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.command == command && e.account == "chair";
    });
  }
  // Entry answers to chair with `result`, or with any result.
  size_t Entries(std::optional<int32_t> result = std::nullopt) {
    return server_->events().Count([&](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kAnswered &&
             e.command == kEntryAnswer && e.account == "chair" &&
             (!result || e.result == *result);
    });
  }
  // A running discussion that puts chair into group "One".
  void RunDiscussion(bool auto_assign, bool allow_return) {
    QConfGroup group;
    ConfGroup* record = group.Mutable();
    record->set_creater("bob");
    record->set_auto_assign(auto_assign);
    record->set_allow_return(allow_return);
    ConfGroup_Grouping* grouping = record->add_grouping_list();
    grouping->set_group_id(Group());
    grouping->set_name("One");
    grouping->add_attendee_list()->set_account("chair");
    center()->SetCurrentGroup(group);
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::unique_ptr<MainframeTestEnv> env_;
  ConfMainframe* frame_ = nullptr;
};

TEST_F(GroupSwitchTest, TheGroupsOptionsAskOrMove) {
  const QString question =
      QObject::tr("Do you want to join the \"%1\" discussion group?")
          .arg("One");
  struct Case {
    bool auto_assign;
    bool allow_return;
    bool first_enter;
    bool asks;
  } const kCases[] = {
      {false, false, false, true},
      {false, true, true, true},
      {false, false, true, false},
      {true, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.auto_assign << c.allow_return << c.first_enter);
    CloseNotices();
    RunDiscussion(c.auto_assign, c.allow_return);
    const size_t entries = Entries();
    cc()->CheckNeedJoinGroupDiscussion(c.first_enter, false);
    if (c.asks) {
      ASSERT_TRUE(PumpUntil([&] { return BoxShows(question); }));
      MessageBoxWidget* box = VisibleBox();
      // A window of its own over the frame, with the frame's answers.
      EXPECT_TRUE(box->isWindow());
      EXPECT_NE(-1, frame_->join_group_box_id());
      // A later check that finds the client in its group closes it.
      QMetaObject::invokeMethod(frame_, "slot_CheckNeedJoinGroupDiscussion",
                                Qt::DirectConnection, Q_ARG(uint32_t, Group()),
                                Q_ARG(uint32_t, Group()), Q_ARG(bool, false),
                                Q_ARG(bool, false));
      EXPECT_TRUE(PumpUntil([] { return VisibleBox() == nullptr; }));
      EXPECT_EQ(-1, frame_->join_group_box_id());
      EXPECT_EQ(entries, Entries());
      continue;
    }
    // Moved at once: the group refuses, and the client is back.
    const size_t refused = Entries(kRoomMissing);
    ASSERT_TRUE(PumpUntil([&] {
      return Entries() >= entries + 2 && InVenue() && !ProgressDialog();
    }));
    EXPECT_EQ(refused + 1, Entries(kRoomMissing));
    EXPECT_FALSE(BoxShows(question));
  }
}

TEST_F(GroupSwitchTest, ARefusedGroupLeadsBackToTheVenue) {
  RunDiscussion(false, false);
  const size_t leaves = Received(kLeaveRequest);
  const size_t entries = Entries();
  cc()->CheckNeedJoinGroupDiscussion(false, false);
  ASSERT_TRUE(PumpUntil([] { return VisibleBox() != nullptr; }));
  ClickBox(MessageBoxWidget::kYes);
  // The room is left and the group's room asked for, under the progress
  // dialog and its animation.
  ASSERT_TRUE(PumpUntil([&] { return ProgressDialog() != nullptr; }));
  ConfJoinGroupProgressDialog* progress = ProgressDialog();
  EXPECT_EQ(Group(), progress->target_room_id());
  EXPECT_EQ(QObject::tr("Entering the group discussion..."),
            progress->text_label()->text());
  ASSERT_TRUE(progress->wait_label()->movie());
  EXPECT_EQ(QMovie::Running, progress->wait_label()->movie()->state());
  EXPECT_EQ(QSize(50, 50), progress->wait_label()->size());
  EXPECT_EQ(leaves + 1, Received(kLeaveRequest));
  ASSERT_TRUE(PumpUntil([&] { return Entries() == entries + 2; }));
  EXPECT_TRUE(PumpUntil([&] {
    return ToastShows(
        QObject::tr("Enter group discussion failure! %1(Error code %2)")
            .arg(QObject::tr("The conference room does not exist"))
            .arg(kRoomMissing));
  }));
  ASSERT_TRUE(PumpUntil([&] { return InVenue() && !ProgressDialog(); }));
  const QString entered = QObject::tr("You have entered the main venue.");
  EXPECT_TRUE(PumpUntil([&] { return PromptCount(entered) == 1; }));
  EXPECT_EQ(1u, PromptCount(entered));
  EXPECT_FALSE(center()->returned_to_venue());
  EXPECT_EQ(0, frame_->page_stack()->currentIndex());
}

TEST_F(GroupSwitchTest, AManagersMoveIsFollowed) {
  // A discussion the room runs, which the frame learns by its query.
  RunDiscussion(true, true);
  Business* business = center()->business_wrapper()->business();
  ASSERT_EQ(0, business->StartGroupDiscussion(
                   *center()->vote_group_records().GetCurrentGroup()));
  center()->SetCurrentGroup(QConfGroup());
  ASSERT_EQ(0, business->QueryGroupDiscussion());
  ASSERT_TRUE(PumpUntil([&] {
    return center()->vote_group_records().GetOwnGroupId() == Group();
  }));
  const size_t entries = Entries();
  const size_t refused = Entries(kRoomMissing);
  // The running discussion's room turns the entry away.
  ASSERT_TRUE(server_->FailNextGroupEntry(kRoomMissing));
  // Another account's move only refreshes the groups: the query goes out,
  // nobody leaves.
  const size_t queries = Received(kQueryGroup);
  ASSERT_TRUE(server_->Push("chair", kMovedPush,
                            testserver::BodyWriter().Str("bob").U32(Group())));
  ASSERT_TRUE(PumpUntil([&] { return Received(kQueryGroup) > queries; }));
  EXPECT_EQ(entries, Entries());
  EXPECT_FALSE(center()->switching_room());
  // A move of the own account that this client did not ask for is the
  // manager's: told, and followed (the group refuses, the way leads back).
  ASSERT_TRUE(server_->Push(
      "chair", kMovedPush, testserver::BodyWriter().Str("chair").U32(Group())));
  EXPECT_TRUE(PumpUntil([&] {
    return ToastShows(
        QObject::tr("The administrator moved you to discussion group."));
  }));
  ASSERT_TRUE(PumpUntil([&] {
    return Entries() == entries + 2 && InVenue() && !ProgressDialog();
  }));
  EXPECT_EQ(refused + 1, Entries(kRoomMissing));
}

TEST_F(GroupSwitchTest, ThePromptAndTheEndOfTheDiscussion) {
  // Members who choose their own group and have none are told.
  QConfGroup group;
  group.Mutable()->set_creater("bob");
  group.Mutable()->set_allow_self_select(true);
  group.Mutable()->add_grouping_list()->set_group_id(Group());
  frame_->OnGroupDiscussionStarted("bob", group);
  const QString running =
      QObject::tr("The conference room is currently in group discussion.");
  EXPECT_TRUE(PumpUntil([&] { return PromptCount(running) == 1; }));
  EXPECT_NE(-1, frame_->group_prompt_id());
  // The end closes it; in the main venue nothing moves.
  const size_t entries = Entries();
  frame_->OnGroupDiscussionStopped("bob");
  EXPECT_EQ(-1, frame_->group_prompt_id());
  EXPECT_FALSE(center()->vote_group_records().GetCurrentGroup());
  EXPECT_FALSE(center()->switching_room());
  EXPECT_EQ(entries, Entries());
}

TEST_F(GroupSwitchTest, AFailedReturnEndsTheConference) {
  ASSERT_TRUE(server_->FailNextEntry(kRoomMissing));
  QString text;
  UiScript script;
  script.AnswerBox(&text, MessageBoxWidget::kOk);
  cc()->PrepareJoinGroupDiscussion(Venue());
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(QObject::tr("Return main venue failure! %1(Error code %2)")
                .arg(QObject::tr("The conference room does not exist"))
                .arg(kRoomMissing),
            text);
  EXPECT_TRUE(PumpUntil([&] { return center()->leaving_conference(); }));
}

}  // namespace
}  // namespace conf
