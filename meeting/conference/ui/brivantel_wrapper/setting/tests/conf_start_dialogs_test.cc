// The dialogs that confirm a recording or a live broadcast before it
// starts, and the choice of the participants of a mixed picture, over the
// data center as the program runs it in rooms of the loopback servers whose
// start-up options allow or forbid each kind. Error boxes are answered as
// they show.
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// Answers every message box that shows, keeping its text.
class BoxWatcher {
 public:
  BoxWatcher() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<MessageBoxWidget*>(widget);
        if (!box || !box->isVisible())
          continue;
        auto* label = box->findChild<QLabel*>(QStringLiteral("text_label"));
        texts_.push_back(label ? label->text().toStdString() : std::string());
        box->reject();
      }
    });
    timer_.start();
  }
  // The texts shown since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> texts;
    texts.swap(texts_);
    return texts;
  }

 private:
  QTimer timer_;
  std::vector<std::string> texts_;
};

QPushButton* Button(QWidget* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

QCheckBox* NotShowBox(QWidget* dialog) {
  return dialog->findChild<QCheckBox*>(QStringLiteral("not_show_check"));
}

constexpr int kMixed = 4;
constexpr int kScreen = 2;
constexpr const char* kNoRecordType =
    "At least one recording type needs to be selected.";
constexpr const char* kNoLiveType =
    "At least one live type needs to be selected.";
constexpr const char* kNoAddress = "Live address cannot be empty.";

// A room whose start-up options set `switches` (11 no mixed recording, 13
// no screen recording, 17 no mixed live, 18 no screen live).
class StartDialogsTest : public AvRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->startup_switches = switches_;
  }
  void SetUp() override {
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
  }

 protected:
  struct RecordCase {
    int type;
    bool show_setting;
    bool tick;
    // Empty: accepted.
    const char* refusal;
  };
  struct LiveCase {
    int type;
    const char* mix_address;
    const char* screen_address;
    bool show_setting;
    bool tick;
    const char* refusal;
  };

  void RunRecordCases(const std::vector<RecordCase>& cases) {
    BoxWatcher boxes;
    for (const RecordCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " show "
                                      << c.show_setting << " tick " << c.tick);
      settings()->record.record_type = c.type;
      settings()->record.show_setting = c.show_setting;
      SaveAndAge();
      // Without the pop-up asked for, only a kind the room refuses opens
      // the dialog.
      const bool refused = c.refusal != nullptr;
      EXPECT_EQ(ConfRecordSettingDialog::ShouldOpen(),
                c.show_setting || refused);
      ConfRecordSettingDialog dialog(nullptr);
      dialog.show();
      EXPECT_EQ(NotShowBox(&dialog)->isChecked(), !c.show_setting);
      if (c.tick)
        NotShowBox(&dialog)->click();
      Button(&dialog, "save_btn")->click();
      if (refused) {
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{c.refusal});
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
        EXPECT_FALSE(SavedFileRewritten());
        EXPECT_EQ(settings()->record.show_setting, c.show_setting);
      } else {
        EXPECT_TRUE(boxes.Take().empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The box stores its inverse, saving only a change.
        EXPECT_EQ(settings()->record.show_setting, c.show_setting != c.tick);
        EXPECT_EQ(SavedFileRewritten(), c.tick);
      }
    }
  }

  void RunLiveCases(const std::vector<LiveCase>& cases) {
    BoxWatcher boxes;
    for (const LiveCase& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "type " << c.type << " mix '" << c.mix_address
                   << "' screen '" << c.screen_address << "'");
      settings()->live.live_type = c.type;
      settings()->live.mix.address = c.mix_address;
      settings()->live.screen.address = c.screen_address;
      settings()->live.show_setting = c.show_setting;
      SaveAndAge();
      const bool refused = c.refusal != nullptr;
      EXPECT_EQ(ConfLiveSettingDialog::ShouldOpen(), c.show_setting || refused);
      ConfLiveSettingDialog dialog(nullptr);
      dialog.show();
      if (c.tick)
        NotShowBox(&dialog)->click();
      Button(&dialog, "save_btn")->click();
      if (refused) {
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{c.refusal});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(settings()->live.show_setting, c.show_setting);
      } else {
        EXPECT_TRUE(boxes.Take().empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(settings()->live.show_setting, c.show_setting != c.tick);
        EXPECT_EQ(SavedFileRewritten(), c.tick);
      }
    }
  }

  std::vector<int32_t> switches_;
};

