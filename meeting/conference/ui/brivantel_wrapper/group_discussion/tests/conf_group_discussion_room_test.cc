// The group discussion windows in a loopback room (offscreen): chair (this
// process) with the participants window, "bob" and "carl" as peers. The
// room's role triggers make chair the group manager (role 4) or an
// ordinary participant; records built by the test are loaded into the
// tree; the page's dialogs are answered as a user would; the dialog
// exchanges the group record with the server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QValidator>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/group_id.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_account_item_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_account_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_list_page.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_ids.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_item_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_setting_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using Tree = ConfGroupDiscussionTree;
using Page = ConfGroupDiscussionListPage;
using Dialog = ConfGroupDiscussionDialog;

constexpr uint32_t kGroupRole = 4;

// One attendee entry of a test record. In a running discussion, joined false gives the row its
// "(Not joined)" text.
struct Member {
  const char* account;
  const char* name;
  bool joined;
};
struct GroupingSpec {
  uint32_t id;
  const char* name;
  std::vector<Member> members;
};

// Builds a record in the order given, without removing repeated ids or accounts, so tests can feed
// such input to the tree. An empty creater makes the record a plan, a non-empty one a running
// discussion. The options, such as allow_return, stay unset.
QConfGroup MakeGroup(const std::string& creater,
                     const std::vector<GroupingSpec>& groupings) {
  QConfGroup group;
  ConfGroup* message = group.Mutable();
  message->set_creater(creater);
  for (const GroupingSpec& spec : groupings) {
    ConfGroup_Grouping* grouping = message->add_grouping_list();
    grouping->set_group_id(spec.id);
    grouping->set_name(spec.name);
    for (const Member& member : spec.members) {
      ConfGroup_AttendeeInfo* info = grouping->add_attendee_list();
      info->set_account(member.account);
      info->set_name(member.name);
      info->set_joined(member.joined);
    }
  }
  return group;
}

// "name (count)+" per group row ("+": the more icon), its accounts in
// brackets ("*": the enter icon), rows joined by " | ".
std::string Describe(const Tree& tree) {
  const QStandardItemModel* model = tree.item_model();
  std::string text;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QStandardItem* group = model->item(row);
    if (row > 0)
      text += " | ";
    // The count cell already holds its unit, so a group named One with two members and an icon
    // reads "One (2 accounts)+ [...]".
    text += group->text().toStdString() + " (" +
            model->item(row, Tree::kCountColumn)->text().toStdString() + ")";
    if (!model->item(row, Tree::kIconColumn)->icon().isNull())
      text += "+";
    text += " [";
    for (int child = 0; child < group->rowCount(); ++child) {
      if (child > 0)
        text += ", ";
      text += group->child(child)->text().toStdString();
      if (!group->child(child, Tree::kIconColumn)->icon().isNull())
        text += "*";
    }
    text += "]";
  }
  return text;
}

// Runs `act` on the next modal window once its own event loop runs.
void OnNextModal(std::function<void(QWidget*)> act, int tries = 1000) {
  // Must be armed before the call that opens the modal window, because that call does not return
  // until the window is answered. If no modal window is up yet, the timer arms itself again with
  // one try less; after the last try act gets null, and the checks in the callers below then fail.
  QTimer::singleShot(0, qApp, [act = std::move(act), tries]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && tries > 0) {
      OnNextModal(std::move(act), tries - 1);
      return;
    }
    act(modal);
  });
}

// Types `text` into the input dialog and saves it, or cancels it.
void AnswerInput(std::optional<QString> text, QString* offered = nullptr) {
  // Both values are copied into the lambda, which runs after this function has returned. The
  // string behind offered therefore has to live until the dialog has been answered.
  OnNextModal([text, offered](QWidget* modal) {
    auto* input = dynamic_cast<CustomInputDialog*>(modal);
    ASSERT_TRUE(input);
    // findChild compares object names exactly, so the spelling "text_eidt" has to match the one
    // the dialog sets.
    auto* edit = input->findChild<QLineEdit*>("text_eidt");
    ASSERT_TRUE(edit);
    // Read before setText below overwrites it; this is the default name the dialog proposes.
    if (offered)
      *offered = edit->text();
    // No value cancels the dialog, while an empty string is typed and saved. The tests need both,
    // since an empty name must not create a group either.
    if (!text) {
      input->reject();
      return;
    }
    edit->setText(*text);
    input->findChild<QPushButton*>("save_btn")->click();
  });
}

// Reads the message box's text and answers it with `button`.
void AnswerBox(int button, QString* text) {
  OnNextModal([button, text](QWidget* modal) {
    auto* box = qobject_cast<MessageBoxWidget*>(modal);
    ASSERT_TRUE(box);
    if (text)
      *text = box->findChild<QLabel*>("text_label")->text();
    // 0 dismisses the box without choosing a button, which suits boxes that only inform; other
    // values go through the box's own button slot.
    if (button == 0)
      box->reject();
    else
      box->slot_ButtonGroup(button);
  });
}

// The start and stop outcomes as the business wrapper tells them.
struct StartAnswer : ConfBusinessWrapper::Observer {
  // group stays empty until the callback comes, so has_value() serves as the condition to wait on;
  // result is written before it and is valid by then.
  void OnStartGroupDiscussionResult(int32_t value,
                                    const QConfGroup& record) override {
    result = value;
    group = record;
  }
  void OnStopGroupDiscussionResult(int32_t value) override {
    stopped = value == 0;
  }
  // Not 0, so that an answer that has not come cannot be read as a successful start.
  int32_t result = -1;
  std::optional<QConfGroup> group;
  bool stopped = false;
};

