// The "More functions" dialog in a room of the loopback servers: its
// buttons by role and start-up options, and the functions that work.
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using Dialog = ConfMoreFunctionsDialog;

class MoreFunctionsTest : public ControlCenterRoomTest {
 protected:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->startup_switches = switches_;
  }
  // The dialog as the main menu opens it, without a frame behind it.
  std::unique_ptr<Dialog> Open() {
    auto dialog = std::make_unique<Dialog>(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    return dialog;
  }
  // The buttons' ids in the order they stand, and the section titles.
  static std::vector<int> Ids(Dialog* dialog) {
    std::vector<int> ids;
    for (int id = 0; id <= Dialog::kSubtitles; ++id) {
      if (dialog->button(id))
        ids.push_back(id);
    }
    return ids;
  }
  static std::vector<QString> Sections(Dialog* dialog) {
    std::vector<QString> titles;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->objectName().isEmpty())
        titles.push_back(label->text());
    }
    return titles;
  }

  static QHBoxLayout* RowOf(Dialog* dialog, int id) {
    for (QHBoxLayout* row : dialog->findChildren<QHBoxLayout*>()) {
      if (row->indexOf(dialog->button(id)) >= 0)
        return row;
    }
    return nullptr;
  }
  std::vector<int32_t> switches_;
};

TEST_F(MoreFunctionsTest, AnAttendeeSeesTheOperationsOnly) {
  Enter("bob");
  std::unique_ptr<Dialog> dialog = Open();
  EXPECT_EQ(
      Ids(dialog.get()),
      (std::vector<int>{Dialog::kVideoRounds, Dialog::kVote, Dialog::kLive}));
  EXPECT_EQ(Sections(dialog.get()),
            std::vector<QString>{QObject::tr("Conference operations")});
  // The round tour's text is never the creation text.
  EXPECT_EQ(dialog->button(Dialog::kVideoRounds)->text(),
            QObject::tr("Video round tour"));
  EXPECT_EQ(dialog->button(Dialog::kLive)->text(), QObject::tr("Conf_live"));
  // The live entry asks the control center to start a live stream; with
  // no primary frame to run the request none starts, and the entry shows
  // that.
  EXPECT_TRUE(dialog->button(Dialog::kLive)->isEnabled());
  EXPECT_TRUE(dialog->button(Dialog::kLive)->toolTip().isEmpty());
  std::vector<bool> live_requests;
  QObject::connect(control(), &ConfControlCenter::sig_ConfLive, dialog.get(),
                   [&](bool start) { live_requests.push_back(start); });
  dialog->button(Dialog::kLive)->click();
  EXPECT_EQ(live_requests, std::vector<bool>{true});
  EXPECT_FALSE(dialog->button(Dialog::kLive)->isChecked());
  EXPECT_EQ(dialog->button(Dialog::kLive)->text(), QObject::tr("Conf_live"));
  EXPECT_TRUE(dialog->button(Dialog::kVideoRounds)->isEnabled());
  // The vote opens through the control center's opener.
  EXPECT_TRUE(dialog->button(Dialog::kVote)->isEnabled());
  EXPECT_TRUE(dialog->button(Dialog::kVote)->toolTip().isEmpty());
  static int opened = 0;
  opened = 0;
  ConfControlCenter::SetWindowOpener(ConfWindow::kVote, [] { ++opened; });
  dialog->button(Dialog::kVote)->click();
  ConfControlCenter::SetWindowOpener(ConfWindow::kVote, nullptr);
  EXPECT_EQ(1, opened);
}