TEST_F(StartDialogsTest, EveryKindAllowed) {
  RunRecordCases({
      {kMixed, true, false, nullptr},
      {kScreen, true, true, nullptr},
      {kMixed, false, false, nullptr},
      {kScreen, false, true, nullptr},
      // No kind, or one this dialog does not offer.
      {0, true, false, kNoRecordType},
      {8, false, true, kNoRecordType},
  });
  RunLiveCases({
      {kMixed, "rtmp://mix", "", true, false, nullptr},
      {kScreen, "", "rtmp://screen", true, true, nullptr},
      {kMixed, "rtmp://mix", "", false, false, nullptr},
      // The chosen kind's address counts, not the other's.
      {kMixed, "", "rtmp://screen", false, false, kNoAddress},
      {kScreen, "rtmp://mix", "", true, true, kNoAddress},
      {0, "rtmp://mix", "rtmp://screen", true, false, kNoLiveType},
  });
}

class ScreenKindsForbiddenTest : public StartDialogsTest {
 public:
  ScreenKindsForbiddenTest() { switches_ = {13, 18}; }
};

TEST_F(ScreenKindsForbiddenTest, OnlyTheMixedKindsPass) {
  RunRecordCases({
      {kMixed, false, false, nullptr},
      {kScreen, false, false, kNoRecordType},
      {kScreen, true, true, kNoRecordType},
  });
  RunLiveCases({
      {kMixed, "rtmp://mix", "", false, false, nullptr},
      {kScreen, "", "rtmp://screen", false, false, kNoLiveType},
  });
}

class MixedKindsForbiddenTest : public StartDialogsTest {
 public:
  MixedKindsForbiddenTest() { switches_ = {11, 17}; }
};

TEST_F(MixedKindsForbiddenTest, OnlyTheScreenKindsPass) {
  RunRecordCases({
      {kScreen, false, false, nullptr},
      {kMixed, true, false, kNoRecordType},
  });
  RunLiveCases({
      {kScreen, "", "rtmp://screen", false, false, nullptr},
      {kMixed, "rtmp://mix", "rtmp://screen", false, false, kNoLiveType},
  });
}

TEST_F(StartDialogsTest, CancelStoresNothingAndTheDialogsCloseAtShutdown) {
  settings()->record.record_type = kMixed;
  settings()->record.show_setting = true;
  settings()->live.show_setting = true;
  SaveAndAge();
  {
    ConfRecordSettingDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Recording setting");
    EXPECT_EQ(Button(&dialog, "save_btn")->text(), "Recording");
    EXPECT_TRUE(Button(&dialog, "save_btn")->isDefault());
    NotShowBox(&dialog)->click();
    Button(&dialog, "cancel_btn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  {
    ConfLiveSettingDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Live setting");
    EXPECT_EQ(Button(&dialog, "save_btn")->text(), "Live");
    NotShowBox(&dialog)->click();
    // The process's windows are closed at shutdown: the dialog is
    // rejected.
    WidgetManager::CloseAll(false);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(settings()->record.show_setting);
  EXPECT_TRUE(settings()->live.show_setting);
  EXPECT_FALSE(SavedFileRewritten());
}

// The participant tree lists chair (own), bob and a peer whose nickname is
// markup.
class SelectRecordUserTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    if (HasFatalFailure())
      return;
    InstallParticipantsWindowMaker(true);
    // The tree's own row comes from the own account's information.
    center()->GetAccountInfo("chair");
    ASSERT_TRUE(center()->CreateParticipantsWindow());
    emit control()->sig_EnterConference(true);
    ConfParticipantsWindow::GetInstance(false)->OnEnterConference(0);
    for (const char* account : {"bob", "ann"}) {
      auto peer = std::make_unique<BusinessTestClient>();
      EntryConfInfo info = Info(account);
      if (std::string(account) == "ann")
        info.nickname = "<b>x</b>";
      ASSERT_EQ(0, peer->handler.EntryConference(info));
      ASSERT_TRUE(peer->connector.Deliver(kCmdEntryAnswer));
      peers_.push_back(std::move(peer));
    }
    ASSERT_TRUE(PumpUntil([&] {
      std::list<std::string> accounts;
      emit control()->sig_LoadOnlineAccountList(accounts, true);
      return accounts.size() == 3;
    }));
  }
  void TearDown() override {
    delete ConfParticipantsWindow::GetInstance(false);
    InstallParticipantsWindowMaker(false);
    peers_.clear();
    AvRoomTest::TearDown();
  }

  std::vector<std::unique_ptr<BusinessTestClient>> peers_;
};

