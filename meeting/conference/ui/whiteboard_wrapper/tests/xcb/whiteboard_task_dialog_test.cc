// The task dialog of the whiteboard window's tab bar, fed through the
// wrapper as the views feed it, on a private X server with openbox: rows
// by the full document id, save progress, "Cancel all", the failure box,
// the saves the tab bar counts, and Escape only asking to hide.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QTableWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/conf_whiteboard_task_list_item.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_tabbar.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_task_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/message_box_widget.h"

namespace {

using wb_testing::QuietSetting;

// Initialised at namespace scope, so the display is set up before the tests run; a null result
// surfaces as SetUp's first assertion.
const auto* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 900, .window_manager = true});

// The id is the number together with the owner. (3, bob) and (3, carol) are therefore two
// documents, and the name plays no part in matching.
wb::WbTabInfo Info(int number, const char* owner, const char* name) {
  wb::WbTabInfo info;
  info.name = name;
  info.id = wb::WBID(number, owner);
  return info;
}

// Holds a bare tab bar and the dialog it hands out, without the whole whiteboard window. Calls go
// in through the wrapper; results are read from the dialog, and reported task counts pile up in
// counts_ in order.
class WhiteboardTaskDialogTest : public wb_testing::WhiteboardRoomTest {
 protected:
  // Start comes first because the control center connected below is reached through the data
  // center. A failed assertion here skips the test body, but gtest still runs TearDown, which
  // copes with an empty connection and a null host_.
  void SetUp() override {
    ASSERT_NE(kDisplay, nullptr);
    ASSERT_TRUE(Start(QuietSetting()));
    host_ = std::make_unique<QWidget>();
    tabbar_ = new WhiteboardTabbar(host_.get());
    dialog_ = tabbar_->task_dialog();
    ASSERT_NE(dialog_, nullptr);
    connect_ =
        QObject::connect(WbDataCenter::GetInstance(false)->control_center(),
                         &WbControlCenter::sig_ChangeDocTaskCount,
                         [this](int count) { counts_.push_back(count); });
  }
  void TearDown() override {
    // The lambda captures this and has no receiver object to end the connection, so it is cut by
    // hand, before destroying the widgets could report another count. Resetting host_ then deletes
    // tabbar_ as its child.
    QObject::disconnect(connect_);
    host_.reset();
  }
  wb::IWBTabBar* Bar() { return WbWrapper(); }
  wb::IWBAnalysisWindow* Analysis() { return WbWrapper(); }
  QString TaskLabel() {
    return tabbar_->findChild<QLabel*>("doc_task_label")->text();
  }

  std::unique_ptr<QWidget> host_;
  WhiteboardTabbar* tabbar_ = nullptr;
  WhiteboardTaskDialog* dialog_ = nullptr;
  QMetaObject::Connection connect_;
  std::vector<int> counts_;
};

TEST_F(WhiteboardTaskDialogTest, RowsByTheFullIdWithPlainNames) {
  Bar()->AddImport(Info(3, "bob", "<img src=x>"));
  Bar()->AddImport(Info(3, "carol", "b.pdf"));
  Bar()->AddImport(Info(3, "bob", "again"));  // the same task
  EXPECT_EQ(dialog_->TaskCount(), 2);
  // The repeated add makes no row but still reports the unchanged count, hence the second 2.
  EXPECT_EQ(counts_, (std::vector<int>{1, 2, 2}));
  // Imports show in tabs of their own, not in the tab bar's indicator.
  EXPECT_FALSE(tabbar_->task_widget()->isVisibleTo(host_.get()));
  // The home tab plus one tab for each of the two distinct imports.
  EXPECT_EQ(tabbar_->tab_bar()->count(), 3);
  ConfWhiteboardTaskListItem* bob = dialog_->FindTask(wb::WBID(3, "bob"));
  ASSERT_NE(bob, nullptr);
  auto* name = bob->findChild<QLabel*>("doc_name_label");
  EXPECT_EQ(name->text(), "<img src=x>");
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(bob->findChild<QLabel*>("state_label")->text(), "Analyzing");
  // Newest first.
  EXPECT_EQ(dialog_->task_table()->cellWidget(0, 0),
            dialog_->FindTask(wb::WBID(3, "carol")));

  // The empty name shows that removal goes by id alone; the count drops from 2 to 1.
  Bar()->RemoveImport(Info(3, "carol", ""));
  Bar()->RemoveImport(Info(9, "nobody", ""));  // no row: nothing reported
  EXPECT_EQ(counts_, (std::vector<int>{1, 2, 2, 1}));
  // The row's Cancel removes it too.
  emit bob->sig_Remove(bob->document());
  EXPECT_EQ(dialog_->TaskCount(), 0);
  EXPECT_EQ(counts_.back(), 0);
  EXPECT_FALSE(tabbar_->task_widget()->isVisibleTo(host_.get()));
}

