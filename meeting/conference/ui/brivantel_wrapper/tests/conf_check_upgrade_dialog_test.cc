// The check-upgrade dialog against the upgrade responder (a loopback
// upgrade-centre server), under the offscreen platform, with a stand-in
// upgrader that records what it was asked to install.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_check_upgrade_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/cp_upgrade/tests/support/upgrade_responder.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using cp_upgrade::test::ResponderMode;
using cp_upgrade::test::UpgradeResponder;

constexpr char kDownloadInfo[] =
    R"({"package_type":1,"download_url":"http://h/p","md5_check":"00"})";

// Whether the dialog has gone: closing deletes it later, and a close from
// the test's own code (outside any event loop) is deleted when asked for.
bool Closed(const QPointer<ConfCheckUpgradeDialog>& dialog) {
  return PumpUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !dialog;
  });
}

struct Launch {
  std::string product_id;
  std::string build_version;
  std::string download_info;
};

class CheckUpgradeDialogTest : public DataCenterRoomTest {
 protected:
  void SetUp() override {
    DataCenterRoomTest::SetUp();
    WriteConferenceConfig("brivantel", "7.1", "7.1.0");
  }

  // The data center with the responder as upgrade server.
  void StartResponder(ResponderMode mode, const std::string& min_build) {
    responder_ = std::make_unique<UpgradeResponder>(mode);
    responder_->set_answer(UpgradeOffer(min_build, kDownloadInfo));
    const uint16_t port = responder_->Listen();
    ASSERT_NE(port, 0);
    ConfDataCenter* center = InitCenter("alice");
    center->parameters()->account_org_id = 42;
    center->parameters()->upgrade_server =
        "[127.0.0.1]:" + std::to_string(port);
  }

  ConfCheckUpgradeDialog::Options Options(bool starts, int check_ms = 10000) {
    ConfCheckUpgradeDialog::Options options;
    options.check_time_ms = check_ms;
    options.launch_upgrader = [this, starts](const std::string& product,
                                             const std::string& build,
                                             const std::string& info) {
      launches_.push_back({product, build, info});
      return starts;
    };
    return options;
  }

  // A dialog whose check has been answered and that shows itself.
  QPointer<ConfCheckUpgradeDialog> ShownDialog(bool starts) {
    QPointer<ConfCheckUpgradeDialog> dialog =
        new ConfCheckUpgradeDialog(nullptr, Options(starts));
    spy_ = std::make_unique<QSignalSpy>(
        dialog.data(), &ConfCheckUpgradeDialog::sig_CheckUpgrade);
    EXPECT_EQ(dialog->StartCheck(), 0);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("save_btn")->isEnabled());
    EXPECT_TRUE(PumpUntil([&] { return dialog && dialog->isVisible(); }));
    return dialog;
  }

  void TearDown() override {
    spy_.reset();
    responder_.reset();
    DataCenterRoomTest::TearDown();
  }

  static QString LabelText(QWidget* dialog, const char* name) {
    return dialog->findChild<QLabel*>(name)->text();
  }

  std::unique_ptr<UpgradeResponder> responder_;
  std::unique_ptr<QSignalSpy> spy_;
  std::vector<Launch> launches_;
};

TEST_F(CheckUpgradeDialogTest, WithoutAProductIdNothingIsAsked) {
  WriteConferenceConfig("", "7.1", "7.1.0");
  StartResponder(ResponderMode::kAnswer, "");
  QPointer<ConfCheckUpgradeDialog> dialog =
      new ConfCheckUpgradeDialog(nullptr, Options(true));
  QSignalSpy spy(dialog.data(), &ConfCheckUpgradeDialog::sig_CheckUpgrade);
  EXPECT_EQ(dialog->StartCheck(), -10690);
  dialog->close();
  EXPECT_TRUE(Closed(dialog));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(responder_->logins(), 0);
}

TEST_F(CheckUpgradeDialogTest, NoAnswerInTimeEndsTheCheckAndClosesTheDialog) {
  StartResponder(ResponderMode::kSilent, "");
  QPointer<ConfCheckUpgradeDialog> dialog =
      new ConfCheckUpgradeDialog(nullptr, Options(true, 300));
  QSignalSpy spy(dialog.data(), &ConfCheckUpgradeDialog::sig_CheckUpgrade);
  ASSERT_EQ(dialog->StartCheck(), 0);
  ASSERT_TRUE(Closed(dialog));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toBool(), false);
  EXPECT_EQ(spy[0][1].toBool(), false);
  // The query went out with the product, its build and the organisation.
  const cp_handler::ClientToUC_GetUpgradeInfoRequest request =
      responder_->last_request();
  EXPECT_EQ(request.org_id(), 42u);
  EXPECT_EQ(request.product_id(), "brivantel");
  EXPECT_EQ(request.build_version(), "7.1.0");
  EXPECT_TRUE(launches_.empty());
}