// A closed dialog is deleted later, by the event loop's deferred deletes.
bool DialogGone() {
  // Delivers the pending deletes of all objects directly, so the function can serve as a PumpUntil
  // condition without returning to the main event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return !ConfGroupDiscussionDialog::instance();
}

// One room with its server and peers serves the whole suite, so state left by one test is visible
// to the next. SetUp therefore puts the room id, the group counter, the stored record and chair's
// role back before each test.
class GroupDiscussionRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(0);
    // An early return leaves started_ false, and SetUp then fails each test with the text in
    // error_, instead of letting tests run against half a room.
    if (!room_->Start(&error_))
      return;
    // The makers are installed before CreateParticipantsWindow below asks for a window, and the
    // peers join last, when chair's window already exists.
    InstallParticipantsWindowMaker(true);
    InstallGroupDiscussionMakers(true);
    room_->center()->GetAccountInfo("chair");
    if (!room_->center()->CreateParticipantsWindow()) {
      error_ = "no participants window";
      return;
    }
    emit room_->center()->control_center()->sig_EnterConference(true);
    if (!room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error_) ||
        !room_->AddPeer(VideoAreaRoom::kCarl, "Carl", &error_))
      return;
    started_ = true;
  }
  static void TearDownTestSuite() {
    // The window goes before the room whose data center it was created from. GetInstance(false)
    // may give null when the setup stopped early, and deleting null does nothing.
    delete ConfParticipantsWindow::GetInstance(false);
    InstallGroupDiscussionMakers(false);
    InstallParticipantsWindowMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    center()->parameters()->room_id = kRoom;
    records().set_group_counter(1);
    records().SetGroupList(QConfGroup());
    // Starts each test as the manager, since several tests end with another role. It comes last
    // because it pumps events until the change has arrived.
    ASSERT_TRUE(SetRole(kGroupRole));
  }

  static constexpr uint32_t kRoom = 1001;
  // The number fills the top 8 bits and the room id the lower 24. GroupId(1) is 16777216 + 1001 =
  // 16778217. The room id 1001 has no bits in the top 8, so the two parts do not mix.
  static uint32_t GroupId(uint32_t number) { return (number << 24) | kRoom; }
  static ConfDataCenter* center() { return room_->center(); }
  static ConfVoteGroupRecords& records() {
    return center()->vote_group_records();
  }
  // The role is set on the server and travels back to the client, so the function waits until the
  // client's own attendee record shows it. Returning after the server call alone would let a test
  // build its page with the old role.
  static bool SetRole(uint32_t role) {
    if (!room_->server()->SetAttendeeRole("chair", role))
      return false;
    return PumpUntil([role] {
      const std::optional<QConfAttendee> own = center()->FindAttendee("chair");
      return own && own->Get().role() == role;
    });
  }

  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* GroupDiscussionRoomTest::room_ = nullptr;
bool GroupDiscussionRoomTest::started_ = false;
std::string GroupDiscussionRoomTest::error_;