void ClickRow(QTableWidget* table, int row) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                    table->visualItemRect(table->item(row, 0)).center());
}

TEST_F(SelectRecordUserTest, ClicksToggleAndOkReturnsTheCheckedAccounts) {
  BoxWatcher boxes;
  ConfSelectRecordUserDialog dialog(true, false, false, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Select user");
  EXPECT_EQ(dialog.findChild<QTableWidget*>("single_point_list"), nullptr);
  EXPECT_EQ(dialog.findChild<QTableWidget*>("module_list"), nullptr);
  QTableWidget* list = dialog.findChild<QTableWidget*>("mix_list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rowCount(), 3);
  std::vector<std::string> accounts;
  for (int row = 0; row < list->rowCount(); ++row) {
    accounts.push_back(
        list->item(row, 0)->data(Qt::UserRole).toString().toStdString());
    EXPECT_EQ(list->item(row, 0)->checkState(), Qt::Unchecked);
  }
  // The own participant is there to choose; names are plain text.
  EXPECT_NE(std::find(accounts.begin(), accounts.end(), "chair"),
            accounts.end());
  const int ann = static_cast<int>(
      std::find(accounts.begin(), accounts.end(), "ann") - accounts.begin());
  ASSERT_LT(ann, 3);
  EXPECT_EQ(list->item(ann, 0)->text(), "<b>x</b>");

  // Nothing checked: the message, and the dialog stays.
  Button(&dialog, "save_btn")->click();
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{
                              "Please select users who need to mix screens!"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.mix_accounts().empty());

  // A click on a row's text toggles it; two rows checked come back in row
  // order.
  ClickRow(list, 2);
  EXPECT_EQ(list->item(2, 0)->checkState(), Qt::Checked);
  ClickRow(list, 1);
  ClickRow(list, 1);
  EXPECT_EQ(list->item(1, 0)->checkState(), Qt::Unchecked);
  ClickRow(list, 0);
  Button(&dialog, "save_btn")->click();
  EXPECT_TRUE(boxes.Take().empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.mix_accounts(),
            (std::vector<std::string>{accounts[0], accounts[2]}));
}

TEST_F(SelectRecordUserTest, EveryShownListMustHaveAChoice) {
  BoxWatcher boxes;
  ConfSelectRecordUserDialog dialog(true, true, false, nullptr);
  dialog.show();
  QTableWidget* mix = dialog.findChild<QTableWidget*>("mix_list");
  QTableWidget* single = dialog.findChild<QTableWidget*>("single_point_list");
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->rowCount(), 3);
  ClickRow(mix, 1);
  Button(&dialog, "save_btn")->click();
  EXPECT_EQ(boxes.Take(),
            std::vector<std::string>{
                "Please select the user who needs single point recording!"});
  ClickRow(single, 0);
  Button(&dialog, "save_btn")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // A second press starts afresh: each account once.
  EXPECT_EQ(dialog.mix_accounts().size(), 1u);
  EXPECT_EQ(dialog.single_point_accounts().size(), 1u);
}

}  // namespace
}  // namespace conf