TEST_F(CheckUpgradeDialogTest, TheAnswerShowsWhetherTheUpgradeIsCompulsory) {
  struct Case {
    const char* min_build;
    bool compulsory;
  } kCases[] = {
      {"", false},       {"7.1", false}, {"7.1.0.0", false},
      {"7.1.0.1", true}, {"7.2", true},  {"not a build", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.min_build);
    StartResponder(ResponderMode::kAnswer, c.min_build);
    QPointer<ConfCheckUpgradeDialog> dialog = ShownDialog(true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(spy_->count(), 0);
    EXPECT_EQ(LabelText(dialog, "current_ver_label"), "7.1");
    EXPECT_EQ(LabelText(dialog, "latest_ver_label"), "7.2 (spring)");
    EXPECT_EQ(LabelText(dialog, "tip_label"),
              c.compulsory
                  ? "The current product must be upgraded to log in."
                  : "The current product has a new version to update.");
    EXPECT_EQ(dialog->findChild<QTextEdit*>("desc_edit")->toPlainText(),
              "Faster entry");
    EXPECT_TRUE(dialog->findChild<QPushButton*>("save_btn")->isEnabled());
    dialog->findChild<QPushButton*>("cancel_btn")->click();
    ASSERT_EQ(spy_->count(), 1);
    EXPECT_EQ(spy_->at(0)[0].toBool(), false);
    EXPECT_EQ(spy_->at(0)[1].toBool(), c.compulsory);
    EXPECT_TRUE(Closed(dialog));
    TearDown();
    SetUp();
  }
}

TEST_F(CheckUpgradeDialogTest, UpgradeNowStartsTheUpgraderAndAccepts) {
  StartResponder(ResponderMode::kAnswer, "7.2");
  QPointer<ConfCheckUpgradeDialog> dialog = ShownDialog(true);
  ASSERT_TRUE(dialog);
  QSignalSpy accepted(dialog.data(), &QDialog::accepted);
  dialog->findChild<QPushButton*>("save_btn")->click();
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(launches_[0].product_id, "brivantel");
  EXPECT_EQ(launches_[0].build_version, "7.2.0");
  EXPECT_EQ(launches_[0].download_info, kDownloadInfo);
  ASSERT_EQ(spy_->count(), 1);
  EXPECT_EQ(spy_->at(0)[0].toBool(), true);
  EXPECT_EQ(spy_->at(0)[1].toBool(), true);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_TRUE(Closed(dialog));
}

TEST_F(CheckUpgradeDialogTest, AFailedUpgraderStartShowsTheErrorAndStays) {
  StartResponder(ResponderMode::kAnswer, "");
  QPointer<ConfCheckUpgradeDialog> dialog = ShownDialog(false);
  ASSERT_TRUE(dialog);
  QString shown;
  UiScript script;
  script.AnswerBox(&shown, MessageBoxWidget::kOk);
  dialog->findChild<QPushButton*>("save_btn")->click();
  EXPECT_EQ(shown, "Start the upgrade program failure!");
  EXPECT_EQ(launches_.size(), 1u);
  EXPECT_EQ(spy_->count(), 0);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  dialog->close();
  EXPECT_TRUE(Closed(dialog));
}

TEST_F(CheckUpgradeDialogTest, ALostConnectionAfterTheAnswerKeepsTheDialog) {
  StartResponder(ResponderMode::kAnswer, "7.2");
  QPointer<ConfCheckUpgradeDialog> dialog = ShownDialog(true);
  ASSERT_TRUE(dialog);
  responder_.reset();
  ASSERT_TRUE(PumpUntil([&] { return spy_->count() == 1; }));
  EXPECT_EQ(spy_->at(0)[0].toBool(), false);
  EXPECT_EQ(spy_->at(0)[1].toBool(), true);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->findChild<QPushButton*>("save_btn")->isEnabled());
  // Escape in the shown dialog is "Cancel": the end is told again.
  QTest::keyClick(dialog, Qt::Key_Escape);
  ASSERT_EQ(spy_->count(), 2);
  EXPECT_EQ(spy_->at(1)[1].toBool(), true);
  EXPECT_TRUE(Closed(dialog));
}

TEST_F(CheckUpgradeDialogTest, ACancelFromOutsideClosesWithoutTheSignal) {
  StartResponder(ResponderMode::kSilent, "");
  QPointer<ConfCheckUpgradeDialog> dialog =
      new ConfCheckUpgradeDialog(nullptr, Options(true));
  QSignalSpy spy(dialog.data(), &ConfCheckUpgradeDialog::sig_CheckUpgrade);
  ASSERT_EQ(dialog->StartCheck(), 0);
  ASSERT_TRUE(PumpUntil([&] { return responder_->requests() == 1; }));
  ConfDataCenter::GetInstance(true)->control_center()->CancelCheckUpgrade();
  EXPECT_TRUE(Closed(dialog));
  EXPECT_EQ(spy.count(), 0);
}

}  // namespace
}  // namespace conf