// Each record is loaded into a fresh page under a given role, and the rows are compared as text. A
// record's grouping with the room's id stands for the main venue: it becomes a row for the manager
// of a running discussion and is left out in the other cases here.
TEST_F(GroupDiscussionRoomTest, RecordsGiveTheirRows) {
  const uint32_t g1 = GroupId(1);
  const uint32_t g2 = GroupId(2);
  struct Case {
    const char* name;
    uint32_t role;
    QConfGroup record;
    std::string rows;
  } const kCases[] = {
      {"a plan leaves the own account out; the manager gets the icons",
       kGroupRole,
       MakeGroup("", {{g1,
                       "One",
                       {{"carl", "Carl", false},
                        {"chair", "Chair", false},
                        {"bob", "Bob", false}}},
                      {g2, "Two", {}}}),
       "One (2 accounts)+ [Bob*, Carl*] | Two (0 accounts)+ []"},
      {"a plan seen by another role has no icons", 0,
       MakeGroup("", {{g1, "One", {{"bob", "Bob", false}}}}),
       "One (1 accounts) [Bob]"},
      {"a plan's grouping with the room's id is no group", kGroupRole,
       MakeGroup("",
                 {{kRoom, "Main", {{"bob", "Bob", false}}}, {g1, "One", {}}}),
       "One (0 accounts)+ []"},
      {"running, the manager sees the main venue and the join states",
       kGroupRole,
       MakeGroup(
           "chair",
           {{g1, "One", {{"bob", "Bob", true}, {"chair", "Chair", false}}},
            {kRoom,
             "Main",
             {{"carl", "Carl", true},
              {"chair", "Chair", true},
              {"bob", "Bob", true}}}}),
       "Main venue (1 accounts) [Carl*] | One (2 accounts)+ [Bob*, "
       "\u2068Chair\u2069 (Not joined)]"},
      {"running, another role sees no main venue", 0,
       MakeGroup(
           "bob",
           {{g1, "One", {{"bob", "Bob", false}, {"chair", "Chair", true}}},
            {kRoom, "Main", {{"carl", "Carl", true}}}}),
       "One (2 accounts)+ [\u2068Bob\u2069 (Not joined), Chair]"},
      {"an account stands under its first group only; a repeated id makes "
       "no row; a repeated account keeps its last entry",
       kGroupRole,
       MakeGroup("chair",
                 {{g1, "One", {{"bob", "Bob", false}, {"bob", "Bobby", true}}},
                  {g2, "Two", {{"bob", "Bob", true}, {"carl", "Carl", true}}},
                  {g1, "Again", {{"carl", "Carl", false}}}}),
       "One (1 accounts)+ [Bobby*] | Two (1 accounts)+ [Carl*]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set before the page is made and loaded, because the icons and the main venue row depend on
    // the role at that time.
    ASSERT_TRUE(SetRole(c.role));
    records().SetGroupList(MakeGroup("", {}));
    Page page(nullptr);
    page.LoadGroups(c.record, true);
    EXPECT_EQ(c.rows, Describe(*page.tree()));
    // Running or planned follows from the record's creater alone; the role of the own account has
    // no part in it.
    EXPECT_EQ(!c.record->creater().empty(), page.tree()->started());
    // The record built back holds the groups, never the main venue.
    const QConfGroup built = page.tree()->BuildGroupRecord();
    // The built record names the own account, even where the loaded one had "bob" or nobody as
    // creater.
    EXPECT_EQ("chair", built->creater());
    for (const ConfGroup_Grouping& grouping : built->grouping_list())
      EXPECT_NE(kRoom, grouping.group_id());
  }
}

// Follows one tree through a second load without clearing, moves to and from the main venue, a
// change of name and the removal of its groups. Each step works on the rows left by the step
// before, so their order matters.
TEST_F(GroupDiscussionRoomTest, LoadsKeepRowsAndMovesFollowTheRules) {
  const uint32_t g1 = GroupId(1);
  const uint32_t g2 = GroupId(2);
  records().SetGroupList(MakeGroup("", {}));
  Page page(nullptr);
  Tree* tree = page.tree();
  tree->LoadGroups(MakeGroup("chair", {{g1, "One", {{"bob", "Bob", true}}},
                                       {g2, "Two", {{"carl", "Carl", false}}},
                                       {kRoom, "Main", {}}}),
                   true);
  // Changes the row alone; the next record still says "One". If the reload rewrote kept rows, the
  // expected text below would show "One" again.
  tree->FindGroupItem(g1)->setText("Renamed");
  // Without clearing: kept rows keep their place and text, new groups
  // are appended, groups gone lose their rows.
  tree->LoadGroups(MakeGroup("chair", {{GroupId(3), "Three", {}},
                                       {g1, "One", {{"bob", "Bob", true}}},
                                       {kRoom, "Main", {}}}),
                   false);
  // The second record lists Three first, yet it ends up last: One keeps its place and Three is
  // appended. Two is missing from the record, so its row is gone, and carl with it.
  EXPECT_EQ(
      "Main venue (0 accounts) [] | Renamed (1 accounts)+ [Bob*] | Three (0 "
      "accounts)+ []",
      Describe(*tree));
  // A joined member moved to the main venue is listed there; one who had
  // not joined is in no group afterwards; a move to a group waits for the
  // member to join.
  tree->AddAccountToGroup(GroupId(3), "carl", "Carl", false);
  // bob was loaded as joined and carl was added as not joined, so the same move has two results:
  // bob appears under the main venue and carl disappears from the tree.
  tree->MoveAccountToGroup("bob", kRoom);
  tree->MoveAccountToGroup("carl", kRoom);
  EXPECT_EQ(
      "Main venue (1 accounts) [Bob*] | Renamed (0 accounts)+ [] | Three (0 "
      "accounts)+ []",
      Describe(*tree));
  // bob had joined the main venue, but the join state does not move with him: in the new group he
  // counts as not joined until he enters it.
  tree->MoveAccountToGroup("bob", GroupId(3));
  EXPECT_EQ("\u2068Bob\u2069 (Not joined)",
            tree->FindGroupItem(GroupId(3))->child(0)->text());
  // A new name for a member reaches the row and the built record.
  tree->AddAccountToGroup(GroupId(3), "bob", "Robert", false);
  const QConfGroup built = tree->BuildGroupRecord();
  // Three rows give two groupings, because the main venue is not written. One is still there
  // without members at index 0, so Three is at index 1.
  ASSERT_EQ(2, built->grouping_list_size());
  EXPECT_EQ("Robert", built->grouping_list(1).attendee_list(0).name());
  // 0 is the answer for an account that stands in no group.
  EXPECT_EQ(0u, tree->GetAccountGroupID("nobody"));
  EXPECT_EQ(GroupId(3), tree->GetAccountGroupID("bob"));
  EXPECT_TRUE(tree->isExpanded(tree->FindGroupItem(GroupId(3))->index()));
  // Only the main venue left: nothing to start.
  tree->RemoveGroup(g1);
  tree->RemoveGroup(GroupId(3));
  // The main venue's row is still in the tree, but it adds no grouping to the record.
  EXPECT_EQ(0, tree->BuildGroupRecord()->grouping_list_size());
}

// The counter holds the number the next group will take, and the default name is made from it. It
// moves on when a group is created and not when the dialog merely opens.
TEST_F(GroupDiscussionRoomTest, NewGroupsTakeTheCounterAndItsDefaultName) {
  records().SetGroupList(MakeGroup("", {}));
  QWidget host;
  Page page(&host);
  // Alpha takes 1 and Beta 2, which leaves the counter at 3. The cancelled and the empty answers
  // keep it there, so 3 is offered three times in a row, until Gamma takes it and the counter goes
  // to 4.
  struct Step {
    std::optional<QString> typed;
    const char* offered;
    uint16_t counter_after;
  } const kSteps[] = {
      {QString("Alpha"), "Discussion group 1", 2},
      {QString("Beta"), "Discussion group 2", 3},
      {std::nullopt, "Discussion group 3", 3},
      {QString(""), "Discussion group 3", 3},
      {QString("<b>Gamma</b>"), "Discussion group 3", 4},
  };
  for (const Step& step : kSteps) {
    QString offered;
    // Armed before AddGroup, which blocks in its input dialog until this answer comes.
    AnswerInput(step.typed, &offered);
    page.AddGroup();
    EXPECT_EQ(step.offered, offered.toStdString());
    EXPECT_EQ(step.counter_after, records().group_counter());
  }
  // The markup typed for the third group stands in the row as plain characters.
  EXPECT_EQ(
      "Alpha (0 accounts)+ [] | Beta (0 accounts)+ [] | <b>Gamma</b> (0 "
      "accounts)+ []",
      Describe(*page.tree()));
  // Ids differ in their top 8 bits only.
  EXPECT_TRUE(page.tree()->FindGroupItem(GroupId(1)));
  EXPECT_TRUE(page.tree()->FindGroupItem(GroupId(2)));
  EXPECT_TRUE(page.tree()->FindGroupItem(GroupId(3)));

  // Removing asks first; a removed number is not given again.
  QString question;
  // No keeps the row and Yes, further down, removes it, so the same slot is called twice.
  AnswerBox(MessageBoxWidget::kNo, &question);
  page.slot_Delete(GroupId(2));
  EXPECT_NE(std::string::npos,
            question.toStdString().find("delete this discussion group"));
  EXPECT_TRUE(page.tree()->FindGroupItem(GroupId(2)));
  AnswerBox(MessageBoxWidget::kYes, nullptr);
  page.slot_Delete(GroupId(2));
  EXPECT_FALSE(page.tree()->FindGroupItem(GroupId(2)));
  QString offered;
  AnswerInput(QString("Delta"), &offered);
  page.AddGroup();
  // Group 2 is gone, but the counter still stands at 4; taking the lowest free number would have
  // offered 2 here.
  EXPECT_EQ("Discussion group 4", offered.toStdString());
  EXPECT_TRUE(page.tree()->FindGroupItem(GroupId(4)));

  // The start refuses an empty plan without asking the server.
  Page empty(&host);
  QString refusal;
  AnswerBox(0, &refusal);
  // The box is dismissed with 0, and the false return tells the caller that no start is under way.
  EXPECT_FALSE(empty.StartGroupDiscussion());
  EXPECT_EQ("At least one discussion group is required.",
            refusal.toStdString());
}

TEST_F(GroupDiscussionRoomTest, SixtyFourRowsAreTheMost) {
  records().SetGroupList(MakeGroup("", {}));
  QWidget host;
  Page page(&host);
  // These rows go straight into the tree, past the input dialog and the counter, which is why the
  // counter is set to 64 by hand afterwards.
  for (uint32_t number = 1; number <= 63; ++number)
    page.tree()->AddGroup(GroupId(number), "g");
  records().set_group_counter(64);
  AnswerInput(QString("the 64th"));
  page.AddGroup();
  EXPECT_EQ(64, page.tree()->item_model()->rowCount());
  QString message;
  // The 65th attempt meets a message box instead of the input dialog, so it needs AnswerBox. The
  // refusal leaves the 64 rows and the counter, already at 65, as they were.
  AnswerBox(0, &message);
  page.AddGroup();
  EXPECT_EQ("A maximum of 64 discussion groups can be created!",
            message.toStdString());
  EXPECT_EQ(64, page.tree()->item_model()->rowCount());
  EXPECT_EQ(65, records().group_counter());
}

// A new group's id is the room's id with the group's number in its top 8
// bits, as the server and every client read it: in room 1000 the first
// group is 1000 + 2^24, E8 03 00 01 as a fixed32.
TEST_F(GroupDiscussionRoomTest, ANewGroupsIdCarriesItsNumberOverTheRoomsId) {
  // 1000 is 0x3E8, so the first group's id is 0x010003E8, or 16778216.
  center()->parameters()->room_id = 1000;
  records().set_group_counter(1);
  records().SetGroupList(MakeGroup("", {}));
  QWidget host;
  Page page(&host);
  AnswerInput(QString("First"));
  page.AddGroup();
  ASSERT_EQ(1, page.tree()->item_model()->rowCount());
  const uint32_t id =
      page.tree()->item_model()->item(0)->data(Tree::kGroupIdRole).toUInt();
  // Shifting takes the lowest byte first on any host, which is the order of a fixed32, so the
  // comparison does not depend on the machine's own byte order.
  const uint8_t bytes[4] = {
      static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
      static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
  EXPECT_EQ((std::vector<uint8_t>{0xE8, 0x03, 0x00, 0x01}),
            std::vector<uint8_t>(bytes, bytes + 4));
  // MakeGroupId must agree with the id the page gave, and GroupNumber and GroupConferenceId must
  // split it into the same two parts again.
  EXPECT_EQ(MakeGroupId(1000, 1), id);
  EXPECT_EQ(1u, GroupNumber(id));
  EXPECT_EQ(1000u, GroupConferenceId(id));
  EXPECT_FALSE(IsConferenceId(id));
  // The next number skips an id that is taken.
  EXPECT_EQ(2u, ChooseGroupNumber(1, 1000, {id}));
  // The data center is shared by the suite. If an assertion above ends the test early, SetUp sets
  // the room id again for the next one.
  center()->parameters()->room_id = kRoom;
}

// Group ids stay distinct and apart from the room's id, whatever the room
// id's top bits and however many groups came and went.
TEST_F(GroupDiscussionRoomTest, GroupIdsStayDistinct) {
  // The top 8 bits of the room id decide what numbers are usable. With 0x01001234, or-ing in
  // number 1 gives the room's own id, and numbers 2 and 3 both give 0x03001234. With 0xFF001234
  // each number gives the room's id again, so no group can be made; room_full marks that case.
  struct Case {
    uint32_t room;
    bool room_full;
  } const kCases[] = {
      {0x00001234u, false},
      {0x01001234u, false},
      {0xFF001234u, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.room);
    center()->parameters()->room_id = c.room;
    records().set_group_counter(1);
    records().SetGroupList(MakeGroup("", {}));
    QWidget host;
    Page page(&host);
    // Run after each added group: no id occurs twice, none equals the room's id, and the lower 24
    // bits are those of the room.
    auto check = [&] {
      std::set<uint32_t> ids;
      const QStandardItemModel* model = page.tree()->item_model();
      for (int row = 0; row < model->rowCount(); ++row) {
        const uint32_t id = model->item(row)->data(Tree::kGroupIdRole).toUInt();
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_NE(c.room, id);
        EXPECT_EQ(c.room & 0x00FFFFFFu, id & 0x00FFFFFFu);
      }
    };
    // The refusal uses the same text as the limit of 64 rows, although the tree is empty here.
    if (c.room_full) {
      QString message;
      AnswerBox(0, &message);
      page.AddGroup();
      EXPECT_EQ("A maximum of 64 discussion groups can be created!",
                message.toStdString());
      EXPECT_EQ(0, page.tree()->item_model()->rowCount());
      continue;
    }
    // 300 groups added and removed again, two kept.
    for (int i = 0; i < 300; ++i) {
      // Two rows stay from the first two rounds; from the third on, the new last row is removed
      // again. 300 rounds are more than the 256 values of the top 8 bits, so ids of removed groups
      // have to come back without meeting one of the two kept.
      AnswerInput(QString("g"));
      page.AddGroup();
      check();
      const QStandardItemModel* model = page.tree()->item_model();
      if (model->rowCount() > 2) {
        page.tree()->RemoveGroup(model->item(model->rowCount() - 1)
                                     ->data(Tree::kGroupIdRole)
                                     .toUInt());
      }
    }
    EXPECT_EQ(2, page.tree()->item_model()->rowCount());
    // A running record of five groups, the counter taken from it, then a
    // new plan with one more group.
    std::vector<GroupingSpec> five;
    // The ids are or-ed together without a check. For room 0x00001234 they are five different
    // ones; for 0x01001234 number 1 gives the room's id, 2 and 3 give the same id, and so do 4 and
    // 5.
    for (uint32_t n = 1; n <= 5; ++n)
      five.push_back({(n << 24) | c.room, "r", {}});
    const QConfGroup running = MakeGroup("chair", five);
    // Set to 5, a number still in use: in room 0x00001234 it would give 0x05001234, which the
    // loaded plan holds, so AddGroup has to go past it.
    records().set_group_counter(static_cast<uint16_t>(five.size()));
    page.LoadGroups(running, true);
    page.LoadGroups(records().GetGroupList(false).value(), true);
    // The same groups as a plan, loaded last, so that AddGroup below works on a planned tree with
    // these ids taken.
    page.tree()->LoadGroups(MakeGroup("", five), true);
    AnswerInput(QString("next"));
    page.AddGroup();
    check();
    // A lower bound, since the number of rows depends on the room: repeated ids and the room's id
    // make no rows, so of the five groups just two are left for room 0x01001234.
    EXPECT_GE(page.tree()->item_model()->rowCount(), 2);
  }
  center()->parameters()->room_id = kRoom;
}

// The menu's buttons write into the stored plan at once, with no separate save step. The test then
// starts a discussion to see the same values come back from the server.
TEST_F(GroupDiscussionRoomTest, TheSettingMenuWritesTheStoredPlan) {
  QConfGroup plan;
  plan.Mutable()->set_allow_return(true);
  records().SetGroupList(plan);
  // Taken before the first click, to show later that the menu's writes do not reach a record
  // handed out earlier.
  const QConfGroup handed_out = *records().GetGroupList(false);
  QWidget host;
  auto* menu = new ConfGroupSettingMenu(&host);
  QButtonGroup* buttons = menu->buttons();
  auto* edit = menu->findChild<QLineEdit*>("countdown_edit");
  ASSERT_TRUE(edit);
  // Button 0 is auto_assign, 1 allow_self_select, 2 allow_return and 3 the automatic end. The plan
  // sets just allow_return, so of the buttons checked here only 2 is on.
  EXPECT_FALSE(buttons->button(0)->isChecked());
  EXPECT_TRUE(buttons->button(2)->isChecked());
  EXPECT_FALSE(buttons->button(3)->isChecked());
  // The field shows 30 while the plan has no end time and the field is disabled. Checking button 3
  // below stores that 30.
  EXPECT_EQ("30", edit->text().toStdString());
  EXPECT_FALSE(edit->isEnabled());

  buttons->button(0)->click();
  buttons->button(1)->click();
  buttons->button(3)->click();
  // Asks for the stored record on each call, because a copy kept from before would not show the
  // later writes.
  auto stored = [] { return records().GetGroupList(false).value(); };
  EXPECT_TRUE(stored()->auto_assign());
  EXPECT_TRUE(stored()->allow_self_select());
  EXPECT_EQ(30u, stored()->auto_end_minutes());
  EXPECT_TRUE(edit->isEnabled());
  // Copies handed out earlier keep their values.
  EXPECT_FALSE(handed_out->auto_assign());

  // The validator takes 1 to 999 without leading zeros. Empty text is Intermediate, not Invalid,
  // so a user can clear the field before typing a new number.
  struct Typed {
    const char* text;
    QValidator::State state;
  } const kTexts[] = {
      {"0", QValidator::Invalid},      {"1", QValidator::Acceptable},
      {"999", QValidator::Acceptable}, {"1000", QValidator::Invalid},
      {"01", QValidator::Invalid},     {"", QValidator::Intermediate},
  };
  for (const Typed& typed : kTexts) {
    // validate takes both arguments by non-const reference, so they have to be variables.
    QString text = typed.text;
    int position = 0;
    EXPECT_EQ(typed.state, edit->validator()->validate(text, position))
        << typed.text;
  }
  // Each change of the text is stored immediately, and the cleared field is stored as 0.
  edit->setText("45");
  EXPECT_EQ(45u, stored()->auto_end_minutes());
  edit->clear();
  EXPECT_EQ(0u, stored()->auto_end_minutes());
  edit->setText("7");
  // Unchecking stores 0 but leaves the 7 in the disabled field, and checking again stores it once
  // more. Stored minutes and shown text therefore differ while the button is off.
  buttons->button(3)->click();
  EXPECT_EQ(0u, stored()->auto_end_minutes());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ("7", edit->text().toStdString());
  buttons->button(3)->click();
  EXPECT_EQ(7u, stored()->auto_end_minutes());
  delete menu;

  // The start request carries the options: the server's record has them.
  records().SetGroupList(*records().GetGroupList(false));
  Page page(&host);
  page.tree()->AddGroup(GroupId(1), "One");
  page.tree()->AddAccountToGroup(GroupId(1), "bob", "Bob", false);
  StartAnswer answer;
  // Registered before the start, so the answer cannot come before there is an observer for it. The
  // true return of StartGroupDiscussion is not the outcome; that is in answer.result.
  center()->business_wrapper()->AddObserver(&answer);
  ASSERT_TRUE(page.StartGroupDiscussion());
  ASSERT_TRUE(PumpUntil([&] { return answer.group.has_value(); }));
  EXPECT_EQ(0, answer.result);
  const QConfGroup& current = *answer.group;
  EXPECT_TRUE(current->auto_assign());
  EXPECT_TRUE(current->allow_self_select());
  EXPECT_TRUE(current->allow_return());
  // The 7 typed into the menu, after its way through the stored plan, the start request and the
  // server's record.
  EXPECT_EQ(7u, current->auto_end_minutes());
  ASSERT_EQ(1, current->grouping_list_size());
  EXPECT_EQ("bob", current->grouping_list(0).attendee_list(0).account());
  // The server is shared by the suite, so the discussion is stopped again and the stop awaited;
  // otherwise the next test would find it running.
  ASSERT_TRUE(page.StopGroupDiscussion());
  ASSERT_TRUE(PumpUntil([&] { return answer.stopped; }));
  center()->business_wrapper()->RemoveObserver(&answer);
}

// A group's menu depends on whether the discussion runs: Join while running, the editing actions
// while planning. Triggering the actions shows that each sends its own signal with the id the menu
// was made for.
TEST_F(GroupDiscussionRoomTest, RowMenusEmitTheirActions) {
  struct Case {
    bool started;
    std::vector<std::string> texts;
  } const kCases[] = {
      {true, {"Join"}},
      {false, {"Assign account", "Rename group", "Remove group"}},
  };
  for (const Case& c : kCases) {
    QWidget host;
    auto* menu = new ConfGroupItemMenu(c.started, 77, &host);
    std::vector<std::string> texts;
    std::vector<std::string> emitted;
    // Makes one slot for each signal, which writes the action's name and the id, such as
    // "rename77". It keeps the pointer what, which is fine for the string literals passed below.
    auto record = [&](const char* what) {
      return [&emitted, what](uint32_t id) {
        emitted.push_back(std::string(what) + std::to_string(id));
      };
    };
    QObject::connect(menu, &ConfGroupItemMenu::sig_AddAccount, record("add"));
    QObject::connect(menu, &ConfGroupItemMenu::sig_Rename, record("rename"));
    QObject::connect(menu, &ConfGroupItemMenu::sig_Delete, record("delete"));
    QObject::connect(menu, &ConfGroupItemMenu::sig_Join, record("join"));
    // Triggered in menu order, so emitted has the same order as the texts and both can be compared
    // as whole lists.
    for (QAction* action : menu->actions()) {
      texts.push_back(action->text().toStdString());
      action->trigger();
    }
    EXPECT_EQ(c.texts, texts);
    const std::vector<std::string> expected =
        c.started ? std::vector<std::string>{"join77"}
                  : std::vector<std::string>{"add77", "rename77", "delete77"};
    EXPECT_EQ(expected, emitted);
    delete menu;
  }
  QWidget host;
  // The account is "böb" in UTF-8, to check that it comes back byte for byte. The literal is split
  // because b is a hex digit, and \xB6b would be read as one longer escape.
  auto* menu = new ConfAccountItemMenu(
      "b\xC3\xB6"
      "b",
      &host);
  std::string moved;
  QObject::connect(menu, &ConfAccountItemMenu::sig_MoveToGroup,
                   [&](std::string account) { moved = account; });
  ASSERT_EQ(1, menu->actions().size());
  EXPECT_EQ("Move to", menu->actions()[0]->text().toStdString());
  menu->actions()[0]->trigger();
  EXPECT_EQ(
      "b\xC3\xB6"
      "b",
      moved);
  delete menu;
}

// Covers both pick lists of the page: accounts to put into a group, then groups to move an account
// to. The page itself applies the picks to its tree; the test's own connections just record them.
TEST_F(GroupDiscussionRoomTest, PickListsSearchAndPick) {
  records().SetGroupList(MakeGroup("", {}));
  QWidget host;
  host.resize(400, 600);
  Page page(&host);
  page.resize(400, 600);
  page.tree()->AddGroup(GroupId(1), "One");
  page.tree()->AddGroup(GroupId(2), "Two");
  page.tree()->AddAccountToGroup(GroupId(2), "carl", "Carl", false);
  page.tree()->AddAccountToGroup(GroupId(1), "gone", "Gone", false);
  // The online accounts other than in another group, then the absent
  // members, checked.
  page.slot_AddAccount(GroupId(1));
  // slot_AddAccount has returned and the list is still open, so the test finds it among the page's
  // children and drives it directly, without OnNextModal.
  auto* pick = page.findChild<ConfGroupAccountSelectDialog*>();
  ASSERT_TRUE(pick);
  // Column 0 holds the check box and column 1 the name; a "+" marks a checked row.
  auto names = [pick] {
    std::vector<std::string> shown;
    QTableWidget* table = pick->account_list();
    for (int row = 0; row < table->rowCount(); ++row) {
      shown.push_back(
          table->item(row, 1)->text().toStdString() +
          (table->item(row, 0)->checkState() == Qt::Checked ? "+" : ""));
    }
    return shown;
  };
  // carl is left out because he is in group Two. Gone is a member of One who is not online, so he
  // comes after the online accounts and is already checked.
  EXPECT_EQ((std::vector<std::string>{"Bob", "Gone+"}), names());
  pick->FilterAccounts("ob");
  EXPECT_EQ((std::vector<std::string>{"Bob"}), names());
  // The search looks for a part of the name and minds the case: "ob" finds Bob, "bob" finds
  // nothing.
  pick->FilterAccounts("bob");
  EXPECT_TRUE(names().empty());
  pick->FilterAccounts("");
  // Checking a name puts the account into the group; unchecking an absent
  // member takes it off the list.
  std::vector<std::string> changes;
  QObject::connect(
      pick, &ConfGroupAccountSelectDialog::sig_UpdateAccountToGroup,
      [&](QString account, QString, uint32_t id, bool add) {
        // Gives "bob+" for an account put in and "gone-" for one taken out; a "?" would show that
        // the signal named another group than One.
        changes.push_back(account.toStdString() + (add ? "+" : "-") +
                          (id == GroupId(1) ? "" : "?"));
      });
  // The row numbers refer to the list as it is at each click. Row 0 is Bob, who stays and becomes
  // checked; row 1 is Gone, whose row disappears when unchecked, as he is not online.
  pick->slot_TableItemClicked(0, 1);
  pick->slot_TableItemClicked(1, 1);
  EXPECT_EQ((std::vector<std::string>{"bob+", "gone-"}), changes);
  EXPECT_EQ((std::vector<std::string>{"Bob+"}), names());
  EXPECT_EQ("One (1 accounts)+ [Bob*] | Two (1 accounts)+ [Carl*]",
            Describe(*page.tree()));
  delete pick;

  // "Move to" offers the other groups and, while planning, the unassigned
  // entry with its count.
  page.slot_MoveToGroup("bob");
  auto* target = page.findChild<ConfGroupSelectDialog*>();
  ASSERT_TRUE(target);
  QTableWidget* table = target->group_list();
  std::vector<std::string> offered;
  for (int row = 0; row < table->rowCount(); ++row) {
    offered.push_back(table->item(row, 0)->text().toStdString() + " " +
                      table->item(row, 1)->text().toStdString());
  }
  // One is not offered, since bob is already in it.
  EXPECT_EQ((std::vector<std::string>{"Two 1 accounts",
                                      "Unassigned group 2 accounts"}),
            offered);
  int picked = 0;
  QObject::connect(target, &ConfGroupSelectDialog::sig_MoveAccountToGroup,
                   [&](std::string, uint32_t) { ++picked; });
  // A click on the count in column 1 picks nothing and leaves the list usable; the click on the
  // name in column 0 picks. Hence picked is 1 after two clicks.
  target->slot_TableItemClicked(table->item(0, 1));
  target->slot_TableItemClicked(table->item(0, 0));
  EXPECT_EQ(1, picked);
  // bob has left One and stands after Carl in Two: a moved account is appended.
  EXPECT_EQ("One (0 accounts)+ [] | Two (2 accounts)+ [Carl*, Bob*]",
            Describe(*page.tree()));
  delete target;
}

// Takes the dialog through its states for each role: initial, not started, and for a manager
// running, stopping and not started again. The states follow the server's answers, so each one is
// awaited before the next step.
TEST_F(GroupDiscussionRoomTest, TheDialogFollowsTheServer) {
  struct Case {
    uint32_t role;
    std::vector<int> buttons;
  } const kCases[] = {
      {0, {Dialog::kCloseButton}},
      {kGroupRole,
       {Dialog::kSettingButton, Dialog::kNewGroupButton, Dialog::kStartButton}},
      // A host of the room (a temporary administrator) manages them too.
      {2,
       {Dialog::kSettingButton, Dialog::kNewGroupButton, Dialog::kStartButton}},
  };
  // isVisibleTo asks whether the button itself is hidden, whatever the state of the windows around
  // the dialog. Ids without a button are skipped, and the result is in ascending order, so the
  // expected lists have to be as well.
  auto visible = [](Dialog* dialog) {
    std::vector<int> shown;
    for (int id = 0; id <= Dialog::kCloseButton; ++id) {
      if (dialog->button(id) && dialog->button(id)->isVisibleTo(dialog))
        shown.push_back(id);
    }
    return shown;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.role);
    ASSERT_TRUE(SetRole(c.role));
    // Without a stored record the dialog opens in kInitial and stays there until the server has
    // answered.
    records().ClearGroupList();
    // Opened as the more-functions dialog and the main frame's prompt do.
    center()->control_center()->ShowGroupDiscussionDialog();
    Dialog* dialog = Dialog::instance();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Dialog::kInitial, dialog->state());
    ASSERT_TRUE(
        PumpUntil([dialog] { return dialog->state() == Dialog::kNotStarted; }));
    EXPECT_EQ(c.buttons, visible(dialog));
    // A new plan allows returning and nothing else.
    const QConfGroup plan = records().GetGroupList(false).value();
    EXPECT_TRUE(plan->allow_return());
    EXPECT_FALSE(plan->auto_assign());
    // Before the first start there may be no timer yet, so both no timer and a stopped one are
    // accepted.
    EXPECT_FALSE(dialog->poll_timer() && dialog->poll_timer()->isActive());
    // An ordinary participant can do no more than close the dialog. The wait makes sure it is
    // deleted before the next round asks for the instance again.
    if (c.role == 0) {
      dialog->OnButtonClicked(Dialog::kCloseButton);
      ASSERT_TRUE(PumpUntil(DialogGone));
      continue;
    }
    dialog->page()->tree()->AddGroup(GroupId(1), "One");
    dialog->page()->tree()->AddAccountToGroup(GroupId(1), "bob", "Bob", false);
    dialog->OnButtonClicked(Dialog::kStartButton);
    // Checked before events are pumped: the page is locked while the start request is open, and
    // unlocked once the dialog is running.
    EXPECT_FALSE(dialog->page()->isEnabled());
    ASSERT_TRUE(
        PumpUntil([dialog] { return dialog->state() == Dialog::kRunning; }));
    EXPECT_TRUE(dialog->page()->isEnabled());
    EXPECT_EQ((std::vector<int>{Dialog::kSettingButton, Dialog::kStopButton}),
              visible(dialog));
    ASSERT_TRUE(dialog->poll_timer());
    EXPECT_TRUE(dialog->poll_timer()->isActive());
    EXPECT_EQ(Dialog::kPollMs, dialog->poll_timer()->interval());
    // The poll's query, driven by hand, keeps the running state.
    QMetaObject::invokeMethod(dialog->poll_timer(), "timeout");
    dialog->OnButtonClicked(Dialog::kStopButton);
    ASSERT_TRUE(
        PumpUntil([dialog] { return dialog->state() == Dialog::kStopping; }));
    // The stop button is disabled while stopping, so a second stop cannot be sent before the
    // server's next answer.
    EXPECT_FALSE(dialog->button(Dialog::kStopButton)->isEnabled());
    // The next answer tells of no discussion: planning again, no polling.
    dialog->RequestGroupDiscussion();
    ASSERT_TRUE(
        PumpUntil([dialog] { return dialog->state() == Dialog::kNotStarted; }));
    EXPECT_FALSE(dialog->poll_timer()->isActive());
    // Losing the manager's role closes the manager's dialog.
    ASSERT_TRUE(SetRole(0));
    // No button is pressed here; the change of role alone closes the dialog. The pointer dialog is
    // no longer valid after this line.
    ASSERT_TRUE(PumpUntil(DialogGone));
  }
}

}  // namespace
}  // namespace conf