TEST_F(MoreFunctionsTest, AManagerSeesThreeSections) {
  Enter("chair");
  std::unique_ptr<Dialog> dialog = Open();
  // The host plans and starts discussion groups with no discussion yet.
  EXPECT_EQ(Ids(dialog.get()),
            (std::vector<int>{
                Dialog::kVideoRounds, Dialog::kVote, Dialog::kGroupDiscussion,
                Dialog::kLive, Dialog::kServerRecord, Dialog::kRollCall,
                Dialog::kSignIn, Dialog::kLockRoom, Dialog::kClearance,
                Dialog::kEndMeeting, Dialog::kAuthority, Dialog::kSubtitles}));
  EXPECT_EQ(Sections(dialog.get()),
            (std::vector<QString>{QObject::tr("Conference operations"),
                                  QObject::tr("Conference management"),
                                  QObject::tr("Conference setting")}));
  EXPECT_EQ(dialog->button(Dialog::kServerRecord)->text(),
            QObject::tr("Server record"));
  EXPECT_EQ(dialog->button(Dialog::kLockRoom)->text(),
            QObject::tr("Lock room"));
  // The room authority dialog is there.
  EXPECT_TRUE(dialog->button(Dialog::kAuthority)->isEnabled());
  // The sign-in, the roll call and the subtitle setting open through the
  // control center's openers, each its own.
  const struct {
    int id;
    ConfWindow window;
  } kOpened[] = {{Dialog::kSignIn, ConfWindow::kSignIn},
                 {Dialog::kRollCall, ConfWindow::kRollCall},
                 {Dialog::kSubtitles, ConfWindow::kSubtitles}};
  for (const auto& entry : kOpened) {
    EXPECT_TRUE(dialog->button(entry.id)->isEnabled()) << entry.id;
    static int opened = 0;
    opened = 0;
    ConfControlCenter::SetWindowOpener(entry.window, [] { ++opened; });
    dialog->button(entry.id)->click();
    ConfControlCenter::SetWindowOpener(entry.window, nullptr);
    EXPECT_EQ(1, opened) << entry.id;
  }
  // Five management buttons: four in the first row, the last one first in
  // a row of its own.
  QHBoxLayout* first_row = RowOf(dialog.get(), Dialog::kRollCall);
  QHBoxLayout* second_row = RowOf(dialog.get(), Dialog::kEndMeeting);
  ASSERT_TRUE(first_row && second_row);
  EXPECT_NE(first_row, second_row);
  EXPECT_EQ(RowOf(dialog.get(), Dialog::kClearance), first_row);
  EXPECT_EQ(second_row->indexOf(dialog->button(Dialog::kEndMeeting)), 0);
  // Five operations: four in the first row, server recording below.
  EXPECT_EQ(RowOf(dialog.get(), Dialog::kVideoRounds),
            RowOf(dialog.get(), Dialog::kLive));
  EXPECT_NE(RowOf(dialog.get(), Dialog::kVideoRounds),
            RowOf(dialog.get(), Dialog::kServerRecord));
  // "Group discussion" opens the group discussion dialog over the frame.
  QAbstractButton* groups = dialog->button(Dialog::kGroupDiscussion);
  ASSERT_TRUE(groups);
  EXPECT_EQ(QObject::tr("Group discussion"), groups->text());
  EXPECT_TRUE(groups->isEnabled());
  static int shown = 0;
  shown = 0;
  ConfDataCenter::GroupDiscussionMakers makers;
  makers.show_dialog = [](QWidget*) {
    ++shown;
    return true;
  };
  center()->SetGroupDiscussionMakers(makers);
  groups->click();
  center()->SetGroupDiscussionMakers({});
  EXPECT_EQ(1, shown);
}

// Who manages discussion groups reaches them whatever the room's state:
// the group role and the room's hosts; a plain attendee does not while no
// discussion concerns it.
TEST_F(MoreFunctionsTest, TheGroupsManagersReachTheGroupsAtAnyTime) {
  const struct {
    const char* name;
    uint32_t role;
    bool listed;
  } kCases[] = {
      {"an attendee", 0, false},
      {"a temporary administrator", 2, true},
      {"the group role", 4, true},
  };
  Enter("bob");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(server_->SetAttendeeRole("bob", c.role));
    ASSERT_TRUE(WaitFor([&] {
      const std::optional<QConfAttendee> own = Seen("bob");
      return own && own->Get().role() == c.role;
    }));
    std::unique_ptr<Dialog> dialog = Open();
    EXPECT_EQ(c.listed, dialog->button(Dialog::kGroupDiscussion) != nullptr);
  }
}

class MoreFunctionsRestrictedTest : public MoreFunctionsTest {
 protected:
  MoreFunctionsRestrictedTest() {
    switches_ = {6, 7, 8, 9, 15, 16, 17, 18, 78};
  }
};

TEST_F(MoreFunctionsRestrictedTest, TheRoomsOptionsLeaveButtonsOut) {
  Enter("chair");
  std::unique_ptr<Dialog> dialog = Open();
  EXPECT_EQ(Ids(dialog.get()),
            (std::vector<int>{Dialog::kLockRoom, Dialog::kClearance,
                              Dialog::kEndMeeting, Dialog::kAuthority}));
  EXPECT_EQ(Sections(dialog.get()),
            (std::vector<QString>{QObject::tr("Conference management"),
                                  QObject::tr("Conference setting")}));
}