TEST_F(WhiteboardTaskDialogTest, SaveProgressAndCancelAll) {
  // Saved equal to total for a document without a row: added, then gone.
  Bar()->SetDocProgress(Info(1, "alice", "done"), 4, 4);
  // A single call reports twice, 1 for the row added and 0 for its removal.
  EXPECT_EQ(counts_, (std::vector<int>{1, 0}));
  // The finished save left no row, so the same id starts afresh; 3 of 10 is incomplete and the row
  // stays.
  Bar()->SetDocProgress(Info(1, "alice", "one"), 3, 10);
  ConfWhiteboardTaskListItem* one = dialog_->FindTask(wb::WBID(1, "alice"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->findChild<QLabel*>("state_label")->text(), "Saving");
  EXPECT_EQ(one->progress_bar()->maximum(), 10);
  EXPECT_EQ(one->progress_bar()->value(), 3);
  Bar()->SetDocProgress(Info(2, "alice", "two"), 0, 5);
  Bar()->AddImport(Info(7, "alice", "c.pdf"));
  EXPECT_EQ(dialog_->TaskCount(), 3);
  // The indicator counts the saves alone.
  EXPECT_EQ(TaskLabel(), "2 task");
  // host_ is never shown in this test, so isVisible would be false; isVisibleTo tells whether the
  // widget would appear once host_ did.
  EXPECT_TRUE(tabbar_->task_widget()->isVisibleTo(host_.get()));
  // Drops the two saves and the import alike.
  dialog_->CancelAll();
  EXPECT_EQ(dialog_->TaskCount(), 0);
  EXPECT_EQ(counts_.back(), 0);
}

TEST_F(WhiteboardTaskDialogTest, AFailedAnalysisShowsTheErrorBox) {
  Bar()->AddImport(Info(5, "alice", "bad.pdf"));
  Analysis()->OnAnalyseEnd(wb::WBID(5, "alice"), 0);
  EXPECT_EQ(dialog_->TaskCount(), 1) << "a good end leaves the row";
  Analysis()->OnAnalyseEnd(wb::WBID(5, "alice"), -13);
  EXPECT_EQ(dialog_->TaskCount(), 0);
  QString shown;
  // The box is looked for among the application's top-level windows. Label texts are joined with
  // line breaks, so the expected sentence must stand within one label.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<MessageBoxWidget*>(w); box && box->isVisible())
      for (QLabel* label : box->findChildren<QLabel*>())
        shown += label->text() + "\n";
  }
  EXPECT_NE(shown.indexOf("Analysis document failure! Whiteboard analysis "
                          "failed(Error code -13)"),
            -1)
      << shown.toStdString();
  // Reached even when the text check fails, since that is an EXPECT, so the box is not left open
  // for later tests.
  MessageBoxWidget::CloseAll();
}

TEST_F(WhiteboardTaskDialogTest, EscapeOnlyAsksTheTabBarToHide) {
  int hides = 0;
  QObject::connect(WbDataCenter::GetInstance(false)->control_center(),
                   &WbControlCenter::sig_HideTaskDialog, dialog_,
                   [&] { ++hides; });
  host_->show();
  Bar()->AddImport(Info(5, "alice", "a.pdf"));
  tabbar_->OnTaskButtonClicked();
  ASSERT_TRUE(dialog_->isVisible());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers synchronously, so the count can be checked at once.
  QApplication::sendEvent(dialog_, &escape);
  EXPECT_EQ(hides, 1);
  // Still shown: the tab bar's animation takes it away when it ends.
  EXPECT_TRUE(dialog_->isVisible());
  const QList<QPropertyAnimation*> hiding =
      dialog_->findChildren<QPropertyAnimation*>();
  ASSERT_EQ(hiding.size(), 2u);  // the show and the hide animation
  // Jumping to the end finishes the hiding without waiting on the clock; doing it to both saves
  // telling them apart.
  for (QPropertyAnimation* animation : hiding)
    animation->setCurrentTime(animation->duration());
  EXPECT_FALSE(dialog_->isVisible());
}

}  // namespace
