// "Select controller" over the program's data center with its participants
// window, in a room of the loopback servers with the headless peers bob
// and carol: the list holds the others and not the own client; ticking is
// one exclusive choice; nothing ticked is refused; authorising bob reaches
// the server, whose answer accepts the dialog and makes bob the own
// record's controller; carol's control request closes the dialog.
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <list>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_controller_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/xcb/screen_share_test_display.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

class SelectControllerTest : public AvRoomTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(Desk()->ok());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    room_.roles["carol"] = 0;
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    if (HasFatalFailure())
      return;
    InstallParticipantsWindowMaker(true);
    center()->GetAccountInfo("chair");
    ASSERT_TRUE(center()->CreateParticipantsWindow());
    emit control()->sig_EnterConference(true);
    for (const char* account : {"bob", "carol"}) {
      auto peer = std::make_unique<integration::ClientProcess>(account);
      ASSERT_TRUE(peer->Start({})) << peer->Transcript();
      ASSERT_TRUE(
          peer->Step(integration::RoomEntryStep(*server_, room_, account)));
      ASSERT_TRUE(
          peer->WaitFor(integration::Event("entry_result", {{"result", 0}})))
          << peer->Transcript();
      peers_[account] = std::move(peer);
    }
    ASSERT_TRUE(PumpUntil([&] { return Online().size() == 2; }));
  }
  void TearDown() override {
    dialog_.reset();
    delete ConfParticipantsWindow::GetInstance(false);
    InstallParticipantsWindowMaker(false);
    peers_.clear();
    AvRoomTest::TearDown();
  }

  std::list<std::string> Online() {
    std::list<std::string> accounts;
    emit control()->sig_LoadOnlineAccountList(accounts, false);
    return accounts;
  }
  QTableWidget* Table() const {
    return dialog_->findChild<QTableWidget*>("controller_list");
  }
  std::string Ticked() const {
    std::string ticked;
    for (int row = 0; row < Table()->rowCount(); ++row)
      ticked += Table()->item(row, 0)->checkState() == Qt::Checked ? "1" : "0";
    return ticked;
  }
  int RowOf(const std::string& account) const {
    for (int row = 0; row < Table()->rowCount(); ++row) {
      if (Table()->item(row, 0)->data(Qt::UserRole).toString() ==
          QString::fromStdString(account)) {
        return row;
      }
    }
    return -1;
  }
  void Click(int row) {
    QTableWidgetItem* item = Table()->item(row, 0);
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Table()->visualItemRect(item).center());
  }
  void Open() {
    dialog_ = std::make_unique<ConfScreenShareSelectControllerDialog>();
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }

  std::unique_ptr<ConfScreenShareSelectControllerDialog> dialog_;
  std::map<std::string, std::unique_ptr<integration::ClientProcess>> peers_;
};

TEST_F(SelectControllerTest, ListsTheOthersTicksOneAndAuthorisesIt) {
  Open();
  ASSERT_EQ(Table()->rowCount(), 2);
  ASSERT_GE(RowOf("bob"), 0);
  ASSERT_GE(RowOf("carol"), 0);
  EXPECT_EQ(RowOf("chair"), -1);
  EXPECT_EQ(Table()->item(RowOf("bob"), 0)->text(),
            center()->GetAttendeeDisplayName(*center()->FindAttendee("bob")));
  EXPECT_EQ(Ticked(), "00");

  // Ticking is one choice: the second row after the first, then the
  // second again.
  struct Step {
    int row;
    const char* ticked;
  } const kSteps[] = {{0, "10"}, {1, "01"}, {1, "00"}, {0, "10"}, {0, "00"}};
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.row);
    Click(step.row);
    EXPECT_EQ(Ticked(), step.ticked);
  }

  // Nothing ticked: refused, nothing sent.
  QString text;
  {
    UiScript script;
    script.AnswerBox(&text, MessageBoxWidget::kOk);
    QTest::mouseClick(dialog_->findChild<QPushButton*>("save_btn"),
                      Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  }
  EXPECT_EQ(text, "Please select a controller!");

  Click(RowOf("bob"));
  QTest::mouseClick(dialog_->findChild<QPushButton*>("save_btn"),
                    Qt::LeftButton);
  // Waiting: only "Cancel" responds.
  EXPECT_FALSE(Table()->isEnabled());
  EXPECT_FALSE(dialog_->findChild<QPushButton*>("save_btn")->isEnabled());
  EXPECT_TRUE(dialog_->findChild<QPushButton*>("cancel_btn")->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    return own && own->Get().remote_desktop_controller() == "bob";
  }));
}

// Carol asks to control the own shared desktop while the dialog is open:
// the dialog closes without a result.
TEST_F(SelectControllerTest, AControlRequestForTheOwnDesktopClosesIt) {
  ASSERT_EQ(control()->RequestScreenShare(false, 0), 0);
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    return own && (own->Get().flags() & (1u << 11));
  }));
  Open();
  ASSERT_TRUE(peers_["carol"]->Step(
      {{"op", "remote_control"}, {"action", "apply"}, {"account", "chair"}}));
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace conf