TEST_F(MoreFunctionsTest, TheRoomLockFollowsTheRoom) {
  Enter("chair");
  std::unique_ptr<Dialog> dialog = Open();
  QAbstractButton* lock = dialog->button(Dialog::kLockRoom);
  lock->click();
  // Disabled until the room tells the new state.
  EXPECT_FALSE(lock->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return lock->isEnabled(); }));
  EXPECT_TRUE(OwnRunState().IsLocked());
  EXPECT_EQ(lock->text(), QObject::tr("Unlock room"));
  lock->click();
  ASSERT_TRUE(WaitFor([&] { return !OwnRunState().IsLocked(); }));
  ASSERT_TRUE(WaitFor([&] { return lock->isEnabled(); }));
  EXPECT_EQ(lock->text(), QObject::tr("Lock room"));
  // A refused change shows the state that stays.
  dialog->OnSetRoomAttributeResult(-2027, 0, 1);
  EXPECT_EQ(lock->text(), QObject::tr("Lock room"));
  dialog->OnSetRoomAttributeResult(0, 0, 1);
  EXPECT_EQ(lock->text(), QObject::tr("Unlock room"));
}

TEST_F(MoreFunctionsTest, ServerRecordingFollowsItsAnswers) {
  Enter("chair");
  std::unique_ptr<Dialog> dialog = Open();
  QAbstractButton* record = dialog->button(Dialog::kServerRecord);
  record->click();
  EXPECT_FALSE(record->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return record->isEnabled(); }));
  EXPECT_TRUE(record->isChecked());
  EXPECT_EQ(record->text(), QObject::tr("Stop record"));
  EXPECT_TRUE(OwnRunState().IsServerRecording());
  record->click();
  ASSERT_TRUE(WaitFor([&] { return record->isEnabled(); }));
  EXPECT_FALSE(record->isChecked());
  EXPECT_EQ(record->text(), QObject::tr("Server record"));
  // Another participant's start reaches the button as well.
  dialog->OnServerRecordStarted("bob", true);
  EXPECT_TRUE(record->isChecked());
  dialog->OnServerRecordStarted("bob", false);
  dialog->OnStopServerRecordResult(-2400, true);
  EXPECT_FALSE(record->isChecked());
  EXPECT_TRUE(record->isEnabled());
  dialog->OnRecordServerState(0, false);
  EXPECT_FALSE(record->isEnabled());
}

TEST_F(MoreFunctionsTest, ClearanceAndTheEndAskFirst) {
  Enter("chair");
  std::unique_ptr<Dialog> dialog = Open();
  struct Step {
    int id;
    int answer;
    const char* question;
  } kSteps[] = {
      {Dialog::kEndMeeting, MessageBoxWidget::kNo,
       "Do you want to close this meeting now? (room will be deleted)"},
      {Dialog::kClearance, MessageBoxWidget::kYes, "Make sure to clearance?"},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.id);
    QString question;
    UiScript script;
    script.AnswerBox(&question, step.answer);
    dialog->button(step.id)->click();
    ASSERT_TRUE(WaitFor([&] { return script.done(); }));
    EXPECT_EQ(question, QObject::tr(step.question));
  }
  // Only the clearance went out: bob is put out of the room.
  SyncWithServer();
  EXPECT_EQ(Received("chair", kCmdRoomOperation), 1u);
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::string> accounts = server_->Accounts();
    return accounts == std::vector<std::string>{"chair"};
  }));
}

TEST_F(MoreFunctionsTest, EndingTheMeetingEndsItForEverybody) {
  Enter("chair");
  std::unique_ptr<Dialog> dialog = Open();
  QString question;
  UiScript script;
  script.AnswerBox(&question, MessageBoxWidget::kYes);
  dialog->button(Dialog::kEndMeeting)->click();
  ASSERT_TRUE(WaitFor([&] { return script.done(); }));
  ASSERT_TRUE(
      WaitFor([&] { return Received("chair", kCmdRoomOperation) == 1; }));
  // The room is gone: it closed the own connection as well.
  EXPECT_TRUE(
      WaitFor([&] { return base()->GetBusinessState() != kEntryEntered; }));
}

}  // namespace
}  // namespace conf
